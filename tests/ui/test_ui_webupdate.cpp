// The update checks of the desktop program, offscreen, against the local
// HTTPS server: start-up check, web-update window, installer gate and the
// BrickLink database buttons.
#include "uitestsupport.h"

#include "app/updateinstaller.h"
#include "core/appfolders.h"
#include "test_update_support.h"
#include "ui/webupdate.h"
#include "ui/webupdatewindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Looks for the update window among the top-level widgets by its object name and returns the first
// match. Null means that no window was opened or that it has closed, which the tests check for.
QWidget *webUpdateWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("WebUpdateForm"))
            return w;
    }
    return nullptr;
}

// One TlsServer is shared by the whole suite: it is created before the first test and deleted
// after the last. Each test gets a fresh ProgramFixture. Pages put on the server remain for later
// tests, so each test puts the pages it reads.
class UiWebUpdate : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new TlsServer; }
    static void TearDownTestSuite() { delete server; }
    // A server that failed to start stops each test here instead of letting it run into a timeout.
    void SetUp() override { ASSERT_TRUE(server->ready()); }

    // The catalogue page is always db.txt, the timeout is 3, and the CA file is the server's own.
    // An empty programPage leaves ProgramPage blank, which the manual-check test uses for its "no
    // server set" case. The plain "\n" endings become CRLF in WriteSettingsFile.
    void writeSettings(bool atStart, const QString &programPage = QStringLiteral("prog.txt"))
    {
        WriteSettingsFile(QStringLiteral("[Settings]\nUpdateAtStart=%1\nAdminMode=1\n[Update]\nProgramPage=%2\n"
                                         "CataloguePage=%3\nTimeout=3\nCaFile=%4\n")
                              .arg(atStart ? 1 : 0)
                              .arg(programPage.isEmpty() ? QString() : server->url(programPage),
                                   server->url(QStringLiteral("db.txt")), server->caFile()));
    }
    // Puts the installer and a page that offers it as the given version. The tests use the empty
    // default checksum as the matching case and a hash of other bytes as the mismatch.
    void putProgram(const QString &version, const QByteArray &sha256 = {})
    {
        ASSERT_TRUE(server->put(QStringLiteral("setup.run"), installer));
        ASSERT_TRUE(server->put(QStringLiteral("prog.txt"),
                                UpdatePage(version, QStringLiteral("setup.run"), installer, {}, sha256)));
    }
    ui::WebUpdate &updates() { return f.window().webUpdate(); }
    // Returns false if the update check is still busy after ms milliseconds, so callers wrap it in
    // ASSERT_TRUE.
    bool settle(int ms = 15000)
    {
        return WaitFor([this] { return !updates().busy(); }, ms);
    }

    static TlsServer *server;
    const QByteArray installer = "#!/bin/sh\nexit 0\n";
    ProgramFixture f;
};
TlsServer *UiWebUpdate::server = nullptr;

TEST_F(UiWebUpdate, StartWithoutTheCheckSendsNothing)
{
    putProgram(QStringLiteral("7.10.0.0"));
    writeSettings(false);
    const int before = int(server->requests().size());
    f.start();
    // The predicate never holds, so this simply runs the event loop for 1.5 s and its result is
    // ignored.
    WaitFor([] { return false; }, 1500); // past the start-up timer's tick
    EXPECT_EQ(int(server->requests().size()), before);
    EXPECT_EQ(webUpdateWindow(), nullptr);
    // No connection check was made, so no connection is known.
    EXPECT_FALSE(updates().InternetAvailable());
}

TEST_F(UiWebUpdate, AnAutomaticCheckWithoutNewerVersionLeavesNoWindow)
{
    putProgram(QStringLiteral("7.2.0.241"));
    writeSettings(true);
    const int before = int(server->requests().size());
    f.start();
    // The connection check, then the page.
    ASSERT_TRUE(WaitFor([&] { return int(server->requests().size()) >= before + 2; }, 15000));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(updates().InternetAvailable());
    EXPECT_EQ(webUpdateWindow(), nullptr);
}

