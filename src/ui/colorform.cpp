/*
 * Shows the current colour table as two grids of colours (rows) against shapes (columns), one
 * holding costs and one amounts, with a tick box, name field and red, green and blue labels per
 * colour and a tick box and rotated caption per shape. CreateColorsInterface builds these controls
 * from m_state.library and m_editor; clicks and typing go to TableEditor, and the touched row,
 * column or cell is then redrawn from the editor's texts with the grids' signals blocked. Saving
 * first copies the editor into the library (updateLibrary), then writes a file; a Save as makes
 * the written file the current table, rebuilds the controls and emits tableLoaded.
 */
#include "ui/colorform.h"

#include "app/appstate.h"
#include "app/tableloading.h"
#include "core/textformat.h"
#include "engine/render/shades.h"
#include "library/tableeditcommands.h"
#include "ui/guidialogs.h"
#include "ui_colorform.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace tegulor::ui {

namespace {

const QString kTableFilter = QStringLiteral("Colour tables (*.xml)|*.xml");

// Builds a control's object name from a prefix and a one-based index, joined by an underscore and
// formatted with the %4.4d conversion.
QString controlName(const char *prefix, int oneBased)
{
    return Format("%s_%4.4d", {QString::fromLatin1(prefix), oneBased});
}

// Uses lightness, the mean of the largest and smallest channel over 255. For example, rgb(200,
// 100, 50) gives (200 + 50) / 2 / 255 = 0.49, so it is not light and gets white text.
bool isLight(QRgb rgb)
{
    const int hi = std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)});
    const int lo = std::min({qRed(rgb), qGreen(rgb), qBlue(rgb)});
    return (hi + lo) / 2.0 / 255.0 > 0.5;
}

// The shape's caption turned to run upwards on a 15 x 90 picture.
QPixmap shapeHeader(const QString &text, const QColor &face)
{
    QPixmap pixmap(15, 90);
    pixmap.fill(face);
    {
        QPainter p(&pixmap);
        QFont font(QStringLiteral("Verdana"));
        font.setPointSize(7);
        p.setFont(font);
        // After moving the origin to the bottom edge and turning by -90 degrees, x runs upwards
        // and y to the right, so the 86 x 15 text rectangle fills the 15 x 90 picture from the
        // bottom.
        p.translate(0, 90);
        p.rotate(-90);
        p.drawText(QRect(2, 0, 86, 15), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    return pixmap;
}

// Sizes a grid to hold every cell with no scroll bars or frame, so the surrounding scroll box does
// the scrolling. clear() drops the old items.
void setupGrid(QTableWidget *grid, int shapes, int colours, int rowHeight, int width, int height)
{
    grid->clear();
    grid->setColumnCount(shapes);
    grid->setRowCount(colours);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // A minimum section size of 1 lets the default sizes below apply even when rowHeight is very
    // small.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setDefaultSectionSize(33);
    // A row pitch of h pixels, its grid line included.
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setGeometry(0, 0, width, height);
    grid->setVisible(true);
}

// Sets a cell's text, reusing its item (the item may be the one whose edit
// is being handled).
void setCellText(QTableWidget *grid, int row, int column, const QString &text)
{
    // The text is compared first so that an unchanged cell is not set again. The existing item is
    // kept because setItem would delete it while cellEdited may still be handling it.
    if (QTableWidgetItem *item = grid->item(row, column)) {
        if (item->text() != text)
            item->setText(text);
    } else {
        grid->setItem(row, column, new QTableWidgetItem(text));
    }
}

} // namespace

ColorForm::ColorForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm2>())
{
    m_ui->setupUi(this);
    buildMenu();
    // Both radio buttons feed SelectInfoType, which reads only RBAmount, so the toggle that
    // unchecks one button and the toggle that checks the other pick the same page.
    connect(m_ui->RBCost, &QRadioButton::toggled, this, &ColorForm::SelectInfoType);
    connect(m_ui->RBAmount, &QRadioButton::toggled, this, &ColorForm::SelectInfoType);
    connect(m_ui->CBAllOnOff, &QCheckBox::clicked, this, &ColorForm::SetAllOnOff);
    connect(m_ui->CopyUsedBtn, &QPushButton::clicked, this, &ColorForm::CopyUsedColours);
    connect(m_ui->UpdateBtn, &QPushButton::clicked, this, &ColorForm::ApplyChanges);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &ColorForm::CancelChanges);
    connect(m_ui->ExitBtn, &QPushButton::clicked, this, &ColorForm::ExitTable);
    for (QTableWidget *grid : {m_ui->CostGrid, m_ui->AmountGrid})
        connect(grid, &QTableWidget::cellChanged, this, [this, grid](int row, int column) { cellEdited(grid, row, column); });
    m_ui->ScrollBox->verticalScrollBar()->setObjectName(QStringLiteral("VBar"));
}

