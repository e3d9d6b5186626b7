/*
 * Shows a finished mosaic as one picture composed from per-colour layers, with a checkbox and
 * swatch per layer to hide or show each colour, zoom controls, a label that follows the mouse with
 * the readout under the cursor, and a separate stay-on-top window for recolouring one brick.
 * showBuilder builds the layers once per result, tracked by m_upToDate, and clearLayers, called
 * for a new run or a loaded table, throws all of it away. A left click selects a brick, the colour
 * picker chooses a new colour, and Apply writes it into the shared mosaic and builder grid,
 * updates the layers and result picture and emits mosaicEdited. m_keyHeld, kept from key events of
 * both windows, freezes the preview pictures while a key is down.
 */
#include "ui/builderform.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/builder/mosaiclayers.h"
#include "modes/photodrawing.h"
#include "output/psd/builderpsdwriter.h"
#include "picture/studgridsizing.h"
#include "ui/dialogprogress.h"
#include "ui/imageview.h"
#include "ui_builderform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

namespace tegulor::ui {

namespace {

// Brick tables are the only ones that allow the edit button and brick selection.
bool isBrickTable(const MosaicResult &result)
{
    return IsBrickKind(result.Kind);
}

} // namespace

BuilderForm::BuilderForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm3>())
{
    m_ui->setupUi(this);
    // The follow-me label lives on the viewer's viewport, so it can be moved to view coordinates
    // and floats over the picture; it stays hidden until a readout gives it text.
    m_ui->BrickLbl->setParent(m_ui->Viewer->viewport());
    m_ui->BrickLbl->setVisible(false);
    m_ui->Viewer->setBackground(QColor(200, 200, 200));

    // The replacement window: stay-on-top, no border icons, holding the edit panel.
    m_editForm = new QWidget(this, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                                       | Qt::WindowTitleHint);
    m_editForm->setObjectName(QStringLiteral("EditForm"));
    m_editForm->setWindowTitle(QStringLiteral("Brick replacement"));
    // The edit panel leaves the main layout for the separate window, which is fixed to the panel's
    // minimum size.
    m_ui->MainLayout->removeWidget(m_ui->EditPanel);
    m_ui->EditPanel->setParent(m_editForm);
    m_ui->EditPanel->move(0, 0);
    m_editForm->setFixedSize(m_ui->EditPanel->minimumSize());
    m_editForm->move(400, 400);
    // The filter feeds key and deactivation events of the edit window into m_keyHeld and sends
    // moves and presses on the colour picker to EditColsMouseMove and SelectNewBrick; mouse
    // tracking makes moves arrive with no button held.
    m_editForm->installEventFilter(this);
    m_ui->EditCols->setMouseTracking(true);
    m_ui->EditCols->installEventFilter(this);

    connect(m_ui->CBAllColors, &QCheckBox::toggled, this, &BuilderForm::SelectAllColors);
    connect(m_ui->ZoomBar, &QSlider::valueChanged, this, &BuilderForm::SetZoom);
    connect(m_ui->Zoom100Btn, &QPushButton::clicked, this, &BuilderForm::ZoomTo100);
    connect(m_ui->FitBtn, &QPushButton::clicked, this, &BuilderForm::ZoomToNumber);
    connect(m_ui->ShowEditBtn, &QPushButton::clicked, this, &BuilderForm::ShowEditPanel);
    connect(m_ui->CBShowLabel, &QCheckBox::toggled, this, &BuilderForm::ShowFollowMeLabel);
    connect(m_ui->SavePSDBtn, &QPushButton::clicked, this, &BuilderForm::SaveToPSD);
    connect(m_ui->ApplyBtn, &QPushButton::clicked, this, &BuilderForm::ApplyBtnClick);
    // Both toggle buttons share one handler, which tells them apart by sender.
    connect(m_ui->ToggleLbl1, &QPushButton::clicked, this, &BuilderForm::ToggleBtnClick);
    connect(m_ui->ToggleLbl2, &QPushButton::clicked, this, &BuilderForm::ToggleBtnClick);
    connect(m_ui->Viewer, &ImageView::mouseMoved, this,
            [this](const QPoint &at, const QPointF &) { ViewerMouseMove(at); });
    connect(m_ui->Viewer, &ImageView::mousePressed, this,
            [this](const QPoint &at, const QPointF &, Qt::MouseButton button) {
                if (button == Qt::LeftButton)
                    ShowEditBrick(at);
            });
    // The view's own zoom changes are copied to the slider with its signals blocked, so SetZoom is
    // not called back with the same value.
    connect(m_ui->Viewer, &ImageView::zoomChanged, this, [this](double zoom) {
        const QSignalBlocker block(m_ui->ZoomBar);
        m_ui->ZoomBar->setValue(Round(zoom));
    });
}

