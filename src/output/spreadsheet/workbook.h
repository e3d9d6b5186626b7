#pragma once
// A format-neutral workbook: sheets of cells (numbers, texts, formulas with
// their computed value), cell styles (font, fill, borders, alignment, number
// format), column widths and row heights. The blueprint layouts fill one of
// these; the legacy .xls and the .xlsx encoders each turn it into a file, so
// both formats carry the same sheets cell for cell.
//
// Rows and columns count from 0 here; A1 references in formulas count from 1
// as spreadsheets show them.
#include <QColor>
#include <QString>

#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tegulor {

enum class CellHAlign { General, Left, Centre, Right };
enum class CellVAlign { Bottom, Centre, Top };

struct CellStyle {
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10.0;
    QRgb fontColour = 0xFF000000;
    bool bold = false;
    std::optional<QRgb> fill;      // solid fill; none when empty
    bool borderLeft = false, borderRight = false, borderTop = false, borderBottom = false;
    QRgb borderColour = 0xFF000000;
    CellHAlign hAlign = CellHAlign::General;
    CellVAlign vAlign = CellVAlign::Bottom;
    QString numberFormat;          // empty: General; "0.00" for prices

    bool operator==(const CellStyle &other) const = default;
};

struct Cell {
    enum class Kind { Blank, Number, Text, Formula };
    Kind kind = Kind::Blank;
    double number = 0.0;  // the value, or a formula's computed result
    QString text;         // the text, or the formula without its leading "="
    int style = 0;        // index into Workbook::styles()
};

class Worksheet {
public:
    explicit Worksheet(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    void setNumber(int row, int col, double value, int style = 0);
    void setText(int row, int col, const QString &text, int style = 0);
    // `formula` without "="; `value` is what it evaluates to, stored with it
    // so that readers that do not recalculate still show the right total.
    void setFormula(int row, int col, const QString &formula, double value, int style = 0);
    // Gives a cell a style, keeping its content (an empty cell becomes blank).
    void setStyle(int row, int col, int style);
    void clear(int row, int col);
    const Cell *cell(int row, int col) const;

    void setColumnWidthChars(int col, double characters);
    void setColumnWidthPixels(int col, int pixels);
    void setRowHeightPoints(int row, double points);
    void setRowHeightPixels(int row, int pixels);

    // Cells in row order, then column order.
    const std::map<std::pair<int, int>, Cell> &cells() const { return m_cells; }
    // Column widths in characters and pixels (whichever was set), row heights
    // in points or pixels.
    struct Width { double value; bool pixels; };
    const std::map<int, Width> &columnWidths() const { return m_columnWidths; }
    const std::map<int, Width> &rowHeights() const { return m_rowHeights; }

    int lastRow() const;    // -1 when empty
    int lastColumn() const; // -1 when empty

private:
    Cell &at(int row, int col) { return m_cells[{row, col}]; }

    QString m_name;
    std::map<std::pair<int, int>, Cell> m_cells;
    std::map<int, Width> m_columnWidths;
    std::map<int, Width> m_rowHeights;
};

class Workbook {
public:
    Workbook(); // style 0 is the default style

    // The index of a style equal to `style`, added when new.
    int style(const CellStyle &style);
    const std::vector<CellStyle> &styles() const { return m_styles; }

    // The returned reference stays valid while more sheets are added.
    Worksheet &addSheet(const QString &name);
    std::deque<Worksheet> &sheets() { return m_sheets; }
    const std::deque<Worksheet> &sheets() const { return m_sheets; }

    // Colours that the legacy format's 56-entry palette should hold first,
    // in order (entry 1 = the first colour). The rest keep their defaults.
    void setPreferredPalette(std::vector<QRgb> colours) { m_palette = std::move(colours); }
    const std::vector<QRgb> &preferredPalette() const { return m_palette; }

private:
    std::vector<CellStyle> m_styles;
    std::deque<Worksheet> m_sheets; // references stay valid as sheets are added
    std::vector<QRgb> m_palette;
};

// "A", ..., "Z", "AA", ... for a column counted from 0.
QString ColumnLetters(int col);
// "B7" for row 6, column 1 (both from 0).
QString CellReference(int row, int col);

} // namespace tegulor
