/*
 * Builds the Preferences panel from its designer form and ties each of its controls to the option
 * field of the same name through the bindings object. Three controls are wired by hand: the
 * currency list writes the currency at once through SelectCurrency, the price-unity box reports
 * its text through unityEdited only when editing ends, and the edge-colour button edits
 * options.Xbox through the colour dialog and repaints its own swatch.
 */
#include "ui/prefspanelwidget.h"

#include "app/appstate.h"
#include "app/currencies.h"
#include "app/costlabel.h"
#include "app/spreadsheetsettings.h"
#include "ui/bricklinkprefspage.h"
#include "ui_prefspanel.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tegulor::ui {

PrefsPanelWidget::PrefsPanelWidget(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::PrefsPanel>())
{
    m_ui->setupUi(this);
    // CurrencyEntries fills the list here and is passed again to SelectCurrency, so a combo index
    // names the same entry in both places.
    m_ui->CurBox->addItems(CurrencyEntries());
    (new QVBoxLayout(m_ui->Sheet6))->addWidget(new BricklinkPrefsPage(m_state, m_ui->Sheet6));

    Options &o = m_state.options;
    m_bindings.bind(m_ui->CBAutoSave, o.CBAutoSave);
    m_bindings.bind(m_ui->CBBMP, o.CBBMP);
    m_bindings.bind(m_ui->CBJPG, o.CBJPG);
    m_bindings.bind(m_ui->CBPNG, o.CBPNG);
    m_bindings.bind(m_ui->ResizeBox, o.ResizeBox);
    m_bindings.bind(m_ui->CurBox, o.CurBox);
    m_bindings.bind(m_ui->Currency, o.Currency);
    m_bindings.bind(m_ui->CBGuides, o.CBGuides);
    m_bindings.bind(m_ui->CBUpdate, o.CBUpdate);
    m_bindings.bind(m_ui->CBXLSRim, o.CBXLSRim);
    m_bindings.bind(m_ui->CBUseSeq, o.CBUseSeq);
    m_bindings.bind(m_ui->CBUseCode, o.CBUseCode);
    m_bindings.bind(m_ui->CBUseName, o.CBUseName);

    // XboxMouseDown: the spreadsheet edge colour, picked in the colour dialog.
    showEdgeColour();
    // The dialog opens on the current edge colour, converted from the stored Xbox form by
    // XboxToRgb.
    connect(m_ui->Xbox, &QToolButton::clicked, this, [this]() {
        const QColor chosen = QColorDialog::getColor(QColor::fromRgb(XboxToRgb(m_state.options.Xbox)), this,
                                                     QStringLiteral("Set color"));
        // A cancelled dialog gives an invalid colour, which leaves the option and the swatch
        // unchanged.
        if (!chosen.isValid())
            return;
        m_state.options.Xbox = RgbToXbox(chosen.rgb());
        showEdgeColour();
    });

    // SelectCurrency: the code is the first three letters of the entry.
    connect(m_ui->CurBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { SelectCurrency(m_state.options, index, CurrencyEntries()); });
    // The unity is checked when the user leaves the box (or presses Enter),
    // not at every keystroke: a half-typed number is no error.
    connect(m_ui->Currency, &QLineEdit::editingFinished, this,
            [this]() { Q_EMIT unityEdited(m_ui->Currency->text()); });
}

PrefsPanelWidget::~PrefsPanelWidget() = default;

void PrefsPanelWidget::showEdgeColour()
{
    const QColor edge = QColor::fromRgb(XboxToRgb(m_state.options.Xbox));
    m_ui->Xbox->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid gray; }")
                                  .arg(edge.name()));
}

} // namespace tegulor::ui
