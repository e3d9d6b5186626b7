/*
 * Builds the database-update panel as a four-row grid: the installed version, the web version with
 * its caption, a status line, and the check and update buttons. The web labels and the status line
 * start hidden, and Update database starts disabled; code outside the panel drives them through
 * the public members. showInstalledVersion rewrites only the first line.
 */
#include "ui/webupdatepanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tegulor::ui {

DatabaseUpdatePanel::DatabaseUpdatePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DatabaseUpdatePanel"));
    // Each label's objectName equals its member name, so findChild can reach it by that name.
    auto make = [this](const char *name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    curcatLbl = make("curcatLbl", QString());
    Label27 = make("Label27", QStringLiteral("Database on web:"));
    webcatLbl = make("webcatLbl", QString());
    Label28 = make("Label28", QStringLiteral("Checking the web for a new version…"));
    Label28->setWordWrap(true);
    CheckUpdateBtn = new QPushButton(QStringLiteral("Check for update"), this);
    CheckUpdateBtn->setObjectName(QStringLiteral("CheckUpdateBtn"));
    UpdateDatabaseBtn = new QPushButton(QStringLiteral("Update database"), this);
    UpdateDatabaseBtn->setObjectName(QStringLiteral("UpdateDatabaseBtn"));
    UpdateDatabaseBtn->setEnabled(false);
    // QGridLayout gives these hidden labels no space until a check shows them.
    for (QWidget *w : {static_cast<QWidget *>(Label27), static_cast<QWidget *>(Label28), static_cast<QWidget *>(webcatLbl)})
        w->setVisible(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(curcatLbl, 0, 0, 1, 2);
    grid->addWidget(Label27, 1, 0);
    grid->addWidget(webcatLbl, 1, 1);
    grid->addWidget(Label28, 2, 0, 1, 2);
    grid->addWidget(CheckUpdateBtn, 3, 0);
    grid->addWidget(UpdateDatabaseBtn, 3, 1);
}

void DatabaseUpdatePanel::showInstalledVersion(const QString &version)
{
    curcatLbl->setText(QStringLiteral("Current database: ") + version);
}

} // namespace tegulor::ui
