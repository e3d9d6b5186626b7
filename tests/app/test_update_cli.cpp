// tegulor-cli update and bricklink update against the local HTTPS server,
// read back with sha256sum, python's zipfile and the settings file.
#include "app/inifile.h"
#include "core/appfolders.h"
#include "support/clirun.h"
#include "support/testhome.h"
#include "test_update_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// One server serves every test of the suite: it is created before the first test and deleted after
// the last. Each test gets its own ScopedHome.
class UpdateCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new TlsServer; }
    static void TearDownTestSuite() { delete server; }
    // If the server failed to start, every test stops here instead of timing out on requests.
    void SetUp() override { ASSERT_TRUE(server->ready()); }
    // Adds the page address and the test CA file, so the command trusts the local server's
    // certificate.
    QStringList with(QStringList arguments, const QString &page) const
    {
        return arguments << QStringLiteral("--url") << server->url(page) << QStringLiteral("--ca") << server->caFile();
    }
    static TlsServer *server;
    ScopedHome home;
};
TlsServer *UpdateCli::server = nullptr;

TEST_F(UpdateCli, CheckPrintsTheFourValuesAndTheVerdict)
{
    const QByteArray data = "installer";
    ASSERT_TRUE(server->put(QStringLiteral("prog.txt"), UpdatePage(QStringLiteral("7.10.0.0"), QStringLiteral("setup.run"), data)));
    ASSERT_TRUE(server->put(QStringLiteral("old.txt"), UpdatePage(QStringLiteral("7.2.0.241"), QStringLiteral("setup.run"), data)));
    CliRun run = RunCli(with({QStringLiteral("update"), QStringLiteral("check")}, QStringLiteral("prog.txt")), home.path());
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Information: Test update\nFile: setup.run\nInstalled version: 7.2.0.241\n"
                                                "Version on the web: 7.10.0.0\nupdate available: 7.10.0.0\n")))
        << run.out.toStdString();
    // This page names the installed version itself, so the verdict is "up to date".
    run = RunCli(with({QStringLiteral("update"), QStringLiteral("check")}, QStringLiteral("old.txt")), home.path());
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("up to date\n"))) << run.out.toStdString();

    // Without the test CA the certificate is not trusted.
    run = RunCli({QStringLiteral("update"), QStringLiteral("check"), QStringLiteral("--url"), server->url(QStringLiteral("prog.txt"))},
                 home.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("certificate"))) << run.err.toStdString();
    // The certificate failure is reported on exactly one line of standard error.
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();

    // No server named anywhere: nothing is sent, and the command says why.
    run = RunCli({QStringLiteral("update"), QStringLiteral("check")}, home.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no update server"))) << run.err.toStdString();
    // A timeout of 0 ends with code 2, unlike the code 1 of the failed checks above.
    run = RunCli({QStringLiteral("update"), QStringLiteral("check"), QStringLiteral("--timeout"), QStringLiteral("0")}, home.path());
    EXPECT_EQ(run.code, 2);
}

TEST_F(UpdateCli, ASilentServerEndsTheCheckWithinTheTimeout)
{
    TlsServer silent(QStringLiteral("silent"));
    ASSERT_TRUE(silent.ready());
    QElapsedTimer timer;
    timer.start();
    const CliRun run = RunCli({QStringLiteral("update"), QStringLiteral("check"), QStringLiteral("--url"),
                               silent.url(QStringLiteral("prog.txt")), QStringLiteral("--ca"), silent.caFile(),
                               QStringLiteral("--timeout"), QStringLiteral("2")},
                              home.path());
    // With a 2 s timeout, the run must end well within 5000 ms and report that no answer came.
    EXPECT_EQ(run.code, 1);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no answer"))) << run.err.toStdString();
}

TEST_F(UpdateCli, InstallRunsOnlyAMatchingInstallerAfterAYes)
{
    // The test installer appends a line to a file, so every start is counted.
    const QString marker = home.file(QStringLiteral("installer-ran.txt"));
    // Each start of the installer appends one "ran" line, so a single line proves exactly one
    // start.
    const QByteArray installer = "#!/bin/sh\necho ran >> '" + marker.toUtf8() + "'\n";
    ASSERT_TRUE(server->put(QStringLiteral("setup.run"), installer));
    ASSERT_TRUE(server->put(QStringLiteral("good.txt"), UpdatePage(QStringLiteral("7.10.0.0"), QStringLiteral("setup.run"), installer)));
    ASSERT_TRUE(server->put(QStringLiteral("wrong.txt"), UpdatePage(QStringLiteral("7.10.0.0"), QStringLiteral("setup.run"), installer,
                                                                   {}, Sha256Hex("not the installer"))));
    const QStringList install{QStringLiteral("update"), QStringLiteral("install")};

    // The page's checksum does not match the download. The command fails, even with --yes, without
    // asking to start anything.
    CliRun run = RunCli(with(install + QStringList{QStringLiteral("--yes")}, QStringLiteral("wrong.txt")), home.path(), {});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("SHA-256"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("Start the installer"))) << "asked about a file that does not match";

    // The third argument "n\n" answers the question with no: the exit code is 0 and nothing is
    // started.
    run = RunCli(with(install, QStringLiteral("good.txt")), home.path(), "n\n");
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Start the installer now?"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(Sha256Hex(installer))));
    EXPECT_TRUE(run.out.contains(QStringLiteral("installer not started")));

    // Waits 500 ms so that an installer started by mistake would have had time to write the
    // marker.
    QThread::msleep(500);
    EXPECT_FALSE(QFile::exists(marker));

    run = RunCli(with(install + QStringList{QStringLiteral("--yes")}, QStringLiteral("good.txt")), home.path(), {});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("installer started")));
    // The command returns before the installer has surely run, so the marker is polled for up to
    // 50 × 100 ms.
    for (int i = 0; i < 50 && !QFile::exists(marker); ++i)
        QThread::msleep(100);
    // Exactly one line: the run answered with "n" started nothing.
    EXPECT_EQ(ReadAll(marker), QByteArray("ran\n"));

    // download puts the checked file into DIR and runs nothing.
    const QString out = home.file(QStringLiteral("downloads"));
    run = RunCli(with({QStringLiteral("update"), QStringLiteral("download"), QStringLiteral("--out"), out}, QStringLiteral("good.txt")),
                 home.path());
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(ReadAll(out + QStringLiteral("/setup.run")), installer);
    QThread::msleep(300);
    // After download the marker still holds one line, so download ran nothing.
    EXPECT_EQ(ReadAll(marker), QByteArray("ran\n"));
}

