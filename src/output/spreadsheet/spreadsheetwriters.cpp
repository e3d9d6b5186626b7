#include "output/spreadsheet/spreadsheetwriters.h"

#include "engine/mosaicresult.h"
#include "output/spreadsheet/xlsencoder.h"
#include "output/spreadsheet/xlsxencoder.h"

#include <QIODevice>

namespace tegulor {

namespace {

bool writeAll(QIODevice *device, const QByteArray &bytes)
{
    return device->write(bytes) == bytes.size();
}

} // namespace

bool XlsWriter::write(const MosaicResult &result, QIODevice *device)
{
    m_warnings.clear();
    if (!result.valid)
        return fail(QStringLiteral("no finished mosaic to write"));
    const Workbook book = BuildLegacyBlueprint(result, m_texts, m_options, &m_warnings);
    if (!writeAll(device, EncodeXls(book)))
        return fail(device->errorString());
    return true;
}

bool XlsxWriter::write(const MosaicResult &result, QIODevice *device)
{
    m_warnings.clear();
    if (!result.valid)
        return fail(QStringLiteral("no finished mosaic to write"));
    const Workbook book = BuildOpenBlueprint(result, m_texts, m_options, m_progress);
    QString error;
    const std::optional<QByteArray> bytes = EncodeXlsx(book, &error);
    if (!bytes)
        return fail(error);
    if (!writeAll(device, *bytes))
        return fail(device->errorString());
    return true;
}

} // namespace tegulor
