/*
 * Writes a finished mosaic as an .xls or .xlsx file. Each writer clears the last write's warnings,
 * refuses an invalid result, then builds a Workbook and hands the encoder's bytes to the device. A
 * mosaic with combinations gets the combination sheet; any other gets the legacy or open
 * blueprint. Every failure returns through fail() with a message, and E013 is logged when the
 * combination check fails or a combination workbook cannot be written.
 */
#include "output/spreadsheet/spreadsheetwriters.h"

#include "core/errorlog.h"
#include "engine/mosaicresult.h"
#include "output/comboplates.h"
#include "output/spreadsheet/combosheet.h"
#include "output/spreadsheet/xlsencoder.h"
#include "output/spreadsheet/xlsxencoder.h"

#include <QIODevice>

namespace tegulor {

namespace {

bool writeAll(QIODevice *device, const QByteArray &bytes)
{
    // A short write counts as failure, as does -1 for a device error.
    return device->write(bytes) == bytes.size();
}

// A mosaic of round-plate combinations gets the combination sheet in place
// of the blueprint; no value (E013 logged, the error set) when its colours
// do not all split into plates.
std::optional<Workbook> comboWorkbook(const MosaicResult &result, const InterfaceTexts &texts, QString *error)
{
    if (HasComboPlates(result))
        return BuildComboWorkbook(result, texts);
    WriteLog(LogCode::E013);
    *error = QStringLiteral("not every colour of the table can be made from two stacked plates");
    return std::nullopt;
}

} // namespace

bool XlsWriter::write(const MosaicResult &result, QIODevice *device)
{
    m_warnings.clear();
    if (!result.valid)
        return fail(QStringLiteral("no finished mosaic to write"));
    QString error;
    if (result.HasCombos) {
        const std::optional<Workbook> combos = comboWorkbook(result, m_texts, &error);
        if (!combos)
            return fail(error);
        if (!writeAll(device, EncodeXls(*combos))) {
            WriteLog(LogCode::E013);
            return fail(device->errorString());
        }
        return true;
    }
    // The legacy layout appends its colour-count warning to m_warnings, yet the file is still
    // written and true returned.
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
    QString error;
    std::optional<Workbook> book;
    if (result.HasCombos) {
        book = comboWorkbook(result, m_texts, &error);
        if (!book)
            return fail(error);
    } else {
        book = BuildOpenBlueprint(result, m_texts, m_options, m_progress);
    }
    // Only the open encoder can fail on its own and report an error; the legacy encoder always
    // hands back bytes.
    const std::optional<QByteArray> bytes = EncodeXlsx(*book, &error);
    const bool written = bytes && writeAll(device, *bytes);
    // Logged before the two checks below, so a combination workbook logs E013 whether the encoder
    // or the device failed.
    if (!written && result.HasCombos)
        WriteLog(LogCode::E013);
    if (!bytes)
        return fail(error);
    if (!written)
        return fail(device->errorString());
    return true;
}

} // namespace tegulor
