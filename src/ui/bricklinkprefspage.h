#pragma once
// The "BrickLink" page of the preferences: what the program knows of the
// installed BrickLink data (database version, catalogue folder, the records
// of each of the four data files) and a line saying which settings the page
// will hold once the BrickLink window is built. Refreshed every time the
// page is shown, in the language loaded then.
#include <QWidget>

class QLabel;

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class BricklinkPrefsPage : public QWidget {
    Q_OBJECT
public:
    BricklinkPrefsPage(AppState &state, QWidget *parent);

    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppState &m_state;
    QLabel *m_version = nullptr;
    QLabel *m_folder = nullptr;
    QLabel *m_counts = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace tegulor::ui