TEST_F(UiWebUpdate, AnAutomaticCheckFindingANewerVersionShowsTheWindow)
{
    putProgram(QStringLiteral("7.10.0.0"));
    writeSettings(true);
    f.start();
    ASSERT_TRUE(WaitFor([] { return webUpdateWindow() != nullptr; }, 15000));
    ASSERT_TRUE(settle());
    QWidget *w = webUpdateWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Tegulor web-update "));
    EXPECT_EQ(w->size(), QSize(520, 250));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->findChild<QPushButton *>(QStringLiteral("DownloadBtn"))->isEnabled());
    const AppState &s = f.state();
    // Texts 151 and 144 of the language table.
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("StatusLbl1"))->text(), s.texts.it(151));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("StatusLbl2"))->text(), s.texts.it(144));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("InfoLbl"))->text(), QStringLiteral("Test update"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("FileLbl"))->text(), QStringLiteral("setup.run"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("InstalledLbl"))->text(), QStringLiteral("7.2.0.241"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("WebLbl"))->text(), QStringLiteral("7.10.0.0"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Caption140"))->text(), s.texts.it(140) + QLatin1Char(':'));

    // A second "Check for update" keeps the one window.
    f.window().ShowWebUpdate();
    ASSERT_TRUE(settle());
    // Exactly one window with this name must exist, so the second check reuses the open window.
    int windows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        windows += top->objectName() == QLatin1String("WebUpdateForm") ? 1 : 0;
    EXPECT_EQ(windows, 1);
    // Closing the main window closes it.
    f.window().FormClose();
    // Uses the default 5 s wait, because the window may close only once the event loop runs.
    EXPECT_TRUE(WaitFor([] { return webUpdateWindow() == nullptr; }));
}

TEST_F(UiWebUpdate, AManualCheckSaysWhyNothingIsOffered)
{
    struct Case {
        const char *what;
        QString page;
        int first;
        const char *second;
    };
    // The page has a version and a checksum but no file entry, which gives the "'file' is missing"
    // text.
    ASSERT_TRUE(server->put(QStringLiteral("bad.txt"), "version=7.10\nsha256=00\n"));
    // first is the language text id expected in StatusLbl1. second is a substring of StatusLbl2,
    // and an empty substring matches any text.
    const Case cases[] = {
        {"no server set", QString(), 562, ""},
        {"not found", QStringLiteral("status/404"), 561, "HTTP 404"},
        {"bad page", QStringLiteral("bad.txt"), 560, "'file' is missing"},
    };
    writeSettings(false, cases[0].page);
    f.start();
    for (const Case &c : cases) {
        // The settings are rewritten before each check, so the test relies on ShowWebUpdate
        // reading the page address again.
        writeSettings(false, c.page);
        f.window().ShowWebUpdate();
        ASSERT_TRUE(settle()) << c.what;
        QWidget *w = webUpdateWindow();
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("StatusLbl1"))->text(), f.state().texts.it(c.first)) << c.what;
        EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("StatusLbl2"))->text().contains(QLatin1String(c.second))) << c.what;
        EXPECT_FALSE(w->findChild<QPushButton *>(QStringLiteral("DownloadBtn"))->isEnabled()) << c.what;
    }
}

TEST_F(UiWebUpdate, TheInstallerStartsOnlyWithAMatchingChecksumAndAYes)
{
    struct Case {
        const char *what;
        bool rightChecksum;
        bool answer;
        int questions;
        int starts;
        int status;
    };
    // A wrong checksum stops the download before any question (status 564). With a matching
    // checksum, one question is asked, and only Yes starts the installer (status 152 either way).
    const Case cases[] = {
        {"wrong checksum", false, true, 0, 0, 564},
        {"No", true, false, 1, 0, 152},
        {"Yes", true, true, 1, 1, 152},
    };
    putProgram(QStringLiteral("7.10.0.0"));
    writeSettings(false);
    f.start();
    // Records launches instead of running the installer. It lives on the stack, so it is detached
    // at the end, before it goes out of scope.
    RecordingLauncher launcher;
    updates().setLauncher(&launcher);
    for (const Case &c : cases) {
        putProgram(QStringLiteral("7.10.0.0"), c.rightChecksum ? QByteArray() : Sha256Hex("another file"));
        launcher.started.clear();
        f.dialogs().questions.clear();
        // Exactly one yes/no answer is queued, for the install question.
        f.dialogs().yesNoAnswers = {c.answer};
        f.window().ShowWebUpdate();
        ASSERT_TRUE(settle()) << c.what;
        QWidget *w = webUpdateWindow();
        ASSERT_NE(w, nullptr);
        auto *button = w->findChild<QPushButton *>(QStringLiteral("DownloadBtn"));
        ASSERT_TRUE(button->isEnabled()) << c.what;
        button->click();
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(f.dialogs().questions.size(), c.questions) << c.what;
        EXPECT_EQ(launcher.started.size(), c.starts) << c.what;
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("StatusLbl1"))->text(), f.state().texts.it(c.status)) << c.what;
        // The gauge returns to 0 after each case.
        EXPECT_EQ(w->findChild<QProgressBar *>(QStringLiteral("Gauge"))->value(), 0) << c.what;
    }
    // Nothing of the refused or declined downloads is left.
    QStringList left = QDir(f.state().folders.TempFolder).entryList({QStringLiteral("tegulor-update-*")}, QDir::Dirs);
    // Only the Yes case leaves a folder behind.
    EXPECT_EQ(left.size(), 1); // the started installer's folder
    updates().setLauncher(nullptr);
}

