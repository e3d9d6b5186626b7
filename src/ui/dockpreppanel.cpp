/*
 * Wires the Prepare panel's controls to their options fields and turns every change into a
 * deferred recompute of the source colours. OptionBindings ties each control to its field and
 * loads the fields into the controls once, in the constructor. The change handlers then refresh
 * the value captions and swatches and call schedule, which marks the prepared picture stale and
 * starts a zero-interval single-shot timer. Changes made before the event loop runs restart that
 * timer, so recompute runs once with the newest values; flush forces a pending run at once.
 */
#include "ui/dockpreppanel.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "picture/photofilter.h"
#include "picture/sourcecolours.h"
#include "ui/sourcecolourview.h"
#include "ui_dockprep.h"

#include <QColor>

namespace tegulor::ui {

namespace {

// Builds "word: value unit" from text n of the language, or from the given English word when that
// text is empty; e.g. n=118 with no text, value 40 and unit "%" gives "Filter strength: 40%".
QString valueCaption(const InterfaceTexts &texts, int n, const char *fallback, int value, const char *unit = "")
{
    const QString word = texts.it(n).isEmpty() ? QString::fromLatin1(fallback) : texts.it(n);
    return QStringLiteral("%1: %2%3").arg(word).arg(value).arg(QString::fromLatin1(unit));
}

} // namespace

// Only the low 24 bits are kept, so any higher byte in rgb is dropped before QColor names the
// colour as #rrggbb.
void PaintSwatch(QWidget *swatch, unsigned rgb)
{
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                              .arg(QColor::fromRgb(rgb & 0xFFFFFFu).name()));
}

DockPrepPanel::DockPrepPanel(AppState &state, QWidget *parent, Dialogs *dialogs, QWidget *host)
    : QWidget(parent)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_host(host)
    , m_ui(std::make_unique<Ui::DockPrep>())
{
    // The blend effect names are added before load() below, so FilterFXBox already holds its items
    // when the stored choice is set into it.
    m_ui->setupUi(this);
    for (const QString &name : BlendEffectNames())
        m_ui->FilterFXBox->addItem(name);

    Options &o = m_state.options;
    m_bindings.bind(m_ui->RedSpin, o.RedSpin);
    m_bindings.bind(m_ui->GreenSpin, o.GreenSpin);
    m_bindings.bind(m_ui->BlueSpin, o.BlueSpin);
    m_bindings.bind(m_ui->ContrastBar, o.ContrastBar);
    m_bindings.bind(m_ui->SatBar, o.SatBar);
    m_bindings.bind(m_ui->CBFilter, o.CBFilter);
    m_bindings.bind(m_ui->FilterBar, o.FilterBar);
    m_bindings.bind(m_ui->FilterFXBox, o.FilterFXBox);
    m_bindings.bind(m_ui->CBTrans, o.CBTrans);
    // The matching option's hue factor, shown here too: `CBHue` itself
    // stays on the colour panel (one control per name), this box shows and
    // sets the same option and follows that one.
    m_bindings.bind(m_ui->CBHuePrep, o.CBHue);
    // Loads every bound field into its control before the change handlers are connected, so this
    // first load starts no recompute.
    m_bindings.load();

    // With a zero interval the timeout fires once the event loop is idle, and a start while it is
    // pending restarts it, so a burst of changes gives one recompute.
    m_recompute.setSingleShot(true);
    m_recompute.setInterval(0);
    connect(&m_recompute, &QTimer::timeout, this, &DockPrepPanel::recompute);

    // Channel weights, contrast and saturation always recompute; the filter strength and blend
    // effect below recompute only while the filter is on.
    for (QSpinBox *spin : {m_ui->RedSpin, m_ui->GreenSpin, m_ui->BlueSpin})
        connect(spin, &QSpinBox::valueChanged, this, &DockPrepPanel::ColorTweakChange);
    for (QScrollBar *bar : {m_ui->ContrastBar, m_ui->SatBar})
        connect(bar, &QScrollBar::valueChanged, this, &DockPrepPanel::ColorTweakChange);
    connect(m_ui->CBFilter, &QCheckBox::toggled, this, &DockPrepPanel::ApplyFilter);
    connect(m_ui->FilterShape, &QToolButton::clicked, this, &DockPrepPanel::FilterShapeMouseUp);
    connect(m_ui->FilterBar, &QScrollBar::valueChanged, this, &DockPrepPanel::FilterBarChange);
    connect(m_ui->FilterFXBox, &QComboBox::currentIndexChanged, this, &DockPrepPanel::FilterBarChange);
    connect(m_ui->CBTrans, &QCheckBox::toggled, this, &DockPrepPanel::CreateChromaChannel);
    connect(m_ui->TransShape, &QToolButton::clicked, this, &DockPrepPanel::TransShapeMouseUp);
    // Captions and swatches are filled from the loaded options, without a recompute.
    refreshLabels();
}

