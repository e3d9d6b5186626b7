/*
 * Wires the main window's picture and sizing controls, found by object name, to the sizing
 * routines, and opens, saves and shows pictures. A control that is not found is skipped. Each
 * sizing path builds a fresh SizingContext from the app state, runs one routine, then afterSizing
 * shows the sizes and reshapes the source selection. The two size spins record typing in m_typing,
 * so a typed value is applied when editing ends or the mouse leaves, while steps apply at once.
 * loadPicture is the shared path for new, recent, rotated and sideways reloads.
 */
#include "ui/picturecommands.h"

#include "ui/spreadsheetcommands.h"

#include "app/appstate.h"
#include "app/recentpicturelist.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "picture/imageio.h"
#include "picture/loadpicture.h"
#include "ui/desktopopener.h"
#include "ui/guidialogs.h"
#include "ui/imageview.h"
#include "ui/mainwindow.h"
#include "ui/mosaiccommands.h"
#include "ui/picturechart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace tegulor::ui {

// Maps the suffix, ignoring case, to the save filter index: "x.JPEG" gives 2, "x.bmp" 3, "x.png"
// 4, and anything else, including no suffix, gives 1.
int FilterIndexForName(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return 2;
    if (suffix == QLatin1String("bmp"))
        return 3;
    if (suffix == QLatin1String("png"))
        return 4;
    return 1;
}

