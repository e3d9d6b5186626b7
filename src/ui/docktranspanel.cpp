/*
 * Drives the Transparency panel: the loaded picture on the left, the chroma-keyed preview on the
 * right, and three bars bound to the tolerance, feather and background options. A left click on
 * the left view sets the key point, and it and each bar change redraw the preview and, with
 * transparency applied, rebuild the host's source view. A rectangle dragged on the right view is
 * stored as the key area, and releasing the drag applies the key. Both views are reloaded only
 * when the loaded picture's cache key changes.
 */
#include "ui/docktranspanel.h"

#include "app/appstate.h"
#include "picture/chromakey.h"
#include "ui/imageview.h"
#include "ui/sourcecolourview.h"
#include "ui_docktrans.h"

#include <cmath>

namespace tegulor::ui {

DockTransPanel::DockTransPanel(AppState &state, QWidget *parent, QWidget *host)
    : QWidget(parent)
    , m_state(state)
    , m_host(host)
    , m_ui(std::make_unique<Ui::DockTrans>())
{
    m_ui->setupUi(this);
    m_ui->Trans_L->setBackground(ImageView::chessboardBrush());
    Options &o = m_state.options;
    m_bindings.bind(m_ui->TolBar, o.TolBar);
    m_bindings.bind(m_ui->FeathBar, o.FeathBar);
    m_bindings.bind(m_ui->BackBar, o.BackBar);
    // The bars are loaded before their change handlers are connected, so loading neither previews
    // nor applies the key.
    m_bindings.load();

    connect(m_ui->Trans_L, &ImageView::mousePressed, this,
            [this](const QPoint &, const QPointF &imagePoint, Qt::MouseButton button) {
                if (button == Qt::LeftButton)
                    TransImgMouseDown(imagePoint);
            });
    // A press in the preview only sets a flag; the selection is cleared at the next ChromaPreview,
    // not here.
    connect(m_ui->Trans_R, &ImageView::mousePressed, this, [this] { TransRMouseDown(); });
    // A rectangle drawn in the preview is cut away instead of the key
    // colour; the picture is recomputed when the drag ends.
    m_ui->Trans_R->setSelectionEnabled(true);
    connect(m_ui->Trans_R, &ImageView::selectionChanged, this,
            [this](const QRect &selection) { m_state.source.KeyArea = selection; });
    connect(m_ui->Trans_R, &ImageView::mouseReleased, this, [this] { applyKey(); });
    for (QScrollBar *bar : {m_ui->TolBar, m_ui->FeathBar, m_ui->BackBar})
        connect(bar, &QScrollBar::valueChanged, this, &DockTransPanel::ChromaKeyChange);
    connect(m_ui->DoneBtn, &QPushButton::clicked, this, &DockTransPanel::DoneWithChroma);
    refreshPicture();
}

DockTransPanel::~DockTransPanel() = default;

void DockTransPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshPicture();
}

void DockTransPanel::refreshPicture()
{
    // Trans_L shows the colours as loaded: the key is picked and computed
    // there, whatever the colour adjustments do.
    if (m_ui->Trans_L->image().cacheKey() != m_state.source.Clean.cacheKey()) {
        m_ui->Trans_L->setImage(m_state.source.Clean);
        m_ui->Trans_L->zoomToFit();
        m_ui->Trans_R->clearSelection(); // an area of the last picture means nothing here
        m_ui->Trans_R->setImage(m_state.source.Clean);
        m_ui->Trans_R->zoomToFit();
    }
    ChromaPreview();
}

void DockTransPanel::TransImgMouseDown(const QPointF &imagePoint)
{
    // Flooring maps any point inside a pixel to that pixel; e.g. (12.7, 3.2) gives (12, 3), and
    // (-0.5, 0) gives (-1, 0), which lies outside the picture.
    m_state.source.KeyPoint = QPoint(static_cast<int>(std::floor(imagePoint.x())),
                                     static_cast<int>(std::floor(imagePoint.y())));
    ChromaKeyChange();
}

void DockTransPanel::TransRMouseDown()
{
    m_clickedPreview = true;
}

void DockTransPanel::ChromaPreview()
{
    // The preview background follows the background bar on every preview.
    const int grey = PreviewGrey(m_state.options.BackBar);
    m_ui->Trans_R->setBackground(QColor(grey, grey, grey));
    if (m_clickedPreview) {
        m_ui->Trans_R->clearSelection();
        m_clickedPreview = false;
    }
    // The area is read back after the possible clear, so a dropped rectangle also empties KeyArea.
    m_state.source.KeyArea = m_ui->Trans_R->selection();
    const SourcePicture &source = m_state.source;
    // The key is computed from the loaded colours, passed as both images, with the key point,
    // tolerance and feather.
    const QImage keyed = ChromaKey(source.Clean, source.Clean, source.KeyPoint, m_state.options.TolBar,
                                   m_state.options.FeathBar);
    // Outside the picture only the background changes.
    m_ui->Trans_R->setImage(keyed.isNull() ? source.Clean : keyed);
}

void DockTransPanel::ChromaKeyChange()
{
    ChromaPreview();
    applyKey();
}

void DockTransPanel::applyKey()
{
    // With transparency off the key is only previewed; nothing outside the panel is updated or
    // signalled.
    if (m_state.options.CBTrans) {
        ShowSourceColours(m_state, m_host ? m_host : window());
        Q_EMIT keyChanged();
    }
}

void DockTransPanel::DoneWithChroma()
{
    Q_EMIT done();
}

} // namespace tegulor::ui
