/*
 * Writes the workbook through libxlsxwriter into a file in a temporary folder and reads the bytes
 * back. Each style becomes one library format in style order, so a cell's style number indexes
 * that list directly. Every sheet then gets its widths, heights and cells, and closing the
 * workbook writes the file. Each failure returns no value, with a message in *error when error is
 * not null.
 */
#include "output/spreadsheet/xlsxencoder.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>

namespace tegulor {

namespace {

// Drops the alpha byte, keeping the 24-bit RGB value.
lxw_color_t rgb(QRgb c) { return lxw_color_t(c & 0xFFFFFF); }

// Adds a new format on every call, even for equal styles. General horizontal and Bottom vertical
// alignment set nothing and keep the library's default, as does an empty number format.
lxw_format *formatFor(lxw_workbook *book, const CellStyle &style)
{
    lxw_format *f = workbook_add_format(book);
    const QByteArray font = style.fontName.toUtf8();
    format_set_font_name(f, font.constData());
    format_set_font_size(f, style.fontSize);
    format_set_font_color(f, rgb(style.fontColour));
    if (style.bold)
        format_set_bold(f);
    if (style.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgb(*style.fill));
    }
    const lxw_color_t edge = rgb(style.borderColour);
    if (style.borderLeft) { format_set_left(f, LXW_BORDER_THIN); format_set_left_color(f, edge); }
    if (style.borderRight) { format_set_right(f, LXW_BORDER_THIN); format_set_right_color(f, edge); }
    if (style.borderTop) { format_set_top(f, LXW_BORDER_THIN); format_set_top_color(f, edge); }
    if (style.borderBottom) { format_set_bottom(f, LXW_BORDER_THIN); format_set_bottom_color(f, edge); }
    switch (style.hAlign) {
    case CellHAlign::General: break;
    case CellHAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
    case CellHAlign::Centre: format_set_align(f, LXW_ALIGN_CENTER); break;
    case CellHAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
    }
    switch (style.vAlign) {
    case CellVAlign::Bottom: break;
    case CellVAlign::Centre: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
    case CellVAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
    }
    if (!style.numberFormat.isEmpty()) {
        const QByteArray nf = style.numberFormat.toUtf8();
        format_set_num_format(f, nf.constData());
    }
    return f;
}

// An empty name falls back to a 1-based number: an unnamed third sheet becomes "Sheet3".
QString safeSheetName(const QString &name, int index)
{
    QString n = name;
    for (QChar &c : n)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u'_';
    n = n.left(31);
    return n.isEmpty() ? QStringLiteral("Sheet%1").arg(index + 1) : n;
}

} // namespace

std::optional<QByteArray> EncodeXlsx(const Workbook &workbook, QString *error)
{
    // The library writes to a named file: use a private temporary folder.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        if (error)
            *error = QStringLiteral("no temporary folder: ") + dir.errorString();
        return std::nullopt;
    }
    // encodeName gives the path in the local 8-bit encoding that the library's C calls take.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = nullptr;
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        if (error)
            *error = QStringLiteral("cannot start the workbook");
        return std::nullopt;
    }
    // Built before any sheet so that formats[cell.style] resolves for every cell.
    std::vector<lxw_format *> formats;
    formats.reserve(workbook.styles().size());
    for (const CellStyle &style : workbook.styles())
        formats.push_back(formatFor(book, style));

    int sheetIndex = 0;
    for (const Worksheet &sheet : workbook.sheets()) {
        const QByteArray name = safeSheetName(sheet.name(), sheetIndex++).toUtf8();
        lxw_worksheet *ws = workbook_add_worksheet(book, name.constData());
        // The workbook is closed before returning so it is not left open on this path.
        if (!ws) {
            workbook_close(book);
            if (error)
                *error = QStringLiteral("cannot add the sheet ") + sheet.name();
            return std::nullopt;
        }
        // Pixel widths are truncated to whole pixels; other widths go to the library as character
        // widths.
        for (const auto &[col, width] : sheet.columnWidths()) {
            if (width.pixels)
                worksheet_set_column_pixels(ws, lxw_col_t(col), lxw_col_t(col), uint32_t(width.value), nullptr);
            else
                worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width.value, nullptr);
        }
        for (const auto &[row, height] : sheet.rowHeights()) {
            if (height.pixels)
                worksheet_set_row_pixels(ws, lxw_row_t(row), uint32_t(height.value), nullptr);
            else
                worksheet_set_row(ws, lxw_row_t(row), height.value, nullptr);
        }
        for (const auto &[where, cell] : sheet.cells()) {
            const lxw_row_t row = lxw_row_t(where.first);
            const lxw_col_t col = lxw_col_t(where.second);
            lxw_format *f = formats[size_t(cell.style)];
            switch (cell.kind) {
            case Cell::Kind::Blank:
                worksheet_write_blank(ws, row, col, f);
                break;
            case Cell::Kind::Number:
                worksheet_write_number(ws, row, col, cell.number, f);
                break;
            case Cell::Kind::Text: {
                const QByteArray text = cell.text.toUtf8();
                worksheet_write_string(ws, row, col, text.constData(), f);
                break;
            }
            case Cell::Kind::Formula: {
                const QByteArray formula = cell.text.toUtf8();
                // The formula goes in with cell.number as its stored result, so a reader that does
                // not recalculate still shows the value.
                worksheet_write_formula_num(ws, row, col, formula.constData(), f, cell.number);
                break;
            }
            }
        }
    }
    // Closing is the step that writes the file, so its result decides success before anything is
    // read back.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return std::nullopt;
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Read while dir is still in scope; the folder is deleted when the function returns.
    return file.readAll();
}

} // namespace tegulor
