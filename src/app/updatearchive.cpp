/*
 * Unpacks the four BrickLink data files from a zip archive with libzip. ExtractCatalogueArchive
 * first walks every entry and refuses the whole archive at the first bad name, type, encryption,
 * duplicate or oversized header. It records the entry index of each wanted name. Only when all
 * four names are present does it unpack them through unpackEntry, in CatalogueArchiveNames order,
 * and it removes the files it wrote if one of them fails. fail stores the optional reason and
 * returns false, so each refusal is a single return statement.
 */
#include "app/updatearchive.h"

#include "app/updatepage.h"
#include "bricklink/bricklinkreader.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace tegulor {

namespace {

// The reason is written only when the caller passed a pointer, and the result is always false.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// zip_discard closes the archive without writing any changes, which fits an archive opened
// read-only.
struct ZipCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// Why entry `index` cannot be taken, or an empty text.
QString entryFault(zip_t *archive, zip_uint64_t index, const zip_stat_t &st, const QString &name)
{
    // Both separators are refused, so neither a Unix nor a Windows path can place a file outside
    // the target folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("the entry '%1' is not a plain file name").arg(name);
    if (name == QLatin1String(".") || name == QLatin1String("..") || !IsPlainFileName(name))
        return QStringLiteral("the entry '%1' is not a plain file name").arg(name);
    // The attributes are read only when libzip reports success and the entry was made on Unix.
    // Entries from other systems are judged by name and encryption alone.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0
        && system == ZIP_OPSYS_UNIX) {
        // For Unix entries, the high 16 bits hold the st_mode word, and S_IFMT masks its file
        // type. A type of 0 means no type was recorded, and that is accepted.
        const unsigned type = (attributes >> 16) & S_IFMT;
        if (type == S_IFLNK)
            return QStringLiteral("the entry '%1' is a symbolic link").arg(name);
        if (type != 0 && type != S_IFREG)
            return QStringLiteral("the entry '%1' is not a regular file").arg(name);
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return QStringLiteral("the entry '%1' is encrypted").arg(name);
    return {};
}

// Copies entry `index` to `path`, refusing more than MaxArchiveEntryBytes
// whatever the entry's header claims.
bool unpackEntry(zip_t *archive, zip_uint64_t index, const QString &name, const QString &path, QString *reason)
{
    // The closer runs on every return below, including the early failures.
    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return fail(reason, QStringLiteral("the entry '%1' cannot be read: %2").arg(name, QString::fromUtf8(zip_strerror(archive))));
    QFile out(path);
    // NewOnly refuses to open a file that already exists at the path.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(reason, QStringLiteral("cannot write %1").arg(path));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            return fail(reason, QStringLiteral("the entry '%1' is damaged: %2")
                                    .arg(name, QString::fromUtf8(zip_file_strerror(entry.get()))));
        if (n == 0)
            break;
        total += n;
        // The count comes from the bytes actually inflated, so an entry whose header understates
        // its size is still stopped one block past the limit.
        if (total > MaxArchiveEntryBytes)
            return fail(reason, QStringLiteral("the entry '%1' unpacks to more than 64 MB").arg(name));
        if (out.write(buffer.constData(), n) != n)
            return fail(reason, QStringLiteral("cannot write %1").arg(path));
    }
    // Any data still held in QFile's buffer must reach the file before success is reported.
    if (!out.flush())
        return fail(reason, QStringLiteral("cannot write %1").arg(path));
    return true;
}

} // namespace

QStringList CatalogueArchiveNames()
{
    return {QLatin1String(BrickLinkFileName::Catalogue), QLatin1String(BrickLinkFileName::Colours),
            QLatin1String(BrickLinkFileName::Parts), QLatin1String(BrickLinkFileName::Prices)};
}

bool ExtractCatalogueArchive(const QString &zipPath, const QString &targetFolder, QString *reason, QStringList *skipped)
{
    int error = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's directory for consistency while opening it.
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    // This open error is reported as a duplicate entry. Any other error gets libzip's own text
    // below.
    if (!archive && error == ZIP_ER_EXISTS)
        return fail(reason, QStringLiteral("an entry is in the archive twice"));
    if (!archive) {
        zip_error_t e;
        // libzip's error text is built from a zip_error_t, so the bare error code is wrapped and
        // then released.
        zip_error_init_with_code(&e, error);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fail(reason, QStringLiteral("the archive cannot be opened: %1").arg(why));
    }

    QHash<QString, QString> canonical; // case-folded known name -> its spelling
    for (const QString &name : CatalogueArchiveNames())
        canonical.insert(name.toCaseFolded(), name);

    // A negative count (an error) skips the loop, and the check below then reports the first
    // missing name.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QSet<QString> seen;
    QHash<QString, zip_uint64_t> taken; // canonical name -> entry
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return fail(reason, QStringLiteral("the archive is damaged"));
        const QString name = QString::fromUtf8(st.name);
        const QString fault = entryFault(archive.get(), zip_uint64_t(i), st, name);
        if (!fault.isEmpty())
            return fail(reason, fault);
        // Duplicates are found among all entries, skipped ones included. For example,
        // "Colours.txt" next to "colours.txt" refuses the archive even when neither name is
        // wanted.
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded))
            return fail(reason, QStringLiteral("the entry '%1' is in the archive twice").arg(name));
        seen.insert(folded);
        if (!canonical.contains(folded)) {
            if (skipped)
                *skipped << name;
            continue;
        }
        // The header size is a quick early refusal. unpackEntry still enforces the limit on the
        // real bytes.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(MaxArchiveEntryBytes))
            return fail(reason, QStringLiteral("the entry '%1' unpacks to more than 64 MB").arg(name));
        // Entries are stored under the canonical spelling, so an archive entry in a different case
        // still unpacks to the expected file name.
        taken.insert(canonical.value(folded), zip_uint64_t(i));
    }
    // This check runs before anything is written, so an incomplete archive leaves the target
    // folder untouched.
    for (const QString &name : CatalogueArchiveNames()) {
        if (!taken.contains(name))
            return fail(reason, QStringLiteral("the archive lacks %1").arg(name));
    }

    QStringList written;
    for (const QString &name : CatalogueArchiveNames()) {
        const QString path = targetFolder + QLatin1Char('/') + name;
        // The path is listed before unpacking, so a partly written file is removed along with the
        // earlier ones.
        written << path;
        if (!unpackEntry(archive.get(), taken.value(name), name, path, reason)) {
            for (const QString &p : written)
                QFile::remove(p);
            return false;
        }
    }
    return true;
}

} // namespace tegulor
