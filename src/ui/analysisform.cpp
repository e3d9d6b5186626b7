/*
 * Runs the colour analysis window: the source picture is prepared at the mosaic's grid size, its
 * unique colours are listed in ColourGrid, each is matched to a library colour, and the matched
 * result is shown beside the source. AnalyzeSource is the central path: it refreshes the Lab
 * tables, sizes the views again when the picture changed, builds a SourceAnalysis, fills the grid
 * and, when the colour count allows, matches and writes the ticked export files. Column 2 holds
 * each row's library colour index as text. ColourBox, laid over column 3, lets the user override
 * that match, and m_currentRow (1-based) ties it to its row. ShowAnalysisForm sets m_main and the
 * tables; m_busy blocks re-entry.
 */
#include "ui/analysisform.h"

#include "analysis/analysisexports.h"
#include "analysis/analysispreparation.h"
#include "app/appstate.h"
#include "app/spreadsheetsettings.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "ui/mainwindow.h"
#include "ui_analysisform.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <exception>

namespace tegulor::ui {

namespace {

// Side in pixels of the square that both picture views are fitted into.
constexpr int ViewSide = 250;

// Black text on light colours (HSL lightness above 0.5), white on dark ones.
QColor textOn(QRgb colour)
{
    const int mx = std::max({qRed(colour), qGreen(colour), qBlue(colour)});
    const int mn = std::min({qRed(colour), qGreen(colour), qBlue(colour)});
    // Example: pure yellow (255, 255, 0) gives (255 + 0) / 510 = 0.5, which is not above 0.5, so
    // the text is white.
    return (mx + mn) / 510.0 > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

AnalysisForm::AnalysisForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm6>())
{
    m_ui->setupUi(this);
    m_ui->ColourBox->hide();
    m_ui->CalcPanel->hide();
    // ColourBox is moved into the grid's viewport, so the geometry that ColourGridSelectCell takes
    // from visualRect uses the same coordinates as the cells.
    m_ui->ColourBox->setParent(m_ui->ColourGrid->viewport());
    m_ui->ColourGrid->verticalHeader()->hide();
    m_ui->ColourGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->ColourGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter turns clicks on the source view into the highlight handlers (see eventFilter).
    m_ui->SrcImg->installEventFilter(this);
    setPanelsVisible();
    connectControls();
}

AnalysisForm::~AnalysisForm() = default;

// The files the ticked boxes ask for, into the results folder: the analysed
// picture's after the matching, the result's after it (E042/E044 logged by
// the writer; the user hears what failed).
void AnalysisForm::writeExports(bool source)
{
    // Each call reads only one side's boxes, so AnalyzeSource calls it twice. With no box ticked,
    // nothing is created, not even the folder.
    AnalysisExports exports;
    if (source) {
        exports.SourceXls = m_ui->CBSourceXLS->isChecked();
        exports.SourcePsd = m_ui->CBSourcePSD->isChecked();
    } else {
        exports.ResultXls = m_ui->CBMosaicXLS->isChecked();
        exports.ResultPsd = m_ui->CBMosaicPSD->isChecked();
    }
    if (!exports.any())
        return;
    AnalysisSheetSettings sheet;
    sheet.RowHeightFactor = m_state.mosaic.RowHeightFactor;
    sheet.EdgeColour = XboxToRgb(m_state.options.Xbox);
    QStringList written;
    QString error;
    QDir().mkpath(m_state.folders.ResultFolder);
    // Without m_main a failure is not shown to the user.
    if (!WriteAnalysisExports(m_state.folders.ResultFolder, QString(), exports, m_analysis, m_state.library,
                              m_state.texts, sheet, &written, &error)
        && m_main)
        m_main->dialogs().error(QStringLiteral("The analysis files could not be written: %1").arg(error));
}

void AnalysisForm::connectControls()
{
    connect(m_ui->AnalysisBtn, &QPushButton::clicked, this, &AnalysisForm::AnalyzeSourceFile);
    connect(m_ui->ConversionBox, &QComboBox::activated, this, &AnalysisForm::AnalyzeSourceFile);
    connect(m_ui->PixelFormatBox, &QComboBox::activated, this, &AnalysisForm::AnalyzeSourceFile);
    connect(m_ui->PaletteTypeBox, &QComboBox::activated, this, &AnalysisForm::AnalyzeSourceFile);
    connect(m_ui->DitherTypeBox, &QComboBox::activated, this, &AnalysisForm::AnalyzeSourceFile);
    connect(m_ui->RBAdobe, &QRadioButton::clicked, this, &AnalysisForm::RBAdobeClick);
    connect(m_ui->RBsRGB, &QRadioButton::clicked, this, &AnalysisForm::RBAdobeClick);
    connect(m_ui->ColNums, &QSpinBox::valueChanged, this, &AnalysisForm::SetMaxColours);
    connect(m_ui->ContrastBar, &QScrollBar::sliderReleased, this, &AnalysisForm::SetContrastSaturation);
    connect(m_ui->SatBar, &QScrollBar::sliderReleased, this, &AnalysisForm::SetContrastSaturation);
    // Clicks on the arrows and the track change the value without a drag.
    for (QScrollBar *bar : {m_ui->ContrastBar, m_ui->SatBar})
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
            // valueChanged also fires during a drag. Those calls are skipped, so the update runs
            // once, on sliderReleased.
            if (!bar->isSliderDown())
                SetContrastSaturation();
        });
    connect(m_ui->MosaicBtn, &QPushButton::clicked, this, &AnalysisForm::CreateThisMosaic);
    connect(m_ui->ColourGrid, &QTableWidget::cellClicked, this, &AnalysisForm::ColourGridSelectCell);
    connect(m_ui->ColourBox, &QComboBox::activated, this, &AnalysisForm::ColourBoxChange);
    connect(m_ui->CBShow, &QCheckBox::clicked, this, &AnalysisForm::CBShowClick);
}

