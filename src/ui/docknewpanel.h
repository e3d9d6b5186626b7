#pragma once
// The new table builder's panel (DockNew, panel 8 of the tool window): a
// grid of colours against brick sizes with a cost in every cell, saved as a
// new LEGO or bead table. The grid's rules and the table it writes are the
// widget-free NewTableGrid's; the current table is never changed here.
#include "library/newtablegrid.h"

#include <QWidget>

class QLabel;
class QRadioButton;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class DockNewPanel : public QWidget {
    Q_OBJECT
public:
    DockNewPanel(AppState &state, Dialogs &dialogs, QWidget *parent = nullptr);

    const NewTableGrid &grid() const { return m_grid; }
    // The initial grid in the active language (done once, when first shown).
    void prepare();

public Q_SLOTS:
    void SetNewTabelSize();
    void SaveTheNewTable();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable();
    void NewGridSelectCell(int row, int column);
    void RGBSpinChange(int value);
    void cellEdited(int row, int column);
    void updateBeadChoice();

    AppState &m_state;
    Dialogs &m_dialogs;
    NewTableGrid m_grid;
    bool m_prepared = false;
    bool m_filling = false;
    int m_spinColumn = -1;
    int m_spinRow = -1;
    QTableWidget *m_table = nullptr;
    QSpinBox *m_leftRight = nullptr;
    QSpinBox *m_upDown = nullptr;
    QLabel *m_summary = nullptr;
    QSpinBox *m_rgbSpin = nullptr;
    QRadioButton *m_lego = nullptr;
    QRadioButton *m_beads = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace tegulor::ui