BuilderForm::~BuilderForm() = default;

// Drops everything built for a result so the next showBuilder starts afresh; the colour panel
// shrinks to 15 pixels, the height it keeps with no boxes.
void BuilderForm::clearLayers()
{
    m_editForm->hide();
    hide();
    m_upToDate = false;
    m_selection.reset();
    m_newColour = -1;
    qDeleteAll(m_boxes);
    qDeleteAll(m_swatches);
    m_boxes.clear();
    m_swatches.clear();
    m_ui->ColorPanel->resize(m_ui->ColorPanel->width(), 15);
    m_ui->Viewer->clear();
    m_layers.clear();
    m_result = MosaicResult();
    for (QLabel *label : {m_ui->PositionLbl, m_ui->StudLbl, m_ui->PosLbl, m_ui->SizeLbl, m_ui->BrickLbl,
                          m_ui->ColorLbl, m_ui->StudEditLbl, m_ui->BrickPosLbl, m_ui->BrickNewLbl, m_ui->UsedLbl,
                          m_ui->AvailLbl, m_ui->CostLbl})
        label->clear();
    m_ui->EditBrick->clear();
    m_ui->NewBrick->clear();
}

void BuilderForm::prepareForRun()
{
    clearLayers();
}

void BuilderForm::tableLoaded()
{
    clearLayers();
}

bool BuilderForm::showBuilder(const MosaicResult &result, Dialogs &dialogs)
{
    m_dialogs = &dialogs;
    // An up-to-date window is only shown again; the result passed is not compared with the one
    // shown.
    if (m_upToDate) {
        show();
        raise();
        return true;
    }
    clearLayers();
    // The bar runs to the colour count, but at least to 1, so a result with no colours still gets
    // a range.
    QProgressDialog dialog(m_state.texts.it(274), QString(), 0, std::max(1, result.ColourCount), this);
    dialog.setObjectName(QStringLiteral("BuilderProgress"));
    dialog.setMinimumDuration(0);
    DialogProgress progress(dialog);
    // The layers are built only for a valid result whose grid size matches the builder grid; with
    // && nothing is built when an earlier test fails.
    const bool built = result.valid && m_state.builderGrid.width() == result.GridWidth
                       && m_state.builderGrid.height() == result.GridHeight
                       && CreateBuilderLayers(m_layers, m_state.builderGrid, m_state.mosaic.ColourUsed, result,
                                              progress);
    dialog.close();
    if (!built) {
        // Nothing half-built stays: the next attempt starts afresh.
        m_layers.clear();
        m_upToDate = false;
        dialogs.warn(m_state.texts.it(317) + QLatin1Char('\n') + m_state.texts.it(318));
        return false;
    }
    m_result = result;
    m_ministeck = result.Kind == LibraryKind::Ministeck;
    createColourBoxes();
    {
        const QSignalBlocker block(m_ui->CBAllColors);
        // The all-colours box is checked with its signals blocked, so SelectAllColors does not run
        // and repaint every layer.
        m_ui->CBAllColors->setChecked(true);
    }
    // Both picker layouts are computed and drawn once per build; the plot layout is shown first.
    m_plotSpots = PickerPlotSpots(m_state.library);
    m_gridSpots = PickerGridSpots(m_state.library);
    m_plotPicture = DrawPicker(m_state.library, m_plotSpots);
    m_gridPicture = DrawPicker(m_state.library, m_gridSpots);
    m_plotView = true;
    showPicker();
    // Brick tables can be edited brick by brick; Ministeck tables cannot.
    m_ui->ShowEditBtn->setVisible(isBrickTable(result));
    m_ui->Viewer->setImage(m_layers.composite());
    // The window grows to at least 900 x 600 but never shrinks.
    resize(std::max(width(), 900), std::max(height(), 600));
    show();
    m_ui->Viewer->zoomToFit();
    {
        const QSignalBlocker block(m_ui->ZoomBar);
        m_ui->ZoomBar->setValue(Round(m_ui->Viewer->zoom()));
    }
    // The label texts were cleared, so the follow-me label stays hidden until the mouse gives a
    // readout.
    ShowFollowMeLabel();
    m_upToDate = true;
    return true;
}