void AnalysisForm::setPanelsVisible()
{
    // The colour space choice is hidden for the RGB engine. The dither panel shows for
    // OriginalColour and every pixel format listed after it.
    m_ui->SpacePanel->setVisible(m_ui->ConversionBox->currentIndex() != static_cast<int>(MatchEngine::Rgb));
    m_ui->DithPanel->setVisible(m_ui->PixelFormatBox->currentIndex()
                                >= static_cast<int>(PixelFormatMode::OriginalColour));
}

AnalysisSettings AnalysisForm::settings() const
{
    AnalysisSettings s;
    // currentIndex is -1 when nothing is chosen, and max(0, ...) maps that to the first enum
    // value. Each box's item order must match its enum.
    s.Engine = static_cast<MatchEngine>(std::max(0, m_ui->ConversionBox->currentIndex()));
    s.Space = m_ui->RBAdobe->isChecked() ? WorkingSpace::AdobeRgb : WorkingSpace::SRgb;
    s.Contrast = m_ui->ContrastBar->value();
    s.Saturation = m_ui->SatBar->value();
    s.PixelFormat = static_cast<PixelFormatMode>(std::max(0, m_ui->PixelFormatBox->currentIndex()));
    s.Palette = static_cast<PaletteType>(std::max(0, m_ui->PaletteTypeBox->currentIndex()));
    s.Dither = static_cast<DitherType>(std::max(0, m_ui->DitherTypeBox->currentIndex()));
    s.SetMaxCols = m_ui->CBSetMaxCols->isChecked();
    s.ColNums = m_ui->ColNums->value();
    return s;
}

void AnalysisForm::ShowAnalysisForm(MainWindow &main)
{
    m_main = &main;
    PrepareInterface();
    CreateCIEMatrices();
    show();
    raise();
}