// Parented to the window, so Qt deletes it along with the window.
PictureCommands::PictureCommands(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_state(window.state())
    , m_dialogs(window.dialogs())
{
}

template <typename T>
T *PictureCommands::find(const char *name) const
{
    return m_window.findChild<T *>(QString::fromLatin1(name));
}

ImageView *PictureCommands::sourceView() const
{
    return find<ImageView>("Img_L");
}

void PictureCommands::connectControls()
{
    if (ImageView *view = sourceView()) {
        // Selection is switched on here, so connectControls must run once the window's controls
        // exist.
        view->setSelectionEnabled(true);
        connect(view, &ImageView::selectionChanged, this, [this](const QRect &r) {
            // An empty rectangle leaves the saved selection unchanged.
            if (r.isEmpty())
                return;
            // Qt's right() and bottom() are inclusive, so one is added for an exclusive end: a
            // 10-pixel-wide selection at left 0 is stored as 0 to 10.
            SaveSelection(m_state.source, PictureSelection{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                          m_state.mosaic.GridWidth, m_state.mosaic.GridHeight);
        });
    }

    // The two size spins: arrows, buttons and wheel run the size handler at
    // once; typed text waits until the field is left (or the mouse leaves).
    const std::pair<const char *, SizeSender> spins[] = {{"HorSize", SizeSender::HorSize},
                                                         {"VerSize", SizeSender::VerSize}};
    for (const auto &[name, sender] : spins) {
        auto *spin = find<QSpinBox>(name);
        if (!spin)
            continue;
        // eventFilter below clears or applies the typing mark on keys, presses, the wheel and
        // leaving.
        spin->installEventFilter(this);
        // Any text edit marks the spin as typing. The spin's line edit is found as its child.
        connect(spin->findChild<QLineEdit *>(), &QLineEdit::textEdited, this,
                [this, spin]() { m_typing.insert(spin); });
        connect(spin, &QSpinBox::valueChanged, this, [this, spin, sender]() {
            // Changes made by typing are held back: typing 120 passes through 1 and 12, and
            // neither is applied.
            if (!m_typing.contains(spin))
                sizeChange(sender);
        });
        connect(spin, &QSpinBox::editingFinished, this, [this, spin, sender]() {
            // Only a typed value is left to take here: a step already ran the handler.
            if (m_typing.remove(spin))
                sizeEditExit(sender);
        });
    }

    const std::pair<const char *, SizeSender> changes[] = {{"MultSpin", SizeSender::MultSpin},
                                                           {"DithMix", SizeSender::DithMix},
                                                           {"UsedLimit", SizeSender::UsedLimit}};
    for (const auto &[name, sender] : changes) {
        if (auto *spin = find<QSpinBox>(name))
            connect(spin, &QSpinBox::valueChanged, this, [this, sender = sender]() { sizeChange(sender); });
    }
    if (auto *perc = find<QDoubleSpinBox>("UsedLimitPerc"))
        connect(perc, &QDoubleSpinBox::valueChanged, this, [this]() { sizeChange(SizeSender::UsedLimitPerc); });
    if (auto *metric = find<QComboBox>("CBMetric"))
        connect(metric, &QComboBox::currentIndexChanged, this, [this]() { sizeChange(SizeSender::CBMetric); });

    if (auto *autoSize = find<QCheckBox>("CBAutoSize"))
        connect(autoSize, &QCheckBox::clicked, this, [this]() {
            // Each click builds its own context, then afterSizing shows the outcome.
            SizingContext ctx = m_state.sizingContext();
            SetAutomaticSize(ctx);
            afterSizing();
        });
    auto boardSize = [this]() {
        SizingContext ctx = m_state.sizingContext();
        SetBoardSize(ctx);
        afterSizing();
    };
    if (auto *board = find<QCheckBox>("CBBoard"))
        connect(board, &QCheckBox::clicked, this, boardSize);
    // The bead pitch has no binding: its index is taken before the plates are fitted.
    if (auto *peg = find<QComboBox>("PegBox"))
        connect(peg, &QComboBox::activated, this, [this](int index) { m_state.options.PegBox = index; });
    // Qt calls slots in connection order, so for PegBox the index stored above is already in place
    // when boardSize runs.
    for (const char *name : {"BaseBox", "PegBox"}) {
        if (auto *box = find<QComboBox>(name))
            connect(box, &QComboBox::activated, this, boardSize);
    }
    if (auto *sideways = find<QCheckBox>("CBSideways"))
        connect(sideways, &QCheckBox::clicked, this, [this]() {
            SizingContext ctx = m_state.sizingContext();
            // The picture is reloaded only when SetSidewaysMosaic asks for it and a source file is
            // loaded; a failed reload is shown.
            const bool reload = SetSidewaysMosaic(ctx);
            afterSizing();
            if (reload && !m_state.SourceFile.isEmpty())
                loadPicture(m_state.SourceFile, true);
        });
    // " Rotate source": the picture again, turned or not.
    if (auto *rotate = find<QCheckBox>("CBVer"))
        connect(rotate, &QCheckBox::clicked, this, [this]() {
            if (!m_state.SourceFile.isEmpty())
                loadPicture(m_state.SourceFile, true);
        });
}

bool PictureCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Only spin boxes are handled. Events are never consumed, because the base filter returns
    // false.
    auto *spin = qobject_cast<QAbstractSpinBox *>(watched);
    if (spin) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Arrow and page keys step the value. Clearing the mark first lets the resulting
            // valueChanged run the handler.
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
                m_typing.remove(spin); // a step: the handler runs for it
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            // A press or a wheel turn ends typing, so the next value change runs the handler at
            // once.
            m_typing.remove(spin);
            break;
        case QEvent::Leave:
            if (m_typing.contains(spin)) {
                // interpretText commits the typed text to the value before sizeEditExit reads it.
                // Any filtered spin that is not VerSize is HorSize.
                spin->interpretText();
                m_typing.remove(spin);
                sizeEditExit(spin->objectName() == QLatin1String("VerSize") ? SizeSender::VerSize
                                                                            : SizeSender::HorSize);
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PictureCommands::sizeChange(SizeSender sender)
{
    // While SizeUpdateLock is set, changes are dropped and afterSizing does not run.
    if (m_state.sizing.SizeUpdateLock)
        return;
    SizingContext ctx = m_state.sizingContext();
    SizeChange(ctx, sender);
    afterSizing();
}

void PictureCommands::sizeEditExit(SizeSender field)
{
    if (m_state.sizing.SizeUpdateLock)
        return;
    SizingContext ctx = m_state.sizingContext();
    SizeEditExit(ctx, field);
    afterSizing();
}

void PictureCommands::afterSizing()
{
    m_window.showSizing();
    // The selection's aspect follows the new sizes, so this runs after every sizing step.
    updateSelectionShape();
}

void PictureCommands::updateSelectionShape()
{
    // The aspect is VerSize over HorSize. A HorSize of zero or less leaves the aspect as it was.
    if (ImageView *view = sourceView(); view && m_state.options.HorSize > 0)
        view->setSelectionAspect(m_state.options.VerSize / m_state.options.HorSize);
}

bool PictureCommands::loadPicture(const QString &file, bool tellFailure)
{
    SizingContext ctx = m_state.sizingContext();
    // On failure, SourceFile, the title and the view are left untouched.
    const LoadPictureResult result = LoadPicture(ctx, file);
    if (!result.ok()) {
        // Message lines are joined with carriage returns: the interface text, the file, then the
        // loader's reason.
        const QString why = m_state.texts.it(595) + QLatin1Char('\r') + file + QLatin1Char('\r') + result.error;
        // The error log holds codes only; the reason goes to the message.
        if (tellFailure)
            m_dialogs.warn(why);
        return false;
    }
    m_state.SourceFile = file;
    NameResultAfterPictureLoad(m_state.folders, m_state.results, file);
    m_window.setWindowTitle(SourceCaption(m_state.source));
    if (ImageView *view = sourceView()) {
        view->clearSelection();
        view->setImage(m_state.source.Working);
        view->setToolTip(SourceHint(m_state.source));
        view->zoomToFit();
    }
    // The automatic vertical size may have changed the spins.
    m_window.refreshOptionControls();
    // Sizes are recomputed only once the app is activated and the lock is free. SizeSender::None
    // marks a change not tied to any control.
    if (m_state.Activated && !m_state.sizing.SizeUpdateLock) {
        SizingContext sizing = m_state.sizingContext();
        SizeChange(sizing, SizeSender::None);
        m_window.showSizing();
    }
    updateSelectionShape();
    drawPictureChart();
    return true;
}

void PictureCommands::drawPictureChart()
{
    if (auto *chart = find<QLabel>("PictCols"))
        chart->setPixmap(QPixmap::fromImage(
            DrawPictureChart(m_state.source.Working, m_state.mosaic.GridWidth, m_state.mosaic.GridHeight)));
}

bool PictureCommands::openNewPicture(const QString &file)
{
    // Colours are reset before loading, so they stay reset even if the load fails.
    m_window.ResetColors();
    if (!loadPicture(file, true))
        return false;
    // Only a picture that loaded enters the recent list and its menu.
    RecentPictureList::add(m_state.RecentPictures, file);
    m_window.fillRecentPictureMenu();
    return true;
}

void PictureCommands::openNewPicture()
{
    const QString file = m_dialogs.chooseOpenFile(QStringLiteral("Open picture"), m_state.folders.PicturesFolder,
                                                  OpenPictureFilter());
    if (!file.isEmpty())
        openNewPicture(file);
}

void PictureCommands::openOldPicture(int k)
{
    // k counts from 1, as the menu does; numbers out of range do nothing.
    if (k < 1 || k > m_state.RecentPictures.size())
        return;
    if (!loadPicture(m_state.RecentPictures.at(k - 1), true))
        return;
    // The entry is chosen only after a successful load, so a failing file keeps its place in the
    // list.
    RecentPictureList::choose(m_state.RecentPictures, k);
    m_window.fillRecentPictureMenu();
}

ResultFileChoice PictureCommands::chooseResultFile()
{
    const QString caption = SavePictureDialogTitle();
    // The dialog opens at the last save name, or at the pictures folder when there is none.
    const QString start = m_state.results.SaveDialogFileName.isEmpty() ? m_state.folders.PicturesFolder
                                                                        : m_state.results.SaveDialogFileName;
    ResultFileChoice choice;
    if (dynamic_cast<GuiDialogs *>(&m_dialogs)) {
        // The desktop dialog tells which filter was chosen: it decides the format.
        const QStringList filters = GuiDialogs::qtFilter(SavePictureFilter()).split(QStringLiteral(";;"));
        QString selected;
        choice.file = QFileDialog::getSaveFileName(&m_window, caption, start, filters.join(QStringLiteral(";;")),
                                                   &selected);
        // indexOf gives -1 when no filter matches, so the index falls back to 1. The second filter
        // gives 2.
        choice.filterIndex = std::max(1, static_cast<int>(filters.indexOf(selected)) + 1);
        return choice;
    }
    // Other dialog implementations report no filter, so the chosen file's suffix picks the format.
    choice.file = m_dialogs.chooseSaveFile(caption, start, SavePictureFilter());
    choice.filterIndex = FilterIndexForName(choice.file);
    return choice;
}

void PictureCommands::saveFinalMosaic()
{
    const ImageView *result = find<ImageView>("Img_R");
    // The shown result takes priority; the stored rendering is used only when the view is missing
    // or empty.
    const QImage picture = result && result->hasImage() ? result->image() : m_state.mosaic.RenderedMosaic;
    if (picture.isNull()) {
        m_dialogs.inform(QStringLiteral("There is no mosaic to save yet."));
        return;
    }
    const ResultFileChoice choice = chooseResultFile();
    if (choice.file.isEmpty())
        return;
    // The legacy spreadsheet blueprint goes beside the picture.
    const MosaicResult &mosaic = m_window.mosaicCommands().lastResult().mosaic;
    // The lambda captures by reference, so it is only valid during this method's SaveFinalMosaic
    // call. For an invalid mosaic it writes nothing.
    const ResultSpreadsheetWriter writeSpreadsheet = [&](const QString &path) {
        if (mosaic.valid)
            SpreadsheetCommands(m_state, m_dialogs).writeLegacy(mosaic, path);
    };
    const ManualSaveResult saved = SaveFinalMosaic(picture, choice.file, choice.filterIndex, m_state.folders,
                                                   m_state.results, writeSpreadsheet);
    if (!saved.Ok) {
        m_dialogs.error(saved.Error);
        return;
    }
    m_window.setSavedMosaic(saved.ImagePath);
    // The spreadsheet is recorded only if its file exists, with its folder and name passed
    // separately.
    if (QFileInfo::exists(saved.SpreadsheetPath))
        m_window.setSavedSpreadsheet(QFileInfo(saved.SpreadsheetPath).path(),
                                     QFileInfo(saved.SpreadsheetPath).fileName());
}

void PictureCommands::showSavedMosaic(const QString &file)
{
    // The file written last, in the format it was written in; a file that
    // is gone or that no program takes is told, not only logged.
    if (!QFileInfo::exists(file)) {
        // A missing file is warned about with its path, and no open is attempted.
        m_dialogs.warn(m_state.texts.it(597) + QLatin1Char('\r') + file);
        return;
    }
    if (!OpenWithDesktop(file))
        m_dialogs.warn(m_state.texts.it(596) + QLatin1Char('\r') + file);
}

} // namespace tegulor::ui