// A first archive without the price file must fail and leave the catalogue folder untouched. The
// full archive must then install, reload the grids and record the new version.
TEST_F(UiWebUpdate, TheDatabaseButtonsInstallAGoodArchiveAndRecoverFromABadOne)
{
    QTemporaryDir work;
    // The list holds pairs: even entries are names in the catalogue folder and odd entries are the
    // matching source files, as the loop further down reads them. 8 means four files.
    const QStringList good = NewCatalogueFiles(work.path());
    ASSERT_EQ(good.size(), 8);
    // The first six entries are three pairs, so the fourth file, the price file, is left out.
    const QByteArray bad = MakeZip(good.mid(0, 6), work.filePath(QStringLiteral("bad.zip"))); // no price file
    ASSERT_TRUE(server->put(QStringLiteral("db.zip"), bad));
    ASSERT_TRUE(server->put(QStringLiteral("db.txt"), UpdatePage(QStringLiteral("1.7.12.1"), QStringLiteral("db.zip"), bad)));
    writeSettings(false);
    f.start();
    AppState &s = f.state();
    auto *check = f.find<QPushButton>(QStringLiteral("CheckUpdateBtn"));
    auto *update = f.find<QPushButton>(QStringLiteral("UpdateDatabaseBtn"));
    auto *label27 = f.find<QLabel>(QStringLiteral("Label27"));
    ASSERT_TRUE(check && update && label27);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("curcatLbl"))->text(), QStringLiteral("Current database: 1.6.11.24"));
    // The update button stays disabled until a check has found a web version.
    EXPECT_FALSE(update->isEnabled());

    check->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(label27->text(), s.texts.it(301));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("Label28"))->text(), s.texts.it(144));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("webcatLbl"))->text(), QStringLiteral("1.7.12.1"));
    ASSERT_TRUE(update->isEnabled());

    // Taken before the failing install, so that it can be compared with the folder afterwards.
    const auto before = SnapshotFiles(s.folders.CatalogueFolder);
    update->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(label27->text(), s.texts.it(566));
    EXPECT_TRUE(f.find<QLabel>(QStringLiteral("Label28"))->text().contains(QStringLiteral("Bricklink_Prices.xml")));
    EXPECT_EQ(SnapshotFiles(s.folders.CatalogueFolder), before);
    EXPECT_EQ(s.options.DatabaseVersion, QStringLiteral("1.6.11.24"));
    // After the failure, both buttons are enabled again so the user can retry.
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(update->isEnabled());

    const QByteArray zip = MakeZip(good, work.filePath(QStringLiteral("good.zip")));
    ASSERT_TRUE(server->put(QStringLiteral("db.zip"), zip));
    ASSERT_TRUE(server->put(QStringLiteral("db.txt"), UpdatePage(QStringLiteral("1.7.12.1"), QStringLiteral("db.zip"), zip)));
    check->click();
    ASSERT_TRUE(settle());
    update->click();
    ASSERT_TRUE(settle());
    // Steps over the pairs: each installed file must equal its source.
    for (int i = 0; i < good.size(); i += 2)
        EXPECT_EQ(ReadAll(s.folders.CatalogueFolder + QLatin1Char('/') + good[i]), ReadAll(good[i + 1]));
    EXPECT_EQ(s.options.DatabaseVersion, QStringLiteral("1.7.12.1"));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("curcatLbl"))->text(), QStringLiteral("Current database: 1.7.12.1"));
    // The grids show the new data (the buttons stand on the "Bricks" page).
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("BricksPage"))->isAncestorOf(check));
    // PartsGrid rows must equal the parts count, and AmountGrid columns in TForm4 must equal the
    // catalogue size, so both views show the new data.
    EXPECT_EQ(f.find<QTableView>(QStringLiteral("PartsGrid"))->model()->rowCount(), int(s.bricklink.parts.size()));
    EXPECT_EQ(f.window().secondaryWindow(QStringLiteral("TForm4"))
                  ->findChild<QTableView *>(QStringLiteral("AmountGrid"))
                  ->model()
                  ->columnCount(),
              int(s.bricklink.catalogue.size()));
    // After a successful install, both buttons stay disabled and message 300 has been shown.
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(update->isEnabled());
    EXPECT_TRUE(f.dialogs().texts().contains(s.texts.it(300)));
    // A click on a disabled button does nothing, so no check starts.
    check->click(); // stays off until the program starts again
    EXPECT_FALSE(updates().busy());

    // Read before stop(), which writes the settings as at exit, including the Catalogue key that
    // is checked below.
    const QString settings = SettingsFilePath();
    f.stop();
    EXPECT_TRUE(ReadAll(settings).contains("Catalogue=1.7.12.1\r\n"));
}

} // namespace