void BuilderForm::createColourBoxes()
{
    for (int i = 0; i < static_cast<int>(m_layers.layers().size()); ++i)
        addColourBox(i);
}

// Each layer gets a checkbox and a 25 x 12 swatch of its colour; the layer index is put into the
// box's object name for SelectColor to read back.
void BuilderForm::addColourBox(int layer)
{
    const int colour = m_layers.layers()[static_cast<size_t>(layer)].Colour;
    const LibraryColour &c = m_state.library.colours[static_cast<size_t>(colour)];
    auto *box = new QCheckBox(QStringLiteral(" ") + c.Name.simplified(), m_ui->ColorPanel);
    QFont font = box->font();
    font.setPointSize(11);
    box->setFont(font);
    box->setChecked(m_layers.layers()[static_cast<size_t>(layer)].Visible);
    auto *swatch = new QLabel(m_ui->ColorPanel);
    QPixmap fill(25, 12);
    fill.fill(QColor::fromRgb(c.Colour32));
    swatch->setPixmap(fill);
    // Ministeck rows are 20 pixels apart from y 2, others 22 from y 4, each swatch 7 pixels below
    // its box: brick layer 3 has its box at y 70 and swatch at 77.
    if (m_ministeck) {
        box->setObjectName(Format("ColorBox_%2.2d", {layer}));
        box->setGeometry(44, 2 + 20 * layer, 180, 20);
        swatch->setGeometry(18, 9 + 20 * layer, 25, 12);
    } else {
        box->setObjectName(Format("ColorBox_%4.4d", {layer}));
        box->setGeometry(44, 4 + 22 * layer, 180, 20);
        swatch->setGeometry(18, 11 + 22 * layer, 25, 12);
    }
    swatch->setObjectName(QStringLiteral("Swatch_%1").arg(layer));
    connect(box, &QCheckBox::toggled, this, &BuilderForm::SelectColor);
    box->show();
    swatch->show();
    m_boxes.push_back(box);
    m_swatches.push_back(swatch);
    const int count = static_cast<int>(m_boxes.size());
    // The panel fits all boxes plus 15 pixels: four brick boxes give 22 x 4 + 15 = 103.
    m_ui->ColorPanel->resize(m_ui->ColorPanel->width(), (m_ministeck ? 20 : 22) * count + 15);
}

void BuilderForm::repaintView(const std::function<void()> &edit)
{
    // The view lets go of the picture while it changes, so the edit does not
    // copy the whole composite.
    ImageView *view = m_ui->Viewer;
    // The scroll position is saved and restored so the view stays where it was after the picture
    // is replaced.
    const QPoint scroll = view->scrollPosition();
    view->setImage(QImage());
    edit();
    view->setImage(m_layers.composite());
    view->setScrollPosition(scroll);
}

void BuilderForm::SelectColor(bool checked)
{
    // m_selecting stops the handlers calling each other: unchecking the all-colours box below
    // would otherwise run SelectAllColors and hide every layer.
    if (m_selecting)
        return;
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    m_selecting = true;
    // mid(9) skips the nine characters of "ColorBox_", leaving the layer number.
    const int layer = box->objectName().mid(9).toInt();
    repaintView([&] { m_layers.setVisible(layer, checked); });
    m_ui->CBAllColors->setChecked(false);
    m_selecting = false;
}

void BuilderForm::SelectAllColors(bool checked)
{
    if (m_selecting)
        return;
    m_selecting = true;
    // Each box toggle lands in SelectColor, which returns at once; the layers are then changed in
    // one repaint.
    for (QCheckBox *box : m_boxes)
        box->setChecked(checked);
    repaintView([&] { m_layers.setAllVisible(checked); });
    m_selecting = false;
}

void BuilderForm::SetZoom(int value)
{
    m_ui->Viewer->setZoom(value);
}

void BuilderForm::ZoomTo100()
{
    m_ui->Viewer->setZoom(100);
    const QSignalBlocker block(m_ui->ZoomBar);
    m_ui->ZoomBar->setValue(100);
}