void AnalysisForm::PrepareInterface()
{
    int w = ViewSide, h = ViewSide;
    const QImage &picture = m_state.source.Working;
    // Fits the picture into the 250-pixel square keeping its proportion: 1000 x 600 gives 250 x
    // 150. Without a picture both views stay 250 x 250.
    if (!picture.isNull()) {
        if (picture.height() > picture.width())
            w = Round(250.0 * picture.width() / picture.height());
        else
            h = Round(250.0 * picture.height() / picture.width());
    }
    m_ui->SrcImg->resize(w, h);
    m_ui->DstImg->resize(w, h);
    m_ui->SrcImg->clear();
    m_ui->DstImg->clear();
    QTableWidget *grid = m_ui->ColourGrid;
    grid->clearContents();
    // Two empty rows stand until an analysis fills the grid.
    grid->setRowCount(2);
    const InterfaceTexts &t = m_state.texts;
    grid->setHorizontalHeaderLabels({QStringLiteral("ID"), t.it(468), t.it(469), t.it(470)});
    grid->setColumnWidth(0, 36);
    grid->setColumnWidth(1, 100);
    grid->setColumnWidth(2, 60);
    // The last column takes the grid width minus 216 pixels, but never less than 40.
    grid->setColumnWidth(3, std::max(40, grid->width() - 216));
    // Rows are as tall as ColourBox, so the combo box laid over a cell fits it.
    grid->verticalHeader()->setDefaultSectionSize(m_ui->ColourBox->height());
    // CalcPanel is centred over the source view.
    m_ui->CalcPanel->move(m_ui->SrcImg->x() + (w - m_ui->CalcPanel->width()) / 2,
                          m_ui->SrcImg->y() + (h - m_ui->CalcPanel->height()) / 2);
    m_ui->SourceSavePanel->move(m_ui->SourceSavePanel->x(), m_ui->SrcImg->y() + h + 12);
    m_ui->MosaicSavePanel->move(m_ui->MosaicSavePanel->x(), m_ui->DstImg->y() + h + 12);
    m_currentRow = 0;
    m_selected = -1;
    m_ui->ColourBox->hide();
    // AnalyzeSource compares this key of file name and image cacheKey to tell whether the picture
    // changed since the views were sized.
    m_preparedFor = m_state.SourceFile + QLatin1Char('|') + QString::number(picture.cacheKey());
}

void AnalysisForm::CreateCIEMatrices()
{
    // sRGB is checked again each time the window is shown, before the tables are built.
    m_ui->RBsRGB->setChecked(true);
    m_tables = tegulor::CreateCIEMatrices(m_state.library);
}

void AnalysisForm::CalculateLabColours()
{
    tegulor::CalculateLabColours(m_tables, m_state.library, settings().Space);
}

void AnalysisForm::RBAdobeClick()
{
    // Does nothing during an unattended run; the same holds for AnalyzeSourceFile.
    if (m_state.UnattendedRun)
        return;
    CalculateLabColours();
    AnalyzeSource();
}

void AnalysisForm::AnalyzeSourceFile()
{
    if (m_state.UnattendedRun)
        return;
    // A fresh analysis cancels any earlier hand-over of the result to the main window.
    m_state.UseAnalysisResult = false;
    setPanelsVisible();
    if (m_ui->CBReset->isChecked() && m_main)
        m_main->ResetColors();
    AnalyzeSource();
    // Disabled whenever no result exists, including when there were too many colours to match.
    m_ui->MosaicBtn->setEnabled(m_analysis.Result.isNull() == false);
    m_currentRow = 0;
}

void AnalysisForm::SetMaxColours()
{
    // A change of the colour count runs the analysis again only while CBLive is checked.
    if (m_ui->CBLive->isChecked())
        AnalyzeSource();
}

void AnalysisForm::SetContrastSaturation()
{
    const int contrast = m_ui->ContrastBar->value();
    const int saturation = m_ui->SatBar->value();
    // The preview always starts from the last analysed picture, so repeated slider moves do not
    // stack. Saturation is passed doubled. Before the first analysis only the labels change.
    if (!m_contrastBase.isNull()) {
        QImage preview = m_contrastBase;
        if (contrast != 0)
            preview = AdjustContrast(preview, contrast);
        if (saturation != 0)
            preview = AdjustSaturation(preview, 2 * saturation);
        showSource(preview);
    }
    m_ui->ContrastLbl->setText(Format("%s: %d", {m_state.texts.it(333), contrast}));
    m_ui->SatLbl->setText(Format("%s: %d", {m_state.texts.it(334), saturation}));
    if (m_ui->CBLive->isChecked())
        AnalyzeSource();
}

