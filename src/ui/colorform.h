#pragma once
// The colour table editor (TForm2): the current table as a matrix of colours
// (rows) against shapes (columns) with the cost or the amount in each cell.
// Created at start after the main window and kept for the whole run; its
// per-colour and per-shape controls are built from the table when it opens
// (CreateColorsInterface). The rules live in the widget-free TableEditor;
// this window shows the model and turns clicks and typing into its calls.
#include "library/tableeditor.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QTableWidget;

namespace Ui {
class TForm2;
}

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class ColorForm : public QWidget {
    Q_OBJECT
public:
    explicit ColorForm(AppState &state, QWidget *parent = nullptr);
    ~ColorForm() override;

    // The dialogs used for messages and questions (the program's; set by the
    // main window when the windows exist).
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }
    // The main window's client height (the editor's height follows it).
    void setMainClientHeight(int height) { m_mainClientHeight = height; }

    TableEditor &editor() { return m_editor; }
    // A table was loaded elsewhere (Open table, CSV import, sort): the
    // controls are built again at the next opening.
    void tableReplaced()
    {
        m_editor.markNotBuilt();
        m_paletteCaption.clear();
    }
    // A palette replaced the table: the editor starts again, hidden, under
    // the palette's caption ("Tegulor - " 223 ": " name).
    void paletteReplaced(const QString &caption);
    // Currency and the Ministeck price boxes: unsaved edits.
    void markChanged() { m_editor.markChanged(); }

    // Opens the editor (OpenColorsBtn, Edittable1), centred on `over`.
    void OpenColorsInterface(QWidget *over = nullptr);
    // Builds the controls from the current table behind the progress dialog.
    void CreateColorsInterface();

public Q_SLOTS:
    void ApplyChanges();   // Update table (UpdateBtn, Updatetable1)
    void SaveChanges();    // Save (Save1)
    void SaveAsNewTable(); // Save as ... (Saveas1; the main window's Savetable1)
    void SaveAsMinisteckTable();
    void LoadColorSet();   // Open table (Opentable1)
    void CancelChanges();
    void ExitTable();
    void SetAllOnOff();
    void CopyUsedColours();
    void SelectInfoType();

Q_SIGNALS:
    // The editor wrote and loaded a table that is now the current one.
    void tableLoaded();
    // Colour-list ticks changed (master colour boxes, all on/off, copy used).
    void coloursTicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void clearControls();
    void refreshCells();
    void refreshColourRow(int colour);
    void refreshShapeColumn(int shape);
    void refreshBoxes();
    void setCaption();
    bool updateLibrary(bool announce);
    bool finishSaveAs(const QString &path);
    void cellEdited(QTableWidget *grid, int row, int column);
    Dialogs &dialogs();

    AppState &m_state;
    std::unique_ptr<Ui::TForm2> m_ui;
    QMenuBar *m_menu = nullptr;
    Dialogs *m_dialogs = nullptr;
    std::unique_ptr<Dialogs> m_ownDialogs;
    TableEditor m_editor;
    QString m_paletteCaption; // set while a palette stands for the table
    bool m_entryTextsBuilt = false;
    bool m_closingApproved = false;
    int m_mainClientHeight = 900;
    std::vector<QCheckBox *> m_colourBoxes;
    std::vector<QCheckBox *> m_shapeBoxes;
    std::vector<QLineEdit *> m_nameEdits;
    QList<QWidget *> m_runtime; // every control built per colour and shape
};

} // namespace tegulor::ui