void BuilderForm::ZoomToNumber()
{
    // The fitting zoom is rounded to a whole percent, so the view and the slider hold the same
    // value.
    const int zoom = Round(m_ui->Viewer->fitZoom());
    m_ui->Viewer->setZoom(zoom);
    const QSignalBlocker block(m_ui->ZoomBar);
    m_ui->ZoomBar->setValue(zoom);
}

void BuilderForm::ShowEditPanel()
{
    if (!isBrickTable(m_result))
        return;
    // Each click toggles the replacement window, and only for brick tables.
    m_editForm->setVisible(!m_editForm->isVisible());
}

void BuilderForm::ShowFollowMeLabel()
{
    // The label shows only when its box is checked and a readout has given it text.
    m_ui->BrickLbl->setVisible(m_ui->CBShowLabel->isChecked() && !m_ui->BrickLbl->text().isEmpty());
}

// Collects the view's zoom, scroll and image offset with the layer and grid sizes, so a view point
// can be turned into a stud and into centimetres.
BuilderViewGeometry BuilderForm::geometry() const
{
    BuilderViewGeometry g;
    const ImageView *view = m_ui->Viewer;
    g.View = ViewPlacement{view->zoom(), view->scrollPosition().x(), view->scrollPosition().y(),
                           static_cast<int>(view->imageOffset().x()), static_cast<int>(view->imageOffset().y())};
    g.StudPixels = m_layers.studPixels();
    g.RowPixels = m_layers.rowPixels();
    g.GridWidth = m_result.GridWidth;
    g.GridHeight = m_result.GridHeight;
    // The size panel's pitch and row height, so the centimetres agree.
    g.PitchCm = StudPitchCm(m_state.library, m_state.options.PegBox);
    // Ministeck rows are as high as the pitch; other rows scale it by the row height factor, so
    // 0.8 cm with a factor of 1.2 gives 0.96 cm.
    g.RowHeightCm = m_ministeck ? g.PitchCm : g.PitchCm * m_result.RowHeightFactor;
    g.Metric = m_state.options.CBMetric == 1;
    return g;
}

void BuilderForm::ViewerMouseMove(const QPoint &viewPoint)
{
    // The position labels always change; the brick labels only inside the grid, and the follow-me
    // label only when the readout names a brick.
    if (!m_upToDate || !m_layers.isBuilt())
        return;
    const BuilderReadout r = BuilderReadoutAt(viewPoint.x(), viewPoint.y(), geometry(), m_layers.grid(),
                                              m_state.library, m_state.texts);
    m_ui->PositionLbl->setText(r.PositionLbl);
    m_ui->StudLbl->setText(r.StudLbl);
    if (!r.Inside)
        return;
    m_ui->PosLbl->setText(r.PosLbl);
    m_ui->SizeLbl->setText(r.SizeLbl);
    if (r.BrickLbl.isEmpty())
        return;
    QLabel *label = m_ui->BrickLbl;
    label->setText(r.BrickLbl);
    label->adjustSize();
    // The picture's width on screen, the layer width scaled by the zoom percent: 1200 pixels at 50
    // give 600, which BuilderLabelPosition uses to place the label.
    const int pictureWidth = Round(m_layers.pixelSize().width() * m_ui->Viewer->zoom() / 100.0);
    label->move(BuilderLabelPosition(viewPoint.x(), viewPoint.y(), static_cast<int>(r.BrickLbl.size()), pictureWidth));
    ShowFollowMeLabel();
}

// A picture layout with a selection shows the brick picture scaled into 40 x 40; a missing file
// name or an unreadable picture falls back to a 40 x 40 fill of the colour, or white for an index
// outside 0 to ColourCount - 1, such as -1.
QPixmap BuilderForm::brickPreview(int colour) const
{
    // The picture layout shows the brick's picture when it has one.
    if (IsPictureLayout(m_result) && m_selection) {
        const QString file =
            BrickPictureFile(m_state.library, colour, m_selection->Brick.ExtentX, m_selection->Brick.ExtentY);
        const QImage picture =
            file.isEmpty() ? QImage() : QImageReader(QDir(m_state.library.PictureFolder).filePath(file)).read();
        if (!picture.isNull())
            return QPixmap::fromImage(
                FitBrickPicture(picture, m_selection->Brick.ExtentX, m_selection->Brick.ExtentY, QSize(40, 40)));
    }
    QPixmap preview(40, 40);
    preview.fill(colour >= 0 && colour < m_state.library.ColourCount
                     ? QColor::fromRgb(m_state.library.colours[static_cast<size_t>(colour)].Colour32)
                     : QColor(Qt::white));
    return preview;
}