void AnalysisForm::setProgressText(const QString &text)
{
    m_ui->ProgressLbl->setText(text);
}

void AnalysisForm::AnalyzeSource()
{
    // Returns at once while busy, without a loaded picture, or with an empty grid.
    if (m_busy || !m_state.source.isLoaded() || m_state.mosaic.GridWidth < 1 || m_state.mosaic.GridHeight < 1)
        return;
    m_busy = true;
    m_ui->CalcPanel->show();
    m_ui->CalcPanel->raise();
    Progress fallback;
    // Without the main window a local Progress stands in, so the steps below run the same way.
    Progress &progress = m_main ? static_cast<Progress &>(m_main->progress()) : fallback;
    progress.reset();
    const AnalysisSettings s = settings();
    const InterfaceTexts &t = m_state.texts;
    setProgressText(QStringLiteral("Pre-processing the image..."));
    // The tables come from the current colour table at every analysis, so a
    // table loaded or sorted since is never matched with stale rows.
    tegulor::CalculateLabColours(m_tables, m_state.library, s.Space);
    // A picture loaded since the window was prepared gets its views sized again.
    const QString pictureKey = m_state.SourceFile + QLatin1Char('|') + QString::number(m_state.source.Working.cacheKey());
    if (pictureKey != m_preparedFor)
        PrepareInterface();

    SourceAnalysis analysis;
    // Preparation progress counts one step per grid row.
    progress.start(m_state.mosaic.GridHeight, QStringLiteral("Pre-processing the image..."));
    analysis.Analysed = PrepareAnalysedPicture(m_state.source, m_state.options, m_state.mosaic.GridWidth,
                                               m_state.mosaic.GridHeight, m_state.library,
                                               m_state.folders.TempFolder, s, progress);
    setProgressText(QStringLiteral("Reducing the amount of colours..."));
    progress.finish();
    // A failed preparation ends here and keeps the previous analysis and views.
    if (analysis.Analysed.isNull()) {
        m_ui->CalcPanel->hide();
        m_busy = false;
        return;
    }
    analysis.Unique = UniqueColours::count(analysis.Analysed);
    const int u = analysis.uniqueCount();
    showSource(analysis.Analysed);
    // Later contrast and saturation previews start from this newly analysed picture.
    m_contrastBase = analysis.Analysed;
    m_analysis = analysis;
    m_selected = -1;

    QTableWidget *grid = m_ui->ColourGrid;
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    // The panel fits all rows plus one, capped at 400 pixels. For example, 10 colours with
    // 20-pixel rows give 11 x 20 + 4 = 224.
    m_ui->GridPanel->resize(m_ui->GridPanel->width(), std::min(400, (u + 1) * rowHeight + 4));
    grid->resize(m_ui->GridPanel->size());
    m_ui->Label5->setText(Format("%s: %d", {t.it(440), u}));
    // fillGridRows refills ColourBox, so its items exist before they are coloured.
    fillGridRows();
    ColourBoxListBoxDrawItem();

    if (u > MaxAnalysedColours) {
        // Too many colours to list: the grid stays empty and nothing is matched.
        grid->setRowCount(0);
        // The match and result are cleared, so CreateThisMosaic has nothing stale to hand over.
        m_analysis.MatchedColour.clear();
        m_analysis.Result = QImage();
        m_ui->DstImg->clear();
        if (m_main)
            m_main->dialogs().warn(Format("%s (%d) %s", {t.it(465), u, t.it(466)}) + QLatin1Char('\n') + t.it(467));
    } else {
        try {
            setProgressText(QStringLiteral("Finding the best matching colours..."));
            m_ui->Label1->setText(Format("%s (%d %s)", {t.it(459), u, t.it(308)}));
            // Matching progress counts one step per 1024 colours, and at least 1.
            progress.start(std::max(1, u / 1024), QStringLiteral("Finding the best matching colours..."));
            const bool done = AnalyzeColourMatches(m_analysis, m_state.library, m_tables, s.Engine, progress);
            progress.finish();
            if (done) {
                showResult();
                fillMatches();
                const int c = ResultColourCount(m_analysis);
                m_ui->Label2->setText(Format("%s (%d %s)", {t.it(454), c, t.it(308)}));
                m_ui->Label5->setText(Format("%s: %d", {t.it(455), c}));
                // Exports follow only a completed match: first the analysed picture's files, then
                // the result's.
                writeExports(true);
                writeExports(false);
            }
        } catch (const std::exception &) {
            // Any std::exception from matching or export is logged, and the form is still reset
            // below.
            WriteLog(LogCode::E042);
        }
    }
    // The text, panel and busy flag are reset on every path that got past preparation.
    setProgressText(QString());
    m_ui->CalcPanel->hide();
    m_busy = false;
}

