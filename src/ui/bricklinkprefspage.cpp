/*
 * Shows a read-only summary of the installed BrickLink data as four word-wrapped labels, stacked
 * in a column, whose text can be selected with the mouse. refresh fills them from the shared
 * application state: a translated caption with the database version, the catalogue folder in the
 * platform's separators, the record count of each of the four data collections and a translated
 * note. It runs once from the constructor and again on every show, so the texts follow the state
 * and the language of that moment.
 */
#include "ui/bricklinkprefspage.h"

#include "app/appstate.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace tegulor::ui {

BricklinkPrefsPage::BricklinkPrefsPage(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("BricklinkPrefsPage"));
    // Makes each label with the same settings and names it, so the four differ only by object
    // name.
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    m_version = label("BLVersionLbl");
    m_folder = label("BLFolderLbl");
    m_counts = label("BLCountsLbl");
    m_note = label("BLNoteLbl");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_version);
    layout->addWidget(m_folder);
    layout->addWidget(m_counts);
    layout->addSpacing(8);
    layout->addWidget(m_note);
    layout->addStretch(1);
    refresh();
}

void BricklinkPrefsPage::refresh()
{
    const InterfaceTexts &t = m_state.texts;
    const BrickLinkData &data = m_state.bricklink;
    // Interface text 320 is the caption put before the version.
    m_version->setText(t.it(320) + QStringLiteral(": ") + m_state.options.DatabaseVersion);
    // Native separators, so the folder reads as the platform writes paths.
    m_folder->setText(QDir::toNativeSeparators(m_state.folders.CatalogueFolder));
    // The four data files by their own names: the records each gave.
    m_counts->setText(QStringLiteral("Bricklink_Catalogue.xml: %1\nBricklink_Colours.xml: %2\n"
                                     "Bricklink_Parts.xml: %3\nBricklink_Prices.xml: %4")
                          .arg(data.catalogue.size())
                          .arg(data.colours.size())
                          .arg(data.parts.size())
                          .arg(data.prices.size()));
    m_note->setText(t.it(599));
}

void BricklinkPrefsPage::showEvent(QShowEvent *event)
{
    // The labels are filled before the page becomes visible, so it never shows stale texts first.
    refresh();
    QWidget::showEvent(event);
}

} // namespace tegulor::ui