void BuilderForm::ShowEditBrick(const QPoint &viewPoint)
{
    // Only up-to-date brick tables can select a brick, and a point where SelectBrick finds none
    // keeps the selection before.
    if (!m_upToDate || !isBrickTable(m_result))
        return;
    const BuilderReadout r = BuilderReadoutAt(viewPoint.x(), viewPoint.y(), geometry(), m_layers.grid(),
                                              m_state.library, m_state.texts);
    if (!r.Inside)
        return; // a click outside the grid changes nothing
    const std::optional<BrickSelection> selection = SelectBrick(m_state.builderGrid, m_state.library, r.Stud);
    if (!selection)
        return;
    m_selection = selection;
    // A new selection drops the picked colour, so Apply needs a fresh pick.
    m_newColour = -1;
    const EditBrickTexts texts = EditBrickTextsFor(m_state.library, m_state.texts, *selection);
    m_ui->ColorLbl->setText(texts.ColorLbl);
    m_ui->StudEditLbl->setText(texts.StudEditLbl);
    m_ui->BrickPosLbl->setText(texts.BrickPosLbl);
    // While a key is held the previews keep their pictures; the texts still change.
    if (!m_keyHeld) {
        m_ui->EditBrick->setPixmap(brickPreview(selection->OldColour));
        m_ui->NewBrick->clear();
    }
}

void BuilderForm::showPicker()
{
    m_ui->EditCols->setPixmap(QPixmap::fromImage(m_plotView ? m_plotPicture : m_gridPicture));
}

void BuilderForm::ToggleBtnClick()
{
    // ToggleLbl1 shows the grid layout and the other button the plot layout.
    m_plotView = sender() != m_ui->ToggleLbl1;
    showPicker();
}

void BuilderForm::EditColsMouseMove(const QPoint &point)
{
    if (!m_selection)
        return;
    const int colour = PickerColourAt(m_plotView ? m_plotSpots : m_gridSpots, point);
    // A negative colour means no spot under the point, and the texts shown before stay.
    if (colour < 0)
        return;
    const PickerTexts texts = PickerTextsFor(m_state.library, m_state.mosaic.PlacedCount, m_state.texts,
                                             m_state.options.CurrencyCode, m_selection->Shape, colour);
    m_ui->BrickNewLbl->setText(texts.BrickNewLbl);
    m_ui->UsedLbl->setText(texts.UsedLbl);
    m_ui->AvailLbl->setText(texts.AvailLbl);
    m_ui->CostLbl->setText(texts.CostLbl);
}

void BuilderForm::SelectNewBrick(const QPoint &point)
{
    if (!m_selection)
        return;
    const int colour = PickerColourAt(m_plotView ? m_plotSpots : m_gridSpots, point);
    // A colour is kept only when CheckNewColour accepts it for the selected brick.
    if (colour < 0 || CheckNewColour(m_state.library, m_state.mosaic.PlacedCount, *m_selection, colour)
                          != NewColourCheck::Ok)
        return;
    m_newColour = colour;
    if (!m_keyHeld)
        m_ui->NewBrick->setPixmap(brickPreview(colour));
}