void AnalysisForm::fillGridRows()
{
    QTableWidget *grid = m_ui->ColourGrid;
    const int u = m_analysis.uniqueCount();
    grid->clearContents();
    // At most MaxAnalysedColours + 1 rows are filled; beyond that count AnalyzeSource empties the
    // grid again.
    grid->setRowCount(std::min(u, MaxAnalysedColours + 1));
    for (int j = 0; j < grid->rowCount(); ++j) {
        const QRgb c = RgbOfColourValue(m_analysis.Unique.colours()[static_cast<size_t>(j)]);
        grid->setItem(j, 0, new QTableWidgetItem(QString::number(j + 1)));
        grid->setItem(j, 1, new QTableWidgetItem(Format(" RGB %d-%d-%d", {qRed(c), qGreen(c), qBlue(c)})));
        // Columns 2 and 3 start as empty items, so fillMatches and ColourBoxChange can set their
        // text.
        grid->setItem(j, 2, new QTableWidgetItem());
        grid->setItem(j, 3, new QTableWidgetItem());
        ColourGridDrawCell(j + 1);
    }
    // ColourBox lists every library colour in table order, so a box index is a colour index.
    QComboBox *box = m_ui->ColourBox;
    box->clear();
    for (const LibraryColour &colour : m_state.library.colours)
        box->addItem(colour.Name);
}

void AnalysisForm::fillMatches()
{
    QTableWidget *grid = m_ui->ColourGrid;
    // Stops at the shorter of the grid and the match list, and shows only the first match of each
    // unique colour. A negative index leaves the name empty.
    for (int j = 0; j < grid->rowCount() && static_cast<size_t>(j) < m_analysis.MatchedColour.size(); ++j) {
        const int c = m_analysis.MatchedColour[static_cast<size_t>(j)][0];
        grid->item(j, 2)->setText(Format("%d", {c}));
        grid->item(j, 3)->setText(c >= 0 ? m_state.library.colours[static_cast<size_t>(c)].Name : QString());
        ColourGridDrawCell(j + 1);
    }
}

void AnalysisForm::ColourGridDrawCell(int row)
{
    QTableWidget *grid = m_ui->ColourGrid;
    // Takes a 1-based row.
    const int j = row - 1;
    if (j < 0 || j >= grid->rowCount() || j >= m_analysis.uniqueCount())
        return;
    const QRgb unique = RgbOfColourValue(m_analysis.Unique.colours()[static_cast<size_t>(j)]);
    if (QTableWidgetItem *item = grid->item(j, 1)) {
        item->setBackground(QColor(unique));
        item->setForeground(textOn(unique));
    }
    bool isNumber = false;
    // Column 2 is parsed back as a number. Text that is not a number, or is outside the colour
    // count, leaves the cell uncoloured. Text and background get the same colour, so the number is
    // hidden behind the swatch.
    const int index = grid->item(j, 2) ? grid->item(j, 2)->text().toInt(&isNumber) : -1;
    if (QTableWidgetItem *item = grid->item(j, 2); item && isNumber && index >= 0
                                                   && index < m_state.library.ColourCount) {
        const QColor colour(m_state.library.colours[static_cast<size_t>(index)].Colour32);
        item->setBackground(colour);
        item->setForeground(colour);
    }
}