ColorForm::~ColorForm() = default;

void ColorForm::buildMenu()
{
    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *table = m_menu->addMenu(QStringLiteral("Table"));
    table->setObjectName(QStringLiteral("Database1"));
    // Each entry gives an action's object name, its caption and the slot it triggers. Updatetable1
    // and UpdateBtn both end in ApplyChanges.
    const struct {
        const char *name;
        const char *caption;
        void (ColorForm::*slot)();
    } items[] = {
        {"Save1", "Save", &ColorForm::SaveChanges},
        {"Saveas1", "Save as ...", &ColorForm::SaveAsNewTable},
        {"SaveasMinisteck1", "Save as Ministeck", &ColorForm::SaveAsMinisteckTable},
        {"Updatetable1", "Update table", &ColorForm::ApplyChanges},
        {"Opentable1", "Open table", &ColorForm::LoadColorSet},
    };
    for (const auto &item : items) {
        QAction *a = table->addAction(QString::fromLatin1(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        connect(a, &QAction::triggered, this, item.slot);
    }
    m_ui->FormLayout->setMenuBar(m_menu);
}

Dialogs &ColorForm::dialogs()
{
    // A dialogs object set by setDialogs takes precedence. Otherwise a GuiDialogs parented to this
    // window is made on first use and reused after that.
    if (m_dialogs)
        return *m_dialogs;
    if (!m_ownDialogs)
        m_ownDialogs = std::make_unique<GuiDialogs>(this);
    return *m_ownDialogs;
}

void ColorForm::setCaption()
{
    // While a palette stands for the table its caption wins. Otherwise the title ends with the
    // data file's name without its folder or final extension, so my.set.xml gives my.set.
    if (!m_paletteCaption.isEmpty()) {
        setWindowTitle(m_paletteCaption);
        return;
    }
    setWindowTitle(QStringLiteral("Tegulor - ") + m_state.texts.it(223) + QStringLiteral(": ")
                   + QFileInfo(m_state.DataFile).completeBaseName());
}

void ColorForm::paletteReplaced(const QString &caption)
{
    // Marking the editor not built makes the next OpenColorsInterface rebuild the controls.
    m_editor.markNotBuilt();
    hide();
    m_paletteCaption = caption;
    setWindowTitle(caption);
}

void ColorForm::OpenColorsInterface(QWidget *over)
{
    // The library's entry texts are built once, on the first opening.
    if (!m_entryTextsBuilt) {
        m_state.library.buildEntryTexts();
        m_entryTextsBuilt = true;
    }
    // Controls are rebuilt when none exist or when the table's colour or shape count no longer
    // matches the editor's.
    if (!m_editor.built() || m_editor.colourCount() != m_state.library.ColourCount
        || m_editor.shapeCount() != m_state.library.ShapeCount)
        CreateColorsInterface();
    if (over) {
        QRect frame = geometry();
        frame.moveCenter(over->geometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
}

void ColorForm::clearControls()
{
    // The vectors below point into m_runtime's widgets, so they are emptied together with it.
    for (QWidget *w : m_runtime)
        delete w;
    m_runtime.clear();
    m_colourBoxes.clear();
    m_shapeBoxes.clear();
    m_nameEdits.clear();
}

void ColorForm::CreateColorsInterface()
{
    const BrickLibrary &lib = m_state.library;
    // The range is one step per cell plus one, so the bar stays short of full until the grids are
    // filled. For example, 10 shapes by 20 colours gives a maximum of 201; the last colour row
    // sets 200 and the end sets 201. With no cancel button the build cannot be stopped, and the
    // dialog appears only if the build lasts more than 300 ms.
    QProgressDialog progress(m_state.texts.it(116), QString(), 0, lib.ShapeCount * lib.ColourCount + 1, this);
    progress.setObjectName(QStringLiteral("EditorProgress"));
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(300);
    progress.setValue(0);

    clearControls();
    // The editor is built from the library before any control asks it for ticks or texts.
    m_editor.build(lib);
    const TableEditorLayout layout = TableEditor::LayoutFor(lib.ShapeCount, lib.ColourCount, m_mainClientHeight);
    const int h = layout.rowHeight;

    // The client height is at least 240, and the menu bar's height is added on top.
    resize(layout.clientWidth, std::max(240, layout.clientHeight) + m_menu->sizeHint().height());
    m_ui->PageCtrl->setGeometry(316, 4, layout.pageWidth, layout.pageHeight);
    m_ui->RGBLabl->move(215, m_ui->RGBLabl->y());
    m_ui->InnerPanel->resize(std::max(layout.clientWidth, 316 + layout.pageWidth), layout.pageHeight);
    m_ui->ExitBtn->move(layout.clientWidth - 10 - m_ui->ExitBtn->width(), m_ui->ExitBtn->y());
    QScrollBar *bar = m_ui->ScrollBox->verticalScrollBar();
    // The scroll box moves one row per step and 18 rows per page.
    bar->setSingleStep(h);
    bar->setPageStep(18 * h);
    if (const QScreen *screen = this->screen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    setCaption();

    const QColor face = palette().color(QPalette::Button);
    for (int i = 0; i < lib.ShapeCount; ++i) {
        const BrickShape &shape = lib.shapes[i];
        auto *header = new QLabel(m_ui->TopPanel);
        header->setGeometry(TableEditorLayout::headerLeft(i), 30, 15, 90);
        // The shape at LShapeIndex gets a fixed caption. Every other shape shows its width, height
        // and Id.
        header->setPixmap(shapeHeader(i == lib.LShapeIndex ? QStringLiteral("2 x 2 L")
                                                          : Format("%d x %d - %s", {shape.Width, shape.Height, shape.Id}),
                                      face));
        header->show();
        auto *box = new QCheckBox(m_ui->TopPanel);
        box->setObjectName(controlName("MasterSetBox", i + 1));
        box->setGeometry(TableEditorLayout::shapeBoxLeft(i), 5, 20, 20);
        box->setChecked(m_editor.shapeTicked(i));
        // A shape tick changes that shape's entries in the editor, and only that shape's column is
        // redrawn.
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
            m_editor.MasterSetCheckBox(i, on, m_state.library);
            refreshShapeColumn(i);
        });
        box->show();
        m_shapeBoxes.push_back(box);
        m_runtime << header << box;
    }
    for (int j = 0; j < lib.ColourCount; ++j) {
        const LibraryColour &colour = lib.colours[j];
        auto *name = new QLineEdit(m_ui->InnerPanel);
        name->setObjectName(controlName("NameEdit", j + 1));
        name->setFrame(false);
        name->setGeometry(50, layout.nameTop(j), 140, 16);
        QPalette pal = name->palette();
        pal.setColor(QPalette::Base, QColor::fromRgb(colour.Colour32));
        // The name field shows the colour as its background, with black or white text chosen by
        // isLight.
        pal.setColor(QPalette::Text, isLight(colour.Colour32) ? Qt::black : Qt::white);
        name->setPalette(pal);
        name->setAutoFillBackground(true);
        name->setText(m_editor.nameText(j));
        // textEdited fires only on user typing, not on the setText above, so building the field
        // does not count as an edit.
        connect(name, &QLineEdit::textEdited, this, [this, j](const QString &text) { m_editor.setNameText(j, text); });
        auto *box = new QCheckBox(m_ui->InnerPanel);
        box->setObjectName(controlName("MasterColorBox", j + 1));
        box->setGeometry(18, layout.colourBoxTop(j), 20, 20);
        box->setChecked(m_editor.colourTicked(j));
        // A colour tick redraws only that colour's row, then tells listeners the colour ticks
        // changed.
        connect(box, &QCheckBox::clicked, this, [this, j](bool on) {
            m_editor.MasterColorCheckBox(j, on, m_state.library);
            refreshColourRow(j);
            Q_EMIT coloursTicked();
        });
        m_colourBoxes.push_back(box);
        m_nameEdits.push_back(name);
        m_runtime << name << box;
        const int values[] = {colour.Red, colour.Green, colour.Blue};
        // k runs from 1 to 3 because labelLeft takes a one-based column. The labels show the red,
        // green and blue values.
        for (int k = 1; k <= 3; ++k) {
            auto *label = new QLabel(Format("%3d", {values[k - 1]}), m_ui->InnerPanel);
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
            label->setGeometry(TableEditorLayout::labelLeft(k), layout.labelTop(j), 28, h);
            m_runtime << label;
        }
        name->show();
        box->show();
        // Progress counts one whole row of shapes per colour and is capped at the maximum.
        progress.setValue(std::min(progress.maximum(), (j + 1) * lib.ShapeCount));
    }
    // Headers and boxes were shown as they were made. This also shows the RGB labels, which were
    // not shown individually.
    for (QWidget *w : m_runtime)
        w->show();
    // The grids are set up only after the controls exist, and refreshCells then fills every cell
    // and box from the editor.
    setupGrid(m_ui->CostGrid, lib.ShapeCount, lib.ColourCount, h, layout.gridWidth, layout.gridHeight);
    setupGrid(m_ui->AmountGrid, lib.ShapeCount, lib.ColourCount, h, layout.gridWidth, layout.gridHeight);
    refreshCells();
    progress.setValue(progress.maximum());
}

void ColorForm::refreshCells()
{
    for (int s = 0; s < m_editor.shapeCount(); ++s)
        refreshShapeColumn(s);
    refreshBoxes();
}

void ColorForm::refreshColourRow(int colour)
{
    // The grids' signals are blocked so that writing texts does not come back through cellChanged
    // into cellEdited. A grid row is a colour and a column is a shape, while the editor's text
    // calls take the shape first.
    const QSignalBlocker a(m_ui->CostGrid), b(m_ui->AmountGrid);
    for (int s = 0; s < m_editor.shapeCount(); ++s) {
        setCellText(m_ui->CostGrid, colour, s, m_editor.costText(s, colour));
        setCellText(m_ui->AmountGrid, colour, s, m_editor.amountText(s, colour));
    }
}

void ColorForm::refreshShapeColumn(int shape)
{
    const QSignalBlocker a(m_ui->CostGrid), b(m_ui->AmountGrid);
    for (int c = 0; c < m_editor.colourCount(); ++c) {
        setCellText(m_ui->CostGrid, c, shape, m_editor.costText(shape, c));
        setCellText(m_ui->AmountGrid, c, shape, m_editor.amountText(shape, c));
    }
}

void ColorForm::refreshBoxes()
{
    for (size_t j = 0; j < m_colourBoxes.size(); ++j) {
        // Each box is ticked and enabled exactly as the editor reports for its index.
        m_colourBoxes[j]->setChecked(m_editor.colourTicked(int(j)));
        m_colourBoxes[j]->setEnabled(m_editor.colourEnabled(int(j)));
    }
    for (size_t i = 0; i < m_shapeBoxes.size(); ++i) {
        m_shapeBoxes[i]->setChecked(m_editor.shapeTicked(int(i)));
        m_shapeBoxes[i]->setEnabled(m_editor.shapeEnabled(int(i)));
    }
}

void ColorForm::cellEdited(QTableWidget *grid, int row, int column)
{
    // Edits that arrive when the editor is not built or fall outside its counts are ignored.
    if (!m_editor.built() || row >= m_editor.colourCount() || column >= m_editor.shapeCount())
        return;
    const QTableWidgetItem *item = grid->item(row, column);
    const QString text = item ? item->text() : QString();
    // The editor takes the shape (column) first and may use the dialogs to report input it does
    // not accept.
    if (grid == m_ui->CostGrid)
        m_editor.CostGridSetEditText(column, row, text, dialogs());
    else
        m_editor.AmountGridSetEditText(column, row, text, dialogs());
    // Both grids are then rewritten for this cell from the editor's values, so the cell shows
    // whatever the editor now holds and the other grid follows.
    const QSignalBlocker a(m_ui->CostGrid), b(m_ui->AmountGrid);
    setCellText(m_ui->CostGrid, row, column, m_editor.costText(column, row));
    setCellText(m_ui->AmountGrid, row, column, m_editor.amountText(column, row));
}

void ColorForm::SelectInfoType()
{
    m_ui->PageCtrl->setCurrentWidget(m_ui->RBAmount->isChecked() ? m_ui->AmountPanel : m_ui->CostPanel);
}

void ColorForm::SetAllOnOff()
{
    // The box is read after the click, so its new state is passed on.
    m_editor.SetAllOnOff(m_ui->CBAllOnOff->isChecked(), m_state.library);
    refreshCells();
    Q_EMIT coloursTicked();
}

void ColorForm::CopyUsedColours()
{
    m_editor.CopyUsedColours(m_state.library);
    refreshCells();
    Q_EMIT coloursTicked();
}

bool ColorForm::updateLibrary(bool announce)
{
    // If copying the editor into the library fails, nothing else happens and false is returned.
    // The message of text 230 is shown only when announce is set.
    if (!SaveEditorIntoLibrary(m_editor, m_state.library, dialogs()))
        return false;
    if (announce)
        dialogs().inform(m_state.texts.it(230));
    return true;
}

void ColorForm::ApplyChanges()
{
    updateLibrary(true);
}

void ColorForm::SaveChanges()
{
    if (!updateLibrary(true))
        return;
    // The table is written over the current data file, and the boxes are refreshed afterwards.
    WriteEditedTable(m_editor, m_state.library, m_state.DataFile, TableWriteContextFor(m_state));
    refreshBoxes();
}

// The written file becomes the current table: it is loaded, its shades
// computed, and the controls built again for it.
bool ColorForm::finishSaveAs(const QString &path)
{
    // The previous data file is kept in OldDataFile before the path is replaced.
    m_state.OldDataFile = m_state.DataFile;
    m_state.DataFile = path;
    LoadCurrentTable(m_state, dialogs());
    // Shades are recomputed for the newly loaded library, using the depth and shade options.
    m_state.shades = ComputeShades(m_state.library, m_state.options.DepthSpin, m_state.options.ShadeEdit);
    CreateColorsInterface();
    Q_EMIT tableLoaded();
    return true;
}

void ColorForm::SaveAsNewTable()
{
    const QString chosen = dialogs().chooseSaveFile(QStringLiteral("Save file"), m_state.folders.ColourTablesFolder, kTableFilter);
    if (chosen.isEmpty())
        return;
    // The extension is added before anything is written, and the library is updated without a
    // message.
    const QString path = WithXmlExtension(chosen);
    if (!updateLibrary(false))
        return;
    // If writing fails, the current table stays as it is and only the boxes are refreshed.
    if (!WriteEditedTable(m_editor, m_state.library, path, TableWriteContextFor(m_state))) {
        refreshBoxes();
        return;
    }
    finishSaveAs(path);
}

void ColorForm::SaveAsMinisteckTable()
{
    // The two texts are joined by a carriage return into one yes/no question. A no stops before
    // any file is chosen.
    if (!dialogs().askYesNo(m_state.texts.it(295) + QLatin1Char('\r') + m_state.texts.it(296)))
        return;
    const QString chosen = dialogs().chooseSaveFile(QStringLiteral("Save file"), m_state.folders.ColourTablesFolder, kTableFilter);
    if (chosen.isEmpty())
        return;
    const QString path = WithXmlExtension(chosen);
    // This writes directly from the editor and library, with no updateLibrary step first.
    if (!WriteEditorAsMinisteck(m_editor, m_state.library, path, TableWriteContextFor(m_state)))
        return;
    finishSaveAs(path);
}

void ColorForm::LoadColorSet()
{
    // Unsaved edits are confirmed before the file dialog opens, and a refusal leaves everything as
    // it is.
    if (!ConfirmDropEdits(m_editor, m_state.texts.it(227), dialogs()))
        return;
    const QString path = dialogs().chooseOpenFile(QStringLiteral("Open file"), m_state.folders.ColourTablesFolder, kTableFilter);
    if (path.isEmpty())
        return;
    // Unlike Save as, the chosen path is opened as it is, with no extension added.
    OpenTable(m_state, path, dialogs());
    m_state.shades = ComputeShades(m_state.library, m_state.options.DepthSpin, m_state.options.ShadeEdit);
    CreateColorsInterface();
    Q_EMIT tableLoaded();
    show();
}

void ColorForm::CancelChanges()
{
    if (!ConfirmDropEdits(m_editor, m_state.texts.it(228) + QLatin1Char('\r') + m_state.texts.it(229), dialogs()))
        return;
    // The editor goes back to the library's values, dropping its edits.
    m_editor.ResetColorTable(m_state.library);
    refreshCells();
    Q_EMIT coloursTicked();
}

void ColorForm::ExitTable()
{
    if (!ConfirmDropEdits(m_editor, m_state.texts.it(227), dialogs()))
        return;
    // The flag is set only for the duration of close(), so closeEvent does not ask a second time.
    // Later closes from the title bar still ask.
    m_closingApproved = true;
    close();
    m_closingApproved = false;
}

void ColorForm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open with its edits.
    if (m_closingApproved || ConfirmDropEdits(m_editor, m_state.texts.it(227), dialogs()))
        event->accept();
    else
        event->ignore();
}

} // namespace tegulor::ui
