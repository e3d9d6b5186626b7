// The update client against a local HTTPS server: trust, redirects, limits,
// time-outs, streamed and checked downloads, and the installer's gate.
#include "app/updateclient.h"
#include "app/updateinstaller.h"
#include "core/interfacetexts.h"
#include "core/recordingdialogs.h"
#include "support/clirun.h"
#include "test_update_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::RecordingLauncher;
using tegulor::test::Sha256Hex;
using tegulor::test::TlsServer;
using tegulor::test::UpdatePage;

namespace {

// What one transfer ended with.
struct Outcome {
    // Set by pageFetched or downloadFinished; a failure or the test's 60 s guard leaves it false.
    bool ok = false;
    // Set only by pageUnusable, the signal for a page that was read but could not be used.
    bool unusable = false;
    UpdateInfo info;
    // The downloaded file's path from downloadFinished; empty for a page fetch.
    QString path;
    // Filled by pageUnusable or failed; it stays empty when the guard timer ended the wait, so
    // checks on its text fail rather than hang.
    QString reason;
    // Measured around start() and the loop, so the time-out tests can tell the client's own limits
    // from the 60 s guard.
    qint64 elapsedMs = 0;
};

// start() runs after the handlers are connected, so a signal sent during start() itself is still
// caught. Whichever of the four signals comes first quits the loop.
Outcome run(UpdateClient &client, const std::function<void()> &start)
{
    Outcome out;
    QEventLoop loop;
    QObject::connect(&client, &UpdateClient::pageFetched, &loop, [&](const UpdateInfo &info) {
        out.ok = true;
        out.info = info;
        loop.quit();
    });
    QObject::connect(&client, &UpdateClient::downloadFinished, &loop, [&](const QString &path) {
        out.ok = true;
        out.path = path;
        loop.quit();
    });
    QObject::connect(&client, &UpdateClient::pageUnusable, &loop, [&](const QString &why) {
        out.unusable = true;
        out.reason = why;
        loop.quit();
    });
    QObject::connect(&client, &UpdateClient::failed, &loop, [&](const QString &why) {
        out.reason = why;
        loop.quit();
    });
    // Sixty seconds bounds a client that never signals, far above the 5 s the time-out tests
    // allow.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit); // the test's own bound
    QElapsedTimer timer;
    timer.start();
    start();
    loop.exec();
    out.elapsedMs = timer.elapsed();
    // Drops this run's handlers, which hold out and loop by reference, before both go out of
    // scope, so a later run on the same client only fills its own Outcome.
    QObject::disconnect(&client, nullptr, &loop, nullptr);
    return out;
}

Outcome fetch(UpdateClient &client, const QString &url)
{
    return run(client, [&] { client.fetchPage(QUrl(url)); });
}

class UpdateClientTest : public ::testing::Test {
protected:
    // One server for the whole suite, because starting it makes new certificates each time.
    static void SetUpTestSuite() { server = new TlsServer; }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override
    {
        ASSERT_TRUE(server->ready());
        QString reason;
        ASSERT_TRUE(client.setCaFile(server->caFile(), &reason)) << reason.toStdString();
        // Two seconds, the value the hang tests rely on when they expect an end well under 5000
        // ms.
        client.setTimeout(2);
    }
    static TlsServer *server;
    UpdateClient client;
    // A fresh temporary folder for each test; several checks need it to hold nothing after a
    // failed download.
    QTemporaryDir temp;
};
TlsServer *UpdateClientTest::server = nullptr;

TEST_F(UpdateClientTest, ReadsThePageOverVerifiedHttpsAndFollowsHttpsRedirects)
{
    const QByteArray installer = "#!/bin/sh\necho installed\n";
    // The page's url is the relative "setup.run", so the check below shows it was resolved against
    // the page's address.
    ASSERT_TRUE(server->put(QStringLiteral("prog.txt"), UpdatePage(QStringLiteral("7.10.0.0"), QStringLiteral("setup.run"), installer)));
    Outcome out = fetch(client, server->url(QStringLiteral("prog.txt")));
    ASSERT_TRUE(out.ok) << out.reason.toStdString();
    EXPECT_EQ(out.info.version, QStringLiteral("7.10.0.0"));
    EXPECT_EQ(out.info.url.toString(), server->url(QStringLiteral("setup.run")));

    // Up to five redirects are followed; the address of the page is then the last one.
    for (int n = 1; n <= 5; ++n) {
        out = fetch(client, server->url(QStringLiteral("redirect/%1/prog.txt").arg(n)));
        ASSERT_TRUE(out.ok) << n << ": " << out.reason.toStdString();
        // If the relative address were resolved against the first URL, it would end in
        // redirect/n/setup.run; the expected server-root address shows the final address after the
        // redirects is used.
        EXPECT_EQ(out.info.url.toString(), server->url(QStringLiteral("setup.run")));
    }
    // Six redirects is one more than the number followed, so the fetch fails with some reason.
    out = fetch(client, server->url(QStringLiteral("redirect/6/prog.txt")));
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.reason.isEmpty());
}