void AnalysisForm::ColourBoxListBoxDrawItem()
{
    // The items are coloured only when the box uses a QStandardItemModel; otherwise nothing is
    // drawn.
    auto *model = qobject_cast<QStandardItemModel *>(m_ui->ColourBox->model());
    if (!model)
        return;
    for (int i = 0; i < model->rowCount() && i < m_state.library.ColourCount; ++i) {
        const QRgb colour = m_state.library.colours[static_cast<size_t>(i)].Colour32;
        model->item(i)->setBackground(QColor(colour));
        model->item(i)->setForeground(textOn(colour));
    }
}

void AnalysisForm::showSource(const QImage &picture)
{
    // Keeps the picture without the veil, so a later selection veils the plain picture and not an
    // already veiled copy.
    m_sourceShown = picture;
    QImage shown = picture;
    if (m_selected >= 0 && !picture.isNull()) {
        // The selected colour's pixels stay, the others are veiled.
        const std::uint32_t wanted = m_analysis.Unique.colours()[static_cast<size_t>(m_selected)];
        shown = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shown.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if (ColourValueOf(line[x]) != wanted)
                    line[x] = qRgb((qRed(line[x]) + 3 * 255) / 4, (qGreen(line[x]) + 3 * 255) / 4,
                                   (qBlue(line[x]) + 3 * 255) / 4);
        }
    }
    // The picture is scaled to the view without smoothing, so each pixel stays a sharp block; the
    // view already has the picture's proportion.
    m_ui->SrcImg->setPixmap(shown.isNull() ? QPixmap()
                                           : QPixmap::fromImage(shown.scaled(m_ui->SrcImg->size(),
                                                                             Qt::IgnoreAspectRatio,
                                                                             Qt::FastTransformation)));
}

void AnalysisForm::showResult()
{
    const QImage &result = m_analysis.Result;
    m_ui->DstImg->setPixmap(result.isNull() ? QPixmap()
                                            : QPixmap::fromImage(result.scaled(m_ui->DstImg->size(),
                                                                               Qt::IgnoreAspectRatio,
                                                                               Qt::FastTransformation)));
}

void AnalysisForm::selectColour(int uniqueColour)
{
    // Any out-of-range value, -1 included, clears the selection.
    m_selected = uniqueColour >= 0 && uniqueColour < m_analysis.uniqueCount() ? uniqueColour : -1;
    showSource(m_sourceShown.isNull() ? m_analysis.Analysed : m_sourceShown);
}

void AnalysisForm::ColourGridSelectCell(int row, int col)
{
    const int gridRow = row + 1; // the header is row 0
    // With CBShow checked, a click on a row other than the current one highlights its colour. A
    // second click on the same row, or CBShow unchecked, clears the highlight.
    if (m_ui->CBShow->isChecked() && gridRow != m_currentRow)
        selectColour(gridRow - 1);
    else
        selectColour(-1);
    // A click in column 3 opens ColourBox over that cell, at least 120 pixels wide, preset to the
    // row's colour index or else to the first colour.
    if (col == 3 && gridRow > 0) {
        m_currentRow = gridRow;
        QTableWidget *grid = m_ui->ColourGrid;
        const QRect cell = grid->visualRect(grid->model()->index(row, 3));
        QComboBox *box = m_ui->ColourBox;
        box->setGeometry(cell.x(), cell.y(), std::max(cell.width(), 120), box->height());
        bool isNumber = false;
        const int index = grid->item(row, 2) ? grid->item(row, 2)->text().toInt(&isNumber) : 0;
        box->setCurrentIndex(isNumber && index >= 0 && index < box->count() ? index : 0);
        box->show();
        box->raise();
        box->setFocus();
    } else {
        m_currentRow = gridRow;
    }
}

