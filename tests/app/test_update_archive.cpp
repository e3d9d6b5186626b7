// The BrickLink database archive: which zips are taken, and that a refused
// one writes nothing anywhere.
#include "app/updatearchive.h"
#include "bricklink/bricklinkreader.h"
#include "core/appfolders.h"
#include "support/testhome.h"
#include "test_update_support.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ReadAll;
using tegulor::test::ScopedHome;
using tegulor::test::SnapshotFiles;
using tegulor::test::WriteAll;

namespace {

// Builds a zip with python's zipfile, which (unlike libzip) writes whatever
// it is told: names with folders, duplicates, symbolic links, entries that
// claim to be encrypted, huge entries written in pieces.
const char kMakeZip[] = R"(
import json, sys, zipfile, warnings
warnings.simplefilter('ignore')
spec = json.load(open(sys.argv[1]))
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    for e in spec:
        info = zipfile.ZipInfo(e['name'], date_time=(2026, 12, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 3
        info.external_attr = (0o100644 << 16)
        if 'symlink' in e:
            info.external_attr = (0o120777 << 16)
            z.writestr(info, e['symlink'])
        elif 'zeros' in e:
            with z.open(info, 'w', force_zip64=True) as out:
                block = bytes(1 << 20)
                for _ in range(e['zeros'] >> 20):
                    out.write(block)
        else:
            data = open(e['file'], 'rb').read() if 'file' in e else e['data'].encode()
            z.writestr(info, data)
# zipfile cannot encrypt: mark the entries as encrypted in both headers.
secret = [e['name'].encode() for e in spec if e.get('encrypted')]
if secret:
    raw = bytearray(open(sys.argv[2], 'rb').read())
    at = raw.find(b'PK\x01\x02')
    while at >= 0:
        n = int.from_bytes(raw[at + 28:at + 30], 'little')
        if bytes(raw[at + 46:at + 46 + n]) in secret:
            raw[at + 8] |= 1
            local = int.from_bytes(raw[at + 42:at + 46], 'little')
            raw[local + 6] |= 1
        at = raw.find(b'PK\x01\x02', at + 4)
    open(sys.argv[2], 'wb').write(raw)
)";

// Path of a catalogue file in the source tree, fixed at build time by TEGULOR_SOURCE_DATA_DIR.
QString shippedCatalogue(const QString &name)
{
    return QStringLiteral(TEGULOR_SOURCE_DATA_DIR "/catalogue/") + name;
}

// The ScopedHome member is built before SetUp runs, so AppFolders::resolve() gives folders inside
// the test home. SetUp copies the shipped catalogue into that home, so the snapshot checks below
// watch an installed catalogue, and it writes changed copies under work/new as the archive
// contents.
class CatalogueArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = AppFolders::resolve();
        ASSERT_TRUE(folders.createTempFolder());
        ASSERT_TRUE(QDir().mkpath(folders.CatalogueFolder));
        for (const QString &name : CatalogueArchiveNames())
            ASSERT_TRUE(QFile::copy(shippedCatalogue(name), folders.CatalogueFolder + QLatin1Char('/') + name));
        // The new data: the shipped files with a comment after the root, so
        // they still parse but differ from the installed ones.
        for (const QString &name : CatalogueArchiveNames())
            ASSERT_TRUE(WriteAll(work.filePath(QStringLiteral("new/") + name),
                                 ReadAll(shippedCatalogue(name)) + "\n<!-- 1.7.12.1 -->\n"));
    }

    // Builds a spec entry stored in the zip as entryName but holding the data of work/new/known.
    // This lets a good file appear under a bad name, such as the lower-case duplicate.
    QJsonObject file(const QString &entryName, const QString &known) const
    {
        return QJsonObject{{QStringLiteral("name"), entryName},
                           {QStringLiteral("file"), work.filePath(QStringLiteral("new/") + known)}};
    }
    // The four good entries, then `extra`; `drop` leaves one of the four out.
    QJsonArray goodEntries(const QJsonArray &extra = {}, const QString &drop = {}) const
    {
        QJsonArray entries;
        for (const QString &name : CatalogueArchiveNames())
            if (name != drop)
                entries.append(file(name, name));
        for (const auto &e : extra)
            entries.append(e);
        return entries;
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void.
    QString makeZip(const QJsonArray &entries, const QString &name = QStringLiteral("db.zip")) const
    {
        const QString specPath = work.filePath(QStringLiteral("spec.json"));
        EXPECT_TRUE(WriteAll(specPath, QJsonDocument(entries).toJson()));
        const QString zip = work.filePath(name);
        // Removes a zip of the same name from an earlier case, so a python failure cannot leave an
        // old archive to be extracted.
        QFile::remove(zip);
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(kMakeZip), specPath, zip});
        // Allows up to 120000 ms (two minutes), since the zeros case writes 1024 blocks of 1 MiB.
        EXPECT_TRUE(python.waitForFinished(120000));
        // On failure, python's standard error is printed.
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return zip;
    }

    ScopedHome home;
    QTemporaryDir work; // outside the home: the zips and the new files
    AppFolders folders;
};

