// Version numbers and the update server's information page.
#include "app/updatepage.h"
#include "app/updateversion.h"

#include <gtest/gtest.h>

using namespace tegulor;

namespace {

struct VersionCase {
    const char *a;
    const char *b;
    // 2 marks a pair for which CompareVersions returns no value at all.
    int expected; // -1, 0, 1; 2 = not comparable
};

const VersionCase kVersions[] = {
    {"7.10.0.0", "7.9.9.9", 1},
    {"7.9.9.9", "7.2.0.241", 1},
    {"7.2.0.241", "7.10.0.0", -1},
    {"1.7", "1.7.0.0", 0},
    {"1.7.0.1", "1.7", 1},
    {"1.6.11.24", "1.7.12.1", -1},
    {"007.2", "7.2", 0},
    {"7.2.0.241", "7.2.0.241", 0},
    {"7.2.0.241a", "7.2", 2},
    {"7..2", "7.2", 2},
    {"7.2.", "7.2", 2},
    {"", "7.2", 2},
    {"-1.0", "1.0", 2},
    {"+7", "7", 2},
    {"7 .2", "7.2", 2},
    {"1.2.3.4.5.6.7.8.9", "1", 2},
    {"9999999999", "1", 2},
    {"v7.3", "7.2", 2},
};

TEST(UpdateVersion, ComparesWholeNumbersPartByPart)
{
    for (const VersionCase &c : kVersions) {
        const auto result = CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        if (c.expected == 2) {
            EXPECT_FALSE(result.has_value()) << c.a << " vs " << c.b;
        } else {
            ASSERT_TRUE(result.has_value()) << c.a << " vs " << c.b;
            EXPECT_EQ(*result, c.expected) << c.a << " vs " << c.b;
        }
    }
    // The running program's own version, also used in the cases above.
    EXPECT_EQ(ProgramVersion(), QStringLiteral("7.2.0.241"));
}

// A 64-digit lower-case hex value used as the page's sha256 field.
const char kHash[] = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// page() gives the six good lines with CRLF endings. page("version") drops the version line, and
// page("info", "version=7.11") puts a second version line where info was.
QByteArray page(const QByteArray &replaceKey = {}, const QByteArray &newLine = {})
{
    QList<QByteArray> lines = {
        "version=7.10.0.0", "file=TegulorSetup.run", "url=files/TegulorSetup.run", "size=1234",
        QByteArray("sha256=") + kHash, "info=A free update",
    };
    QByteArray out;
    for (const QByteArray &line : lines) {
        if (!replaceKey.isEmpty() && line.startsWith(replaceKey + '=')) {
            if (!newLine.isEmpty())
                out += newLine + "\r\n";
            continue;
        }
        out += line + "\r\n";
    }
    return out;
}

TEST(UpdatePage, ReadsEveryFieldAndResolvesTheAddress)
{
    const QUrl pageUrl(QStringLiteral("https://updates.example.test/tegulor/prog.txt"));
    UpdateInfo info;
    QString reason;
    ASSERT_TRUE(ParseUpdatePage(page(), pageUrl, &info, &reason)) << reason.toStdString();
    EXPECT_EQ(info.version, QStringLiteral("7.10.0.0"));
    EXPECT_EQ(info.file, QStringLiteral("TegulorSetup.run"));
    // The relative url "files/TegulorSetup.run" is resolved against ".../tegulor/prog.txt", which
    // gives ".../tegulor/files/TegulorSetup.run".
    EXPECT_EQ(info.url, QUrl(QStringLiteral("https://updates.example.test/tegulor/files/TegulorSetup.run")));
    EXPECT_EQ(info.size, 1234);
    EXPECT_EQ(info.sha256, QByteArray(kHash));
    EXPECT_EQ(info.info, QStringLiteral("A free update"));

    // Comments, blank lines, unknown keys, LF endings, an upper-case checksum
    // and an absolute address are all fine.
    QByteArray upper = QByteArray(kHash).toUpper();
    const QByteArray other = "# comment\n\nversion=1.7.12.1\nfile=db.zip\nurl=https://mirror.example.test/db.zip\n"
                             "size=99\nsha256=" + upper + "\nlanguage=en\n";
    ASSERT_TRUE(ParseUpdatePage(other, pageUrl, &info, &reason)) << reason.toStdString();
    EXPECT_EQ(info.url, QUrl(QStringLiteral("https://mirror.example.test/db.zip")));
    // The upper-case checksum is stored in lower case, since it equals the lower-case kHash.
    EXPECT_EQ(info.sha256, QByteArray(kHash));
    // info is reused from the first parse, so an empty info here shows the parser clears fields
    // the page leaves out.
    EXPECT_TRUE(info.info.isEmpty());
}

struct BadPage {
    // The key of the line that page() replaces.
    const char *key;     // the line replaced
    const char *line;    // its replacement ("" drops it)
    const char *because; // part of the reason
};

const BadPage kBadPages[] = {
    {"version", "", "'version' is missing"},
    {"version", "version=7.10 beta", "not a version"},
    {"file", "file=../TegulorSetup.run", "plain file name"},
    {"file", "file=/usr/bin/tegulor", "plain file name"},
    {"file", "file=sub\\setup.exe", "plain file name"},
    {"file", "file=.bashrc", "plain file name"},
    {"url", "url=http://updates.example.test/TegulorSetup.run", "https"},
    {"url", "url=ftp://updates.example.test/TegulorSetup.run", "https"},
    {"url", "url=file:///etc/passwd", "https"},
    {"size", "size=0", "'size'"},
    {"size", "size=-5", "'size'"},
    {"size", "size=12kB", "'size'"},
    {"size", "size=99999999999999", "'size'"},
    {"sha256", "", "'sha256' is missing"},
    {"sha256", "sha256=9f86d081884c7d659a2feaa0c55ad015", "64 hexadecimal"},
    {"sha256", "sha256=zz86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", "64 hexadecimal"},
    {"info", "just some words", "not key=value"},
    {"info", "version=7.11", "given twice"},
};

TEST(UpdatePage, RefusesAPageWithABadField)
{
    const QUrl pageUrl(QStringLiteral("https://updates.example.test/prog.txt"));
    for (const BadPage &c : kBadPages) {
        UpdateInfo info;
        // A marker that must survive each failed parse: on failure the output is left as it was.
        info.version = QStringLiteral("untouched");
        QString reason;
        EXPECT_FALSE(ParseUpdatePage(page(c.key, c.line), pageUrl, &info, &reason)) << c.line;
        EXPECT_TRUE(reason.contains(QLatin1String(c.because))) << c.line << ": " << reason.toStdString();
        EXPECT_EQ(info.version, QStringLiteral("untouched")) << c.line;
    }
    QString reason;
    UpdateInfo info;
    // MaxUpdatePageBytes of padding after a full page is sure to exceed the cap.
    EXPECT_FALSE(ParseUpdatePage(page() + QByteArray(MaxUpdatePageBytes, '#'), pageUrl, &info, &reason));
    EXPECT_TRUE(reason.contains(QLatin1String("64 KB")));
    // A page of 13 bytes with a NUL byte inside the version line is refused.
    EXPECT_FALSE(ParseUpdatePage(QByteArray("version=7.3\0\n", 13), pageUrl, &info, &reason));
    // An empty page fails because required fields are missing.
    EXPECT_FALSE(ParseUpdatePage(QByteArray(), pageUrl, &info, &reason));
    EXPECT_TRUE(reason.contains(QLatin1String("missing")));
}

} // namespace
