/*
 * Gathers the four known BrickLink files from a folder or ZIP archive into memory, then parses
 * each with its own reader to check it. Only when every gathered file reads cleanly are they
 * written into the catalogue folder. kKnownFiles fixes the order, the checking parser and the log
 * code of each file. knownIndex maps a name to its slot, and Contents holds at most one byte array
 * per slot. Gathering stops at the first size or read error, and writing stops at the first failed
 * file, so files earlier in the order may already have been replaced.
 */
#include "bricklink/catalogueinstall.h"

#include "bricklink/bricklinkcatalogue.h"
#include "bricklink/bricklinkreader.h"
#include "core/atomicfile.h"
#include "core/errorlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <optional>
#include <zip.h>

namespace tegulor {

namespace {

// The four files in install order, with the parser that checks each and the
// log code of a failed write.
struct KnownFile {
    const char *name;
    BrickLinkFileStatus (*check)(const QByteArray &);
    const char *logCode; // nullptr: no code of its own
};

// The status starts as Missing and ends as whatever the parser sets; the parsed list is discarded.
template <typename F> BrickLinkFileStatus checkWith(const QByteArray &bytes, F parse)
{
    BrickLinkFileStatus status = BrickLinkFileStatus::Missing;
    parse(bytes, &status);
    return status;
}

// This order is both the install order and the slot order of Contents.
const std::array<KnownFile, 4> kKnownFiles = {{
    {BrickLinkFileName::Catalogue, [](const QByteArray &b) { return checkWith(b, ParseCatalogueXml); }, nullptr},
    {BrickLinkFileName::Colours, [](const QByteArray &b) { return checkWith(b, ParseColoursXml); }, LogCode::E009},
    {BrickLinkFileName::Parts, [](const QByteArray &b) { return checkWith(b, ParsePartsXml); }, LogCode::E010},
    {BrickLinkFileName::Prices, [](const QByteArray &b) { return checkWith(b, ParsePricesXml); }, LogCode::E011},
}};

// The comparison ignores case, so "bricklink_prices.XML" gives 3; any other name gives -1.
int knownIndex(const QString &fileName)
{
    for (std::size_t i = 0; i < kKnownFiles.size(); ++i)
        if (fileName.compare(QString::fromLatin1(kKnownFiles[i].name), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

using Contents = std::array<std::optional<QByteArray>, 4>;

// Reads the known files of a folder; false with *error when one cannot be read.
bool collectFromFolder(const QString &folder, Contents &contents, CatalogueInstallResult &result)
{
    const QDir dir(folder);
    // Sorting by name decides which of two spellings is taken. Hidden files are included, and
    // subfolders are not listed.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &info : entries) {
        const int k = knownIndex(info.fileName());
        if (k < 0) {
            result.ignored << info.fileName();
            continue;
        }
        if (contents[static_cast<std::size_t>(k)])
            continue; // two spellings of one name: the first (by name) counts
        // The stated size allows an early refusal before opening; the read below checks again in
        // case the file has grown.
        if (info.size() > MaxBrickLinkFileBytes) {
            result.error = QStringLiteral("%1 is too large").arg(info.fileName());
            return false;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("%1 cannot be read: %2").arg(info.fileName(), file.errorString());
            return false;
        }
        // Reads at most one byte past the limit, so getting more than the limit proves the file is
        // too large without loading all of it.
        QByteArray bytes = file.read(MaxBrickLinkFileBytes + 1);
        if (bytes.size() > MaxBrickLinkFileBytes) {
            result.error = QStringLiteral("%1 is too large").arg(info.fileName());
            return false;
        }
        contents[static_cast<std::size_t>(k)] = std::move(bytes);
    }
    return true;
}

// Reads the known files at the top level of a ZIP archive.
bool collectFromZip(const QString &path, Contents &contents, CatalogueInstallResult &result)
{
    int errorCode = 0;
    // Encodes the path for the local file system.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &errorCode);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        result.error = QStringLiteral("%1 is not a ZIP archive that can be read: %2")
                           .arg(path, QString::fromLocal8Bit(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return false;
    }
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose stat fails or has no name is skipped without being listed as ignored.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        const QString name = QString::fromUtf8(st.name);
        // Only plain file names at the top level: no folders, no paths.
        const int k = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ? -1 : knownIndex(name);
        if (k < 0) {
            if (!name.endsWith(QLatin1Char('/')))
                result.ignored << name;
            continue;
        }
        if (contents[static_cast<std::size_t>(k)])
            continue;
        // The stated size is only an early refusal, and it is used only when the archive gives
        // one.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(MaxBrickLinkFileBytes)) {
            result.error = QStringLiteral("%1 is too large").arg(name);
            ok = false;
            break;
        }
        zip_file_t *file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file) {
            result.error = QStringLiteral("%1 cannot be unpacked: %2")
                               .arg(name, QString::fromLocal8Bit(zip_strerror(archive)));
            ok = false;
            break;
        }
        // Read at most one byte past the limit: the stated size may lie.
        QByteArray bytes;
        // Unpacks in 64 KiB chunks, checking the total after each chunk.
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                result.error = QStringLiteral("%1 cannot be unpacked: %2")
                                   .arg(name, QString::fromLocal8Bit(zip_file_strerror(file)));
                ok = false;
                break;
            }
            if (n == 0)
                break;
            bytes.append(buffer, static_cast<qsizetype>(n));
            if (bytes.size() > MaxBrickLinkFileBytes) {
                result.error = QStringLiteral("%1 is too large").arg(name);
                ok = false;
                break;
            }
        }
        // Every opened entry is closed here, on both success and error.
        zip_fclose(file);
        if (ok)
            contents[static_cast<std::size_t>(k)] = std::move(bytes);
    }
    // Closes the archive without writing any change to it.
    zip_discard(archive);
    return ok;
}

} // namespace