// An entry with an unknown name is only skipped and reported. The archive is still accepted, and
// only the four known files reach staging.
TEST_F(CatalogueArchive, AGoodArchiveGivesTheFourFilesAndNothingElse)
{
    const QString evil = QStringLiteral("evil.xml");
    const QString zip = makeZip(goodEntries({QJsonObject{{QStringLiteral("name"), evil},
                                                         {QStringLiteral("data"), QStringLiteral("<x/>")}}}));
    QTemporaryDir staging;
    QString reason;
    QStringList skipped;
    const auto before = SnapshotFiles(home.path());
    ASSERT_TRUE(ExtractCatalogueArchive(zip, staging.path(), &reason, &skipped)) << reason.toStdString();
    EXPECT_EQ(skipped, QStringList{evil});
    // Hidden is included so that a leftover hidden file also breaks the count of four.
    EXPECT_EQ(QDir(staging.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
    for (const QString &name : CatalogueArchiveNames())
        EXPECT_EQ(ReadAll(staging.filePath(name)), ReadAll(work.filePath(QStringLiteral("new/") + name)))
            << name.toStdString();
    // Extraction writes only into staging: no file in the home changed.
    EXPECT_EQ(SnapshotFiles(home.path()), before);
}

struct RefusedZip {
    // Label printed with each failed expectation.
    const char *what;
    QJsonObject extra;  // an entry added to the four good ones
    const char *drop;   // a good entry left out
    // Text that the refusal reason must contain.
    const char *because;
};

TEST_F(CatalogueArchive, ARefusedArchiveWritesNothing)
{
    // The parts file name, used to build the symbolic link, duplicate and encrypted cases.
    const QString parts = QLatin1String(BrickLinkFileName::Parts);
    // An absolute path in the system temp folder, made unique with the process id. No case may
    // create it.
    const QString outside = QDir::tempPath() + QStringLiteral("/tegulor-evil-%1.xml").arg(QCoreApplication::applicationPid());
    auto data = [](const QString &name, const QString &text) {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("data"), text}};
    };
    // Where the bad entry reuses a good name (symbolic link, encrypted, zeros), the good entry of
    // that name is dropped. The refusal then comes from the entry itself and not from a duplicate.
    // The 1 GB case holds 1 << 30 bytes, and its reason names a 64 MB limit.
    const RefusedZip cases[] = {
        {"parent folder", data(QStringLiteral("../x.xml"), QStringLiteral("<x/>")), "", "plain file name"},
        {"absolute path", data(outside, QStringLiteral("<x/>")), "", "plain file name"},
        {"sub folder", data(QStringLiteral("sub/x.xml"), QStringLiteral("<x/>")), "", "plain file name"},
        {"folder entry", data(QStringLiteral("sub/"), QString()), "", "plain file name"},
        {"backslash", data(QStringLiteral("..\\x.xml"), QStringLiteral("<x/>")), "", "plain file name"},
        {"symbolic link", QJsonObject{{QStringLiteral("name"), parts}, {QStringLiteral("symlink"), QStringLiteral("/etc/passwd")}},
         "Bricklink_Parts.xml", "symbolic link"},
        {"duplicate", file(parts, parts), "", "twice"},
        {"duplicate by case", file(parts.toLower(), parts), "", "twice"},
        {"encrypted", QJsonObject{{QStringLiteral("name"), parts}, {QStringLiteral("data"), QStringLiteral("xx")},
                                  {QStringLiteral("encrypted"), true}},
         "Bricklink_Parts.xml", "encrypted"},
        {"missing file", {}, "Bricklink_Prices.xml", "lacks Bricklink_Prices.xml"},
        {"1 GB of zeros", QJsonObject{{QStringLiteral("name"), QLatin1String(BrickLinkFileName::Prices)},
                                      {QStringLiteral("zeros"), 1 << 30}},
         "Bricklink_Prices.xml", "64 MB"},
    };
    const auto before = SnapshotFiles(home.path());
    for (const RefusedZip &c : cases) {
        // An empty object means no extra entry; passing it along would add an entry with no name.
        const QJsonArray extra = c.extra.isEmpty() ? QJsonArray{} : QJsonArray{c.extra};
        const QString zip = makeZip(goodEntries(extra, QLatin1String(c.drop)));
        QString reason;
        QTemporaryDir staging;
        EXPECT_FALSE(ExtractCatalogueArchive(zip, staging.path(), &reason)) << c.what;
        EXPECT_TRUE(reason.contains(QLatin1String(c.because))) << c.what << ": " << reason.toStdString();
        // On refusal, staging stays empty, the home stays unchanged, and nothing appears at the
        // absolute path or beside the zips in work.
        EXPECT_TRUE(QDir(staging.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) << c.what;
        EXPECT_EQ(SnapshotFiles(home.path()), before) << c.what;
        EXPECT_FALSE(QFileInfo::exists(outside)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("x.xml")))) << c.what;
        QFile::remove(zip);
    }

    // Not a zip at all, a truncated one, and no file.
    const QString good = makeZip(goodEntries());
    const QByteArray bytes = ReadAll(good);
    const QString damaged = work.filePath(QStringLiteral("damaged.zip"));
    // The first content starts with the zip local-file signature but is nothing more. The second
    // is half of a good zip, so the central directory at the end is lost.
    for (const QByteArray &content : {QByteArray("PK\3\4 not really"), bytes.left(bytes.size() / 2)}) {
        ASSERT_TRUE(WriteAll(damaged, content));
        QString reason;
        QTemporaryDir staging;
        EXPECT_FALSE(ExtractCatalogueArchive(damaged, staging.path(), &reason));
        // Any failure gives a reason, even when it is not an archive problem listed above.
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(QDir(staging.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
    QString reason;
    QTemporaryDir staging;
    // This file is never created, so the failure comes from opening it.
    EXPECT_FALSE(ExtractCatalogueArchive(work.filePath(QStringLiteral("none.zip")), staging.path(), &reason));
    EXPECT_TRUE(reason.contains(QLatin1String("cannot be opened")));
}

} // namespace
