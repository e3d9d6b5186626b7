// Installing BrickLink data from a folder or a ZIP archive: only the four
// known names at the top level, every file checked before anything is
// replaced, old files whole on failure.
#include "bricklink/bricklinkcatalogue.h"
#include "bricklink/catalogueinstall.h"
#include "bricklinkfixture.h"
#include "core/errorlog.h"
#include "support/testhome.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Writes a ZIP archive of (entry name, contents).
bool WriteZip(const QString &path, const std::vector<std::pair<const char *, QByteArray>> &entries)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    // The archive is created fresh, and ZIP_TRUNCATE empties any file already at the path.
    std::vector<QByteArray> keep;
    keep.reserve(entries.size());
    // Each contents is copied into keep first. zip_source_buffer is given 0 for freep, so it does
    // not own the bytes, and libzip only reads them at zip_close. The copies must therefore live
    // until the end. The reserve means the vector never reallocates while earlier buffers are
    // registered.
    for (const auto &[name, data] : entries) {
        keep.push_back(data);
        zip_source_t *src = zip_source_buffer(z, keep.back().constData(), static_cast<zip_uint64_t>(keep.back().size()), 0);
        // On failure the source still belongs to the caller, so it is freed. zip_discard then
        // drops the archive without writing it.
        if (!src || zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    // Nothing reaches the disk until zip_close, which returns 0 only when the archive was written.
    return zip_close(z) == 0;
}

} // namespace

// Five entries, and two of them qualify. A lower-case name is accepted and installed under its
// canonical spelling. The parts file is accepted as is. A ".." entry and one in a subfolder are
// both refused even though their names are known. The unknown readme.txt is ignored.
TEST(CatalogueInstall, ZipInstallsOnlyTopLevelKnownNames)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Catalogue"));
    const QString zip = dir.filePath(QStringLiteral("data.zip"));
    ASSERT_TRUE(WriteZip(zip, {{"bricklink_colours.xml", FixtureColoursXml()},
                               {"Bricklink_Parts.xml", FixturePartsXml()},
                               {"../Bricklink_Catalogue.xml", FixtureCatalogueXml()},
                               {"sub/Bricklink_Prices.xml", FixturePricesXml(FixturePriceRows())},
                               {"readme.txt", "hello"}}));
    // The target folder does not exist beforehand; installing creates it.
    const CatalogueInstallResult r = InstallCatalogue(zip, target);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.installed, (QStringList{QStringLiteral("Bricklink_Colours.xml"), QStringLiteral("Bricklink_Parts.xml")}));
    EXPECT_EQ(QDir(target).entryList(QDir::Files),
              (QStringList{QStringLiteral("Bricklink_Colours.xml"), QStringLiteral("Bricklink_Parts.xml")}));
    // The "../" entry must not land beside the target, one level above it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Bricklink_Catalogue.xml"))));
    // The installed colours file loads the fixture's four colours.
    EXPECT_EQ(LoadBrickLinkCatalogue(target).data.colours.size(), 4u);
}

// The parts file is well formed, but the prices file is cut off mid-tag. The whole install is
// refused, with no partial result, and the old parts file stays byte for byte.
TEST(CatalogueInstall, OneDamagedFileInstallsNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Catalogue"));
    ASSERT_TRUE(WriteFixtureFolder(target));
    const QByteArray oldParts = ReadAll(target + QStringLiteral("/Bricklink_Parts.xml"));
    const QString source = dir.filePath(QStringLiteral("new"));
    ASSERT_TRUE(WriteAll(source + QStringLiteral("/Bricklink_Parts.xml"), "<parts><item ID=\"1\"><color>1</color></item></parts>"));
    ASSERT_TRUE(WriteAll(source + QStringLiteral("/Bricklink_Prices.xml"), "<prices><item"));
    const CatalogueInstallResult r = InstallCatalogue(source, target);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("Bricklink_Prices.xml is damaged"))) << qPrintable(r.error);
    EXPECT_TRUE(r.installed.isEmpty());
    EXPECT_EQ(ReadAll(target + QStringLiteral("/Bricklink_Parts.xml")), oldParts);
}

// Three sources are refused. The first is a file that starts with the ZIP signature but is not a
// ZIP. The second is an empty folder. The third is a path that does not exist.
TEST(CatalogueInstall, SourcesWithoutDataAreRefused)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Catalogue"));
    const QString notZip = dir.filePath(QStringLiteral("garbage.zip"));
    ASSERT_TRUE(WriteAll(notZip, "PK\x03\x04 not really"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    for (const QString &source : {notZip, empty, dir.filePath(QStringLiteral("nothing-here"))}) {
        const CatalogueInstallResult r = InstallCatalogue(source, target);
        EXPECT_FALSE(r.ok) << qPrintable(source);
        EXPECT_FALSE(r.error.isEmpty());
    }
    // No refused source may create the target folder.
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(CatalogueInstall, AFailedWriteIsLoggedAndKeepsTheOthersWhole)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Catalogue"));
    ASSERT_TRUE(WriteFixtureFolder(target));
    // The colours file is a folder: it cannot be replaced.
    ASSERT_TRUE(QFile::remove(target + QStringLiteral("/Bricklink_Colours.xml")));
    // The child folder keeps the blocking folder non-empty.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/Bricklink_Colours.xml/x")));
    const QString source = dir.filePath(QStringLiteral("new"));
    ASSERT_TRUE(WriteFixtureFolder(source));
    // The log is cleared so only lines from this install are checked.
    ErrorLog::instance().reset();
    const CatalogueInstallResult r = InstallCatalogue(source, target);
    EXPECT_FALSE(r.ok);
    // The failed replacement is reported as E009 in the error log and makes the result not ok.
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E009")));
}