void AnalysisForm::ColourBoxChange(int index)
{
    try {
        QTableWidget *grid = m_ui->ColourGrid;
        const int row = m_currentRow - 1;
        // An index outside the library, or no current row, changes nothing.
        if (index < 0 || index >= m_state.library.ColourCount || row < 0 || row >= grid->rowCount())
            return;
        grid->item(row, 2)->setText(Format("%d", {index}));
        grid->item(row, 3)->setText(m_state.library.colours[static_cast<size_t>(index)].Name);
        ColourGridDrawCell(m_currentRow);
        // Label5 then counts the distinct colour indices now in column 2.
        m_ui->Label5->setText(Format("%s: %d", {m_state.texts.it(455), CalculateUniqueColours()}));
        // The result picture follows at once only while CBLive is checked.
        if (m_ui->CBLive->isChecked())
            UpdateDstImage();
        m_ui->ColourBox->hide();
    } catch (const std::exception &) {
        WriteLog(LogCode::E045);
    }
}

void AnalysisForm::ColourBoxExit()
{
    const int row = m_currentRow - 1;
    // Only column 3's name is copied; column 2 and the result keep the old match.
    if (row >= 0 && row < m_ui->ColourGrid->rowCount() && m_ui->ColourBox->currentIndex() >= 0)
        m_ui->ColourGrid->item(row, 3)->setText(m_ui->ColourBox->currentText());
    m_ui->ColourBox->hide();
}

int AnalysisForm::CalculateUniqueColours() const
{
    // Counts the distinct numbers in column 2. Empty or non-numeric cells, as before matching, are
    // not counted. Rows mapped to the same colour count once, so 3, 3, 7 gives 2.
    QSet<int> numbers;
    const QTableWidget *grid = m_ui->ColourGrid;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *item = grid->item(row, 2);
        bool isNumber = false;
        const int value = item ? item->text().trimmed().toInt(&isNumber) : 0;
        if (isNumber)
            numbers.insert(value);
    }
    return static_cast<int>(numbers.size());
}

void AnalysisForm::UpdateDstImage()
{
    const int j = m_currentRow - 1;
    if (j < 0 || j >= m_analysis.uniqueCount())
        return;
    // The source view's highlight is refreshed first; the override below applies whether or not a
    // colour is highlighted.
    selectColour(m_ui->CBShow->isChecked() ? j : -1);
    bool isNumber = false;
    const QTableWidgetItem *item = m_ui->ColourGrid->item(j, 2);
    const int index = item ? item->text().toInt(&isNumber) : -1;
    // Every pixel of that unique colour takes the chosen table colour,
    // whatever is selected in the source view.
    if (isNumber && OverrideMatch(m_analysis, m_state.library, j, index)) {
        showResult();
        m_ui->Label2->setText(Format("%s (%d %s)", {m_state.texts.it(454), ResultColourCount(m_analysis),
                                                     m_state.texts.it(308)}));
    }
}

void AnalysisForm::CBShowClick()
{
    selectColour(m_ui->CBShow->isChecked() ? m_currentRow - 1 : -1);
}

void AnalysisForm::CBShowDoubleClick()
{
    selectColour(-1);
}

void AnalysisForm::CreateThisMosaic()
{
    if (!m_main || m_analysis.Result.isNull())
        return;
    // The result reaches the main window through AppState. UseAnalysisResult is true only for the
    // length of the CreateMosaic call.
    m_state.AnalysisResultPicture = m_analysis.Result;
    m_state.AnalysisResultGrid = m_analysis.resultGrid();
    m_state.UseAnalysisResult = true;
    m_main->CreateMosaic();
    m_state.UseAnalysisResult = false;
}

void AnalysisForm::closeEvent(QCloseEvent *event)
{
    // The window lives for the whole program; closing only hides it.
    event->ignore();
    hide();
}

bool AnalysisForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->SrcImg) {
        // A double-click clears the highlight and a release toggles it by CBShow. Both events are
        // consumed, so the label never sees them.
        if (event->type() == QEvent::MouseButtonDblClick) {
            CBShowDoubleClick();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            CBShowClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tegulor::ui