// One fetch that must fail: what labels the case in messages, and because is text the reason must
// contain.
struct RefusedFetch {
    const char *what;
    QString url; // relative to the server, or absolute
    const char *because;
};

TEST_F(UpdateClientTest, RefusesUntrustedPlainOrBrokenAnswers)
{
    // 70 KB of data, above the 64 KB page limit that the reason names.
    ASSERT_TRUE(server->put(QStringLiteral("big.txt"), QByteArray(70 * 1024, '#')));
    // A relative "../x" file name with url, size and sha256 missing, so it reaches the client but
    // is reported as not usable.
    ASSERT_TRUE(server->put(QStringLiteral("bad.txt"), "version=7.10\nfile=../x\n"));
    const RefusedFetch cases[] = {
        {"http address", QStringLiteral("http://127.0.0.1:%1/prog.txt").arg(server->port()), "only https"},
        {"redirect to http", server->url(QStringLiteral("redirect-http/prog.txt")), "not https"},
        {"not found", server->url(QStringLiteral("status/404")), "HTTP 404"},
        {"server error", server->url(QStringLiteral("status/500")), "HTTP 500"},
        {"page too large", server->url(QStringLiteral("big.txt")), "64 KB"},
        {"bad page", server->url(QStringLiteral("bad.txt")), "not usable"},
    };
    for (const RefusedFetch &c : cases) {
        const Outcome out = fetch(client, c.url);
        EXPECT_FALSE(out.ok) << c.what;
        EXPECT_TRUE(out.reason.contains(QLatin1String(c.because))) << c.what << ": " << out.reason.toStdString();
    }

    // The system's trust store alone does not know the test CA.
    UpdateClient plain;
    // The client is never given the CA file, so the handshake fails before bad.txt is read at all.
    Outcome out = fetch(plain, server->url(QStringLiteral("bad.txt")));
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.reason.contains(QLatin1String("certificate"))) << out.reason.toStdString();

    // A certificate from the trusted CA, but for another host.
    TlsServer wrongHost(QStringLiteral("files"), QStringLiteral("updates.example.test"));
    ASSERT_TRUE(wrongHost.ready());
    UpdateClient other;
    QString reason;
    // The CA is trusted here, so only the name in the certificate can cause the failure.
    ASSERT_TRUE(other.setCaFile(wrongHost.caFile(), &reason));
    out = fetch(other, wrongHost.url(QStringLiteral("bad.txt")));
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.reason.contains(QLatin1String("host name"))) << out.reason.toStdString();

    // No file has been written under this name in the empty temporary folder, so setCaFile must
    // return false.
    EXPECT_FALSE(other.setCaFile(temp.filePath(QStringLiteral("none.pem")), &reason));
}

