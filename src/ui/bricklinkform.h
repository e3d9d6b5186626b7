#pragma once
// The BrickLink data window (TForm4, "Tegulor - Bricklink Data"): created at
// start after the main window and kept for the whole run of the program.
//
// The part x colour matrix of the installed BrickLink data, shown as
// quantities (`AmountGrid`) or prices (`CostGrid`) of the chosen price kind,
// with the part header (`PartsGrid`), the colour list (`ColorGrid`) and the
// pick row and column (`TopCheck`, `LeftCheck`), all scrolling together. The
// picks make colour tables: "Create colour table" / "Save as ..." (a new
// table), "Save" (over the current one), "Copy to current" ("TempSet.xml").
// The grids are table models over the data (BrickLinkPickBoard).
#include "app/bricklinktablecommands.h"

#include <QWidget>
#include <memory>

class QAbstractButton;
class QAction;
class QTableView;

namespace Ui {
class TForm4;
}

namespace tegulor {
struct AppState;
class BrickLinkPickBoard;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class BricklinkForm : public QWidget {
    Q_OBJECT
public:
    explicit BricklinkForm(AppState &state, QWidget *parent = nullptr);
    ~BricklinkForm() override;

    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }
    BrickLinkPickBoard &board() { return *m_board; }

    // Builds the matrix from the BrickLink data (first activation, after a
    // new database was installed); the picks start empty.
    void buildData();

    // Handlers.
    void PriceKindChange(int kind);
    void SyncBtnClick();
    void CreateBtnClick();
    void SaveAsClick();
    void SaveClick();
    void CopyToCurrentClick();
    // "Create Combo's": a table of round-plate combinations of the picks.
    void CreateCombosClick();
    void ExitBtnClick();
    // Shows the part's picture from the catalogue folder in BrickImg; a
    // missing or unreadable picture, or an ID that is no plain file name,
    // leaves the picture shown before.
    void showPartPicture(const QString &partId);

Q_SIGNALS:
    // A table was written and loaded as the current table.
    void tableLoaded();
    // "Open table" of the window: the main window's command.
    void openTableRequested();

protected:
    // The count text again in the language now loaded.
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void syncScrolling();
    void showCount();
    void showPrices(bool prices);
    void createTable(BrickLinkTableTarget target);

    AppState &m_state;
    Dialogs *m_dialogs = nullptr;
    std::unique_ptr<Ui::TForm4> m_ui;
    BrickLinkPickBoard *m_board = nullptr;
    QTableView *m_amountGrid = nullptr;
    QTableView *m_costGrid = nullptr;
    QTableView *m_partsGrid = nullptr;
    QTableView *m_colorGrid = nullptr;
    QTableView *m_topCheck = nullptr;
    QTableView *m_leftCheck = nullptr;
};

} // namespace tegulor::ui