void BuilderForm::ApplyBtnClick()
{
    // The check is made again, since the mosaic may have changed since the colour was picked; the
    // old colour must also have a layer.
    if (!m_selection || m_newColour < 0 || m_layers.layerOfColour(m_selection->OldColour) < 0
        || CheckNewColour(m_state.library, m_state.mosaic.PlacedCount, *m_selection, m_newColour)
               != NewColourCheck::Ok)
        return;
    const QPoint anchor = m_selection->Anchor;
    const ReplacementOutcome outcome =
        ApplyReplacement(m_state.mosaic, m_state.builderGrid, m_state.library, *m_selection, m_newColour);
    if (!outcome.Applied)
        return;
    // The recolour can add a layer for a colour not shown yet; a box is made for each new index,
    // so 12 layers before and 13 after call addColourBox(12).
    const int layersBefore = static_cast<int>(m_layers.layers().size());
    // A picture layout shows a picture of the new colour on the brick, in
    // the result view (at StudPixels) and in the layers.
    const bool pictures = IsPictureLayout(m_result);
    const QImage picture = pictures ? RedrawBrickPicture(m_state.mosaic.RenderedMosaic, m_state.mosaic.BrickPlacement,
                                                         m_state.library, anchor, m_result.StudPixels,
                                                         &m_result.Photo.Bricks)
                                    : QImage();
    repaintView([&] { m_layers.recolour(anchor, m_newColour, picture); });
    for (int i = layersBefore; i < static_cast<int>(m_layers.layers().size()); ++i)
        addColourBox(i);

    if (!pictures) {
        // The result view shows the brick in its new colour, at StudPixels.
        RenderSettings drawing = m_result.Drawing;
        drawing.StudPixels = m_result.StudPixels;
        drawing.RowHeightFactor = m_result.RowHeightFactor;
        // Studs are drawn only with 3D on, for a mosaic that is no wall and no Ministeck.
        const bool studs = m_state.options.CB3D && !m_result.Wall && !m_ministeck;
        // The stud layer is made once, when the first brick is repainted.
        if (studs && m_result.Pictures.Studs.isNull())
            m_result.Pictures.Studs = m_result.Pictures.studs();
        const BuilderCell &cell = m_state.builderGrid.at(anchor.x(), anchor.y());
        PaintBrickInto(m_state.mosaic.RenderedMosaic, studs ? m_result.Pictures.Studs : QImage(), drawing,
                       m_ministeck, cell, BrickStuds(m_state.builderGrid, anchor), drawing.rowPixels());
    }
    // The result's figures are refreshed, and the colour text again, since the selected brick now
    // has its new colour.
    RefreshResultAfterEdits(m_result, m_state.mosaic, m_state.library, m_state.texts);
    m_ui->ColorLbl->setText(EditBrickTextsFor(m_state.library, m_state.texts, *m_selection).ColorLbl);
    if (!m_keyHeld)
        m_ui->EditBrick->setPixmap(brickPreview(m_selection->OldColour));
    Q_EMIT mosaicEdited(m_result);
}

void BuilderForm::SaveToPSD()
{
    if (!m_layers.isBuilt())
        return;
    const QString folder = m_state.folders.ResultFolder;
    // The layers are always saved as BuilderLayers.psd in the results folder, over any file of
    // that name.
    const QString path = QDir(folder).filePath(QStringLiteral("BuilderLayers.psd"));
    BuilderPsdWriter writer;
    writer.setLayers(&m_layers);
    // A results folder that is missing is not made here: the save fails.
    const bool saved = !folder.isEmpty() && QFileInfo(folder).isDir() && writer.writeFile(m_result, path);
    // Without the dialogs from showBuilder the outcome is not reported.
    if (!m_dialogs)
        return;
    if (saved) {
        m_dialogs->inform(m_state.texts.it(375) + QLatin1Char('\n') + path);
    } else {
        // A failed save is written to the log as E008 and the code is shown in a warning.
        WriteLog(LogCode::E008);
        m_dialogs->warn(QString::fromLatin1(LogCode::E008));
    }
}

void BuilderForm::keyPressEvent(QKeyEvent *event)
{
    m_keyHeld = true;
    QWidget::keyPressEvent(event);
}

// Auto-repeat releases arrive while the key is still down, so only a real release clears the flag.
void BuilderForm::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        m_keyHeld = false;
    QWidget::keyReleaseEvent(event);
}

void BuilderForm::closeEvent(QCloseEvent *event)
{
    // The replacement window closes with the builder, and the held key is forgotten.
    m_editForm->hide();
    m_keyHeld = false;
    QWidget::closeEvent(event);
}

void BuilderForm::changeEvent(QEvent *event)
{
    // A key released in another window never reaches this one.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_keyHeld = false;
    QWidget::changeEvent(event);
}

// The base result is returned, so the filtered events still reach the picker and the edit window.
bool BuilderForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->EditCols) {
        if (event->type() == QEvent::MouseMove)
            EditColsMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonPress)
            SelectNewBrick(static_cast<QMouseEvent *>(event)->position().toPoint());
    } else if (watched == m_editForm) {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_keyHeld = true;
            break;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                m_keyHeld = false;
            break;
        case QEvent::WindowDeactivate:
        case QEvent::FocusOut:
            m_keyHeld = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tegulor::ui