TEST_F(UpdateClientTest, GivesUpOnServersThatHangOrDrip)
{
    // The "hang" path never answers, so only the 2 s time-out set in SetUp can end the fetch well
    // before the 60 s guard.
    Outcome out = fetch(client, server->url(QStringLiteral("hang")));
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.reason.contains(QLatin1String("no answer"))) << out.reason.toStdString();
    EXPECT_LT(out.elapsedMs, 5000);

    // A server started in "silent" mode; only the time is checked, since how it stays silent is up
    // to the script.
    TlsServer silent(QStringLiteral("silent"));
    ASSERT_TRUE(silent.ready());
    out = fetch(client, silent.url(QStringLiteral("prog.txt")));
    EXPECT_FALSE(out.ok);
    EXPECT_LT(out.elapsedMs, 5000);

    // One byte every 0.3 s never trips the idle time-out; the overall limit ends it.
    UpdateInfo drip;
    drip.file = QStringLiteral("drip.bin");
    drip.url = QUrl(server->url(QStringLiteral("drip/200")));
    // At one byte per 0.3 s, 200 bytes would take about 60 s, as long as the guard, so only the 2
    // s overall limit can end the run within 5000 ms.
    drip.size = 200;
    drip.sha256 = Sha256Hex(QByteArray(200, '#'));
    client.setDownloadLimit(2);
    out = run(client, [&] { client.download(drip, temp.path()); });
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.reason.contains(QLatin1String("longer than 2 s"))) << out.reason.toStdString();
    EXPECT_LT(out.elapsedMs, 5000);
    // The partial download is removed as well: no file or folder, hidden ones included, may stay
    // behind.
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(UpdateClientTest, DownloadsOnlyAFileOfTheAnnouncedSizeAndChecksum)
{
    // A little over 3 MiB with an uneven size, filled with a repeatable byte pattern so the data
    // is not one repeated byte.
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 7919) >> 3);
    ASSERT_TRUE(server->put(QStringLiteral("setup.run"), data));
    UpdateInfo info;
    info.file = QStringLiteral("setup.run");
    info.url = QUrl(server->url(QStringLiteral("setup.run")));
    info.size = data.size();
    info.sha256 = Sha256Hex(data);

    qint64 lastProgress = 0;
    // There is no context object, so this handler stays connected until the fixture's client goes
    // away at the end of the test.
    QObject::connect(&client, &UpdateClient::downloadProgress, [&](qint64 received, qint64) { lastProgress = received; });
    Outcome out = run(client, [&] { client.download(info, temp.path()); });
    ASSERT_TRUE(out.ok) << out.reason.toStdString();
    // The last progress report must count the whole body, not stop one chunk short.
    EXPECT_EQ(lastProgress, data.size());
    const QFileInfo file(out.path);
    EXPECT_EQ(file.fileName(), QStringLiteral("setup.run"));
    EXPECT_EQ(file.size(), data.size());
    // A private folder of its own under the temporary folder, no ".part" left.
    EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    const QFileDevice::Permissions folderMode = QFileInfo(file.absolutePath()).permissions();
    EXPECT_EQ(folderMode & 0x7000, 0x7000); // the owner reads, writes and enters
    EXPECT_EQ(folderMode & 0x0077, 0);      // nobody else does
    // Only the finished file is in that folder; no partial or hidden file is left beside it.
    EXPECT_EQ(QDir(file.absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("setup.run")});
    QProcess sha;
    sha.start(QStringLiteral("sha256sum"), {out.path});
    ASSERT_TRUE(sha.waitForFinished(10000));
    // sha256sum prints 64 lower-case hex digits first, the same form Sha256Hex gives.
    EXPECT_EQ(sha.readAllStandardOutput().left(64), info.sha256);
    // Removes the download's folder so the checks for an empty temporary folder below start from
    // nothing.
    QDir(file.absolutePath()).removeRecursively();

    struct Bad {
        const char *what;
        qint64 size;
        QByteArray sha256;
        const char *because;
    };
    const Bad bads[] = {
        {"wrong checksum", data.size(), Sha256Hex("something else"), "SHA-256"},
        {"body over the size", data.size() - 1000, info.sha256, "more than the announced"},
        {"body under the size", data.size() + 1000, info.sha256, "not the announced"},
    };
    for (const Bad &b : bads) {
        UpdateInfo bad = info;
        bad.size = b.size;
        bad.sha256 = b.sha256;
        out = run(client, [&] { client.download(bad, temp.path()); });
        EXPECT_FALSE(out.ok) << b.what;
        EXPECT_TRUE(out.reason.contains(QLatin1String(b.because))) << b.what << ": " << out.reason.toStdString();
        // checksumMismatch() is true only after the SHA-256 case; size errors leave it false.
        EXPECT_EQ(client.checksumMismatch(), QByteArray(b.what) == "wrong checksum") << b.what;
        EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) << b.what;
    }

    // A server that sends its file gzip-coded: the file is kept as sent,
    // never unpacked on the way (which would break the size and checksum,
    // and lets a small body inflate past any cap).
    const QString plain = QDir(temp.path()).filePath(QStringLiteral("packed"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 200000 equal bytes compress to a small file, which shows any unpacking on the way at
        // once.
        file.write(QByteArray(200000, 'z'));
    }
    // gzip replaces "packed" with "packed.gz", and -n leaves out the name and time, so the packed
    // bytes are the same on every run.
    ASSERT_EQ(tegulor::test::RunTool(QStringLiteral("gzip"), {QStringLiteral("-n"), plain}).code, 0);
    QFile gz(plain + QStringLiteral(".gz"));
    ASSERT_TRUE(gz.open(QIODevice::ReadOnly));
    const QByteArray packed = gz.readAll();
    // Deleting the .gz file empties the temporary folder again before the next download goes
    // there.
    gz.remove();
    ASSERT_LT(packed.size(), 2000);
    ASSERT_TRUE(server->put(QStringLiteral("packed.gz"), packed));
    UpdateInfo coded = info;
    coded.file = QStringLiteral("packed.gz");
    coded.url = QUrl(server->url(QStringLiteral("gzip/packed.gz")));
    coded.size = packed.size();
    coded.sha256 = Sha256Hex(packed);
    out = run(client, [&] { client.download(coded, temp.path()); });
    ASSERT_TRUE(out.ok) << out.reason.toStdString();
    QFile kept(out.path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept bytes equal the packed ones, not the 200000 bytes they would unpack to.
    EXPECT_EQ(kept.readAll(), packed);
    QDir(QFileInfo(out.path).absolutePath()).removeRecursively();
}

TEST(UpdateInstaller, StartsOnlyAMatchingFileAfterAYes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setup.run"));
    const QByteArray data = "#!/bin/sh\nexit 0\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    InterfaceTexts texts;
    texts.setInterface(565, QStringLiteral("Start the installer now?"));
    texts.setInterface(141, QStringLiteral("File"));
    texts.setInterface(143, QStringLiteral("Version on the web"));
    UpdateInfo info;
    info.file = QStringLiteral("setup.run");
    info.version = QStringLiteral("7.10.0.0");
    // The announced size matches the file, so each case differs only in its checksum and the
    // answer given.
    info.size = data.size();

    struct Case {
        const char *what;
        QByteArray sha256;
        bool answer;
        InstallerOutcome expected;
        int questions;
        int starts;
    };
    const Case cases[] = {
        {"wrong checksum", Sha256Hex("other"), true, InstallerOutcome::ChecksumMismatch, 0, 0},
        {"No", Sha256Hex(data), false, InstallerOutcome::Declined, 1, 0},
        {"Yes", Sha256Hex(data), true, InstallerOutcome::Started, 1, 1},
    };
    for (const Case &c : cases) {
        RecordingDialogs dialogs;
        // Each case queues exactly one answer for the single yes/no question it may ask.
        dialogs.yesNoAnswers.push_back(c.answer);
        RecordingLauncher launcher;
        info.sha256 = c.sha256;
        QString reason;
        EXPECT_EQ(RunDownloadedInstaller(path, info, texts, dialogs, launcher, &reason), c.expected) << c.what;
        EXPECT_EQ(dialogs.questions.size(), c.questions) << c.what;
        EXPECT_EQ(launcher.started.size(), c.starts) << c.what;
        if (c.questions > 0) {
            const QString q = dialogs.questions.first();
            EXPECT_TRUE(q.contains(QStringLiteral("File: setup.run"))) << q.toStdString();
            EXPECT_TRUE(q.contains(QStringLiteral("Version on the web: 7.10.0.0"))) << q.toStdString();
            // The question also shows the expected checksum in hex, next to the file name and
            // version.
            EXPECT_TRUE(q.contains(QString::fromLatin1(c.sha256))) << q.toStdString();
        }
    }
}

} // namespace