TEST_F(UpdateCli, BricklinkUpdateInstallsAGoodArchiveAndRefusesABadOne)
{
    // The home's catalogue: the shipped files, installed by a first command.
    ASSERT_EQ(RunCli({QStringLiteral("bricklink"), QStringLiteral("update"), QStringLiteral("--help")}, home.path()).code, 0);
    // The exit code of this command is not checked; only the catalogue file that exists afterwards
    // is asserted.
    RunCli({QStringLiteral("table"), QStringLiteral("info"), QStringLiteral(TEGULOR_SOURCE_DIR "/data/tables/LEGO plates.xml")}, home.path());
    const AppFolders folders = AppFolders::resolve();
    ASSERT_TRUE(QFile::exists(folders.CatalogueFolder + QStringLiteral("/Bricklink_Parts.xml")));

    QTemporaryDir work;
    // The list holds pairs of entry name and new-file path, so eight strings are four files.
    const QStringList good = NewCatalogueFiles(work.path());
    ASSERT_EQ(good.size(), 8);
    const QStringList bricklinkUpdate{QStringLiteral("bricklink"), QStringLiteral("update")};

    // Adds an entry named ../evil.xml holding the data of the first new file, good.at(1).
    const QByteArray evil = MakeZip(good + QStringList{QStringLiteral("../evil.xml"), good.at(1)}, work.filePath(QStringLiteral("evil.zip")));
    ASSERT_FALSE(evil.isEmpty());
    ASSERT_TRUE(server->put(QStringLiteral("evil.zip"), evil));
    ASSERT_TRUE(server->put(QStringLiteral("evil.txt"), UpdatePage(QStringLiteral("1.7.12.1"), QStringLiteral("db.zip"), evil,
                                                                  QStringLiteral("evil.zip"))));
    const auto before = SnapshotFiles(home.path() + QStringLiteral("/"));
    CliRun run = RunCli(with(bricklinkUpdate, QStringLiteral("evil.txt")), home.path());
    EXPECT_EQ(run.code, 1);
    // The refusal names the bad entry.
    EXPECT_TRUE(run.err.contains(QStringLiteral("../evil.xml"))) << run.err.toStdString();
    EXPECT_EQ(SnapshotFiles(home.path() + QStringLiteral("/")), before);
    // A file escaping the catalogue would land in the home's parent folder; it must not appear
    // there.
    EXPECT_FALSE(QFile::exists(QFileInfo(home.path()).absolutePath() + QStringLiteral("/evil.xml")));

    const QByteArray zip = MakeZip(good, work.filePath(QStringLiteral("db.zip")));
    ASSERT_TRUE(server->put(QStringLiteral("db.zip"), zip));
    ASSERT_TRUE(server->put(QStringLiteral("db.txt"), UpdatePage(QStringLiteral("1.7.12.1"), QStringLiteral("db.zip"), zip)));
    run = RunCli(with(bricklinkUpdate + QStringList{QStringLiteral("--check")}, QStringLiteral("db.txt")), home.path());
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Installed version: 1.6.11.24\nVersion on the web: 1.7.12.1\nupdate available: 1.7.12.1")))
        << run.out.toStdString();
    EXPECT_EQ(SnapshotFiles(home.path() + QStringLiteral("/")), before);

    run = RunCli(with(bricklinkUpdate, QStringLiteral("db.txt")), home.path());
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Walks the pairs: the file installed under each name good[i] must equal the new copy at
    // good[i + 1].
    for (int i = 0; i < good.size(); i += 2)
        EXPECT_EQ(ReadAll(folders.CatalogueFolder + QLatin1Char('/') + good[i]), ReadAll(good[i + 1])) << good[i].toStdString();
    IniFile ini;
    ASSERT_TRUE(ini.load(folders.settingsFile()));
    EXPECT_EQ(ini.value(QStringLiteral("Settings"), QStringLiteral("Catalogue"), {}), QStringLiteral("1.7.12.1"));
    // The new version is stored in the settings file under Settings, as a line ending in CR LF.
    EXPECT_TRUE(ReadAll(folders.settingsFile()).contains("Catalogue=1.7.12.1\r\n"));
    // No archive and no private folder left in the temporary folder.
    EXPECT_TRUE(QDir(folders.TempFolder).entryList({QStringLiteral("tegulor-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());

    // The recorded version now equals the page's version, so a second run reports "up to date".
    run = RunCli(with(bricklinkUpdate, QStringLiteral("db.txt")), home.path());
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("up to date\n"))) << run.out.toStdString();
}

} // namespace