DockPrepPanel::~DockPrepPanel() = default;

QWidget *DockPrepPanel::host()
{
    // Without a given host, the panel's own top-level window gets the source view updates.
    return m_host ? m_host : window();
}

void DockPrepPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshLabels();
}

void DockPrepPanel::refreshLabels()
{
    const Options &o = m_state.options;
    m_ui->ContrastLbl->setText(valueCaption(m_state.texts, 333, "Contrast", o.ContrastBar));
    m_ui->SatLbl->setText(valueCaption(m_state.texts, 334, "Saturation", o.SatBar));
    m_ui->Label1->setText(valueCaption(m_state.texts, 118, "Filter strength", o.FilterBar, "%"));
    PaintSwatch(m_ui->FilterShape, o.FilterShape);
    // The transparency swatch shows the loaded picture's pixel at the key point, or a fixed colour
    // while the key point lies outside the picture.
    const bool keyed = KeyPointInside(m_state.source);
    PaintSwatch(m_ui->TransShape, keyed ? m_state.source.Clean.pixel(m_state.source.KeyPoint) : 0xC0C0C0u);
}

void DockPrepPanel::schedule()
{
    // The flag is cleared now rather than when the timer fires, so anything reading it before the
    // recompute sees the prepared picture as stale.
    m_state.source.PreparedPictureValid = false;
    m_recompute.start();
}

void DockPrepPanel::recompute()
{
    ShowSourceColours(m_state, host());
    refreshLabels();
}

void DockPrepPanel::flush()
{
    // Only a pending timer is run early; with nothing pending flush does nothing, so two calls in
    // a row recompute at most once.
    if (m_recompute.isActive()) {
        m_recompute.stop();
        recompute();
    }
}

void DockPrepPanel::ColorTweakChange()
{
    refreshLabels();
    schedule();
}

void DockPrepPanel::ApplyFilter()
{
    schedule();
}

void DockPrepPanel::FilterShapeMouseUp()
{
    // Without a Dialogs object the swatch click is ignored.
    if (!m_dialogs)
        return;
    // The stored colour has no alpha byte, so it is made opaque for the chooser; the answer's
    // alpha is stripped again before it is stored.
    const std::optional<QRgb> chosen =
        m_dialogs->chooseColour(0xFF000000u | m_state.options.FilterShape, QStringLiteral("Set color"));
    if (!chosen)
        return;
    m_state.options.FilterShape = *chosen & 0xFFFFFFu;
    refreshLabels();
    // With the filter off the colour is only stored.
    if (m_state.options.CBFilter)
        ApplyFilter();
}

void DockPrepPanel::FilterBarChange()
{
    refreshLabels();
    // The caption follows the bar either way; the picture changes only while the filter is on.
    if (m_state.options.CBFilter)
        schedule();
}

void DockPrepPanel::CreateChromaChannel()
{
    schedule();
}

void DockPrepPanel::TransShapeMouseUp()
{
    Q_EMIT transparencyRequested();
}

} // namespace tegulor::ui
