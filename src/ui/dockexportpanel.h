#pragma once
// The wanted-list export panel (`DockExport`): the read-only copy of the
// parts with their price guide (`CopyGrid` under `CopyLbl`) beside the
// editable wanted-list columns (`ExportGrid` under `ExportLbl`), the part
// picture (`ExportImg`), "Create Wanted List" (`ExportBtn`) and "Open list
// after creation" (`CBOpenWanted`). The grids share their rows and scroll
// together.
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tegulor {
struct AppState;
class WantedListTable;
} // namespace tegulor

namespace tegulor::ui {

class DockExportPanel : public QWidget {
    Q_OBJECT
public:
    DockExportPanel(AppState &state, QWidget *home);

    WantedListTable &table() { return *m_table; }
    bool openAfterCreation() const;

    // ExportGridSelectCell: the picture of the row's part in ExportImg.
    void ExportGridSelectCell(int row);

Q_SIGNALS:
    // ExportBtn: write the list.
    void exportRequested();

private:
    AppState &m_state;
    WantedListTable *m_table = nullptr;
    QTableView *m_copyGrid = nullptr;
    QTableView *m_exportGrid = nullptr;
    QLabel *m_image = nullptr;
    QCheckBox *m_open = nullptr;
};

} // namespace tegulor::ui
