/*
 * Keeps one process-wide table of output writers, each row pairing a name with a factory for a new
 * writer. The table is built on first use with the built-in formats and guarded by one mutex that
 * every lookup and registration holds throughout. Lookups walk the rows in order, so the first
 * match wins; RegisterWriter replaces a row in place or appends one.
 */
#include "output/writerregistry.h"

#include "output/imagewriters.h"
#include "output/mosaicreport.h"
#include "output/psd/builderpsdwriter.h"
#include "output/pdf/pdfblueprintwriter.h"
#include "output/wantedlistwriter.h"

#include <QMutex>
#include <vector>

namespace tegulor {

namespace {

struct Row {
    QString name;
    WriterFactory factory;
};

template <typename W>
Row row()
{
    // The name is read once from a temporary instance when the table is built; the factory builds
    // a fresh W on every call.
    return Row{W().name(), [] { return std::unique_ptr<MosaicWriter>(new W()); }};
}

struct Registry {
    QMutex mutex;
    std::vector<Row> rows{row<PngWriter>(), row<JpegWriter>(), row<BmpWriter>(), row<ReportWriter>(),
                          row<PdfBlueprintWriter>(), row<BuilderPsdWriter>(),
                          row<WantedListWriter>()};
};

Registry &registry()
{
    // Function-local static: built on the first call, before any lookup or registration touches
    // it.
    static Registry r;
    return r;
}

} // namespace

std::unique_ptr<MosaicWriter> CreateWriter(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const QString key = name.toLower();
    for (const Row &entry : r.rows)
        if (entry.name == key)
            return entry.factory();
    return nullptr;
}

std::unique_ptr<MosaicWriter> CreateWriterForExtension(const QString &extension)
{
    QString ext = extension.toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // "jpeg" is folded into "jpg", so ".JPEG", "jpeg" and "jpg" all find the writer whose default
    // extension is "jpg".
    if (ext == QLatin1String("jpeg"))
        ext = QStringLiteral("jpg");
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    for (const Row &entry : r.rows) {
        // Each row's writer is built just to ask its extension; the ones that do not match are
        // dropped at once.
        std::unique_ptr<MosaicWriter> writer = entry.factory();
        if (writer && writer->defaultExtension() == ext)
            return writer;
    }
    return nullptr;
}

QStringList WriterNames()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names;
    for (const Row &entry : r.rows)
        names << entry.name;
    return names;
}

void RegisterWriter(const QString &name, WriterFactory factory)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const QString key = name.toLower();
    // Replacing in place keeps the row's position, so WriterNames order is unchanged.
    for (Row &entry : r.rows) {
        if (entry.name == key) {
            entry.factory = std::move(factory);
            return;
        }
    }
    r.rows.push_back(Row{key, std::move(factory)});
}

} // namespace tegulor