CatalogueInstallResult InstallCatalogue(const QString &source, const QString &catalogueFolder)
{
    CatalogueInstallResult result;
    const QFileInfo info(source);
    if (!info.exists()) {
        result.error = QStringLiteral("no such folder or file: %1").arg(source);
        return result;
    }
    Contents contents;
    // Any path that is not a folder is tried as a ZIP archive.
    const bool collected = info.isDir() ? collectFromFolder(info.absoluteFilePath(), contents, result)
                                        : collectFromZip(info.absoluteFilePath(), contents, result);
    if (!collected)
        return result;

    bool any = false;
    for (std::size_t k = 0; k < kKnownFiles.size(); ++k) {
        if (!contents[k])
            continue;
        any = true;
        // Every gathered file is checked before any is written, so one damaged file stops the
        // whole install.
        const BrickLinkFileStatus status = kKnownFiles[k].check(*contents[k]);
        if (status != BrickLinkFileStatus::Read) {
            result.error = QStringLiteral("%1 is %2; nothing was installed")
                               .arg(QString::fromLatin1(kKnownFiles[k].name), BrickLinkFileStatusText(status));
            return result;
        }
    }
    if (!any) {
        result.error = QStringLiteral("%1 holds none of the BrickLink data files").arg(source);
        return result;
    }

    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(catalogueFolder)) {
        result.error = QStringLiteral("the catalogue folder cannot be created: %1").arg(catalogueFolder);
        return result;
    }
    for (std::size_t k = 0; k < kKnownFiles.size(); ++k) {
        if (!contents[k])
            continue;
        const QString name = QString::fromLatin1(kKnownFiles[k].name);
        // Replace the installed file under whatever spelling it has, so the
        // reader never sees two versions of one file.
        const QString target = BrickLinkDataFilePath(catalogueFolder, name);
        QString why;
        if (!WriteFileAtomically(target, *contents[k], &why)) {
            // The catalogue file has no log code, so a failed catalogue write is reported only in
            // the error text.
            if (kKnownFiles[k].logCode)
                WriteLog(kKnownFiles[k].logCode);
            result.error = QStringLiteral("%1 cannot be written: %2").arg(name, why);
            return result;
        }
        result.installed << name;
    }
    // Reached only when every gathered file was written.
    result.ok = true;
    return result;
}

} // namespace tegulor
