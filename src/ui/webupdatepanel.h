#pragma once
// The database part of the BrickLink panel's "Bricks" page: "Check for
// update" (CheckUpdateBtn), "Update database" (UpdateDatabaseBtn), the two
// status labels (Label27 "Database on web:", Label28), the version on the
// web (webcatLbl) and the installed one (curcatLbl "Current database: ").
// WebUpdate drives it; the BrickLink panel hosts it.
#include <QWidget>

class QLabel;
class QPushButton;

namespace tegulor::ui {

class DatabaseUpdatePanel : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseUpdatePanel(QWidget *parent = nullptr);

    QPushButton *CheckUpdateBtn = nullptr;
    QPushButton *UpdateDatabaseBtn = nullptr;
    QLabel *Label27 = nullptr;
    QLabel *Label28 = nullptr;
    QLabel *webcatLbl = nullptr;
    QLabel *curcatLbl = nullptr;

    void showInstalledVersion(const QString &version);
};

} // namespace tegulor::ui
