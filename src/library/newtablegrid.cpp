/*
 * Holds the hand-typed colour-by-brick grid as rows of strings and turns it into a table text.
 * Initial and FromCsv produce grids, and setSize keeps every row exactly columnCount() cells wide,
 * so cell and setCell can index without further checks once a position is in range. CheckNewTable
 * must pass before BuildNewTableText gives a usable table; WriteNewTable runs the two in that
 * order and logs E030 on any failure.
 */
#include "library/newtablegrid.h"

#include "core/errorlog.h"
#include "core/textformat.h"
#include "library/bricklibrary.h"
#include "library/datasetwriter.h"
#include "library/tablecsv.h"
#include "library/wholenumber.h"

#include <algorithm>
#include <exception>

namespace tegulor {

namespace {

bool isComponent(const QString &text)
{
    // Text that WholeNumber cannot read, or reads outside 0..255, is false, so "256" or an empty
    // cell fails.
    const std::optional<int> v = WholeNumber(text);
    return v && *v >= 0 && *v <= 255;
}

} // namespace

NewTableGrid NewTableGrid::Initial(const InterfaceTexts &texts)
{
    NewTableGrid g;
    g.setSize(2, 2);
    // Each list has six entries, matching the 2 + 4 columns that setSize(2, 2) made, so replacing
    // whole rows keeps the row width intact.
    const QStringList rows[] = {
        {texts.it(545), texts.it(548), texts.it(549), texts.it(550), QStringLiteral("1x1"), QStringLiteral("1x2")},
        {texts.it(546), QStringLiteral("231"), QStringLiteral("225"), QStringLiteral("210"), QStringLiteral("10"), QStringLiteral("10")},
        {texts.it(547), QStringLiteral("70"), QStringLiteral("73"), QStringLiteral("79"), QStringLiteral("10"), QStringLiteral("10")},
    };
    for (int r = 0; r < 3; ++r)
        g.m_rows[r] = rows[r];
    return g;
}

std::optional<NewTableGrid> NewTableGrid::FromCsv(const QByteArray &contents, QString *error)
{
    QString why;
    std::optional<std::vector<QStringList>> rows = ParseCsv(contents, &why);
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (!rows)
        return fail(why);
    // Trailing rows whose fields are all empty are dropped; an empty row counts as all empty too,
    // so no blank line at the end becomes a colour.
    while (!rows->empty() && std::all_of(rows->back().cbegin(), rows->back().cend(), [](const QString &f) { return f.isEmpty(); }))
        rows->pop_back();
    int columns = 0;
    for (QStringList &row : *rows) {
        // Trailing empty fields are trimmed so padding does not widen the grid; the widest
        // remaining row sets the column count.
        while (!row.isEmpty() && row.back().isEmpty())
            row.removeLast();
        columns = std::max(columns, static_cast<int>(row.size()));
    }
    // For example, a header line and two colour lines of six fields each give colours = 2 and
    // bricks = 6 - 4 = 2.
    const int colours = static_cast<int>(rows->size()) - 1;
    const int bricks = columns - 4;
    if (colours < 1 || colours > MaxColours)
        return fail(QStringLiteral("the grid needs a header line and 1 to %1 colour lines, not %2 lines")
                        .arg(MaxColours).arg(rows->size()));
    if (bricks < 1 || bricks > MaxBricks)
        return fail(QStringLiteral("the grid needs name, red, green, blue and 1 to %1 brick columns, not %2 columns")
                        .arg(MaxBricks).arg(columns));
    NewTableGrid g;
    // setSize pads shorter rows with empty cells; rowCount() equals rows->size() here, and no row
    // is wider than columns, so every copied cell lands inside the grid.
    g.setSize(bricks, colours);
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < (*rows)[r].size(); ++c)
            g.setCell(c, r, (*rows)[r].at(c));
    return g;
}

QString NewTableGrid::cell(int column, int row) const
{
    // Out-of-range positions read as an empty string, which brickSize and the checks rely on.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_rows[row].at(column);
}

void NewTableGrid::setCell(int column, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    m_rows[row][column] = text;
}

void NewTableGrid::setSize(int leftRight, int upDown)
{
    // Sizes are clamped rather than refused: setSize(0, 500) gives 1 brick column and 200 colours.
    m_bricks = std::clamp(leftRight, 1, MaxBricks);
    m_colours = std::clamp(upDown, 1, MaxColours);
    // Growing adds empty rows that the loop below pads; shrinking drops the last rows. Cells that
    // remain keep their positions.
    m_rows.resize(size_t(rowCount()));
    for (QStringList &row : m_rows) {
        while (row.size() > columnCount())
            row.removeLast();
        while (row.size() < columnCount())
            row << QString();
    }
}

QString NewTableGrid::summary(const InterfaceTexts &texts) const
{
    return Format("%d %s / %d %s", {m_bricks, texts.it(477), m_colours, texts.it(478)});
}

std::optional<QRgb> NewTableGrid::rowColour(int row) const
{
    // Row 0 is the header row and never a colour.
    if (row < 1 || row >= rowCount())
        return std::nullopt;
    for (int c = 1; c <= 3; ++c)
        if (!isComponent(cell(c, row)))
            return std::nullopt;
    // The dereferences hold because isComponent has accepted all three cells.
    return qRgb(*WholeNumber(cell(1, row)), *WholeNumber(cell(2, row)), *WholeNumber(cell(3, row)));
}

std::optional<std::pair<int, int>> NewTableGrid::brickSize(int brick) const
{
    // Brick j lives in column j + 3. "1x2" splits at the 'x' into (1, 2); "ax3" gives (0, 3); only
    // a lowercase 'x' is looked for, so "2X4" gives no value.
    const QString header = cell(brick + 3, 0);
    const qsizetype x = header.indexOf(QLatin1Char('x'));
    if (x < 0)
        return std::nullopt;
    return std::make_pair(WholeNumber(header.left(x)).value_or(0), WholeNumber(header.mid(x + 1)).value_or(0));
}

bool NewTableGrid::beadsPossible() const
{
    for (int j = 1; j <= m_bricks; ++j) {
        const auto size = brickSize(j);
        // Only a side above 1 rules beads out; a header without a size, or with zero sides, does
        // not, and is left to the size check in CheckNewTable.
        if (size && (size->first > 1 || size->second > 1))
            return false;
    }
    return true;
}

NewTableCheck CheckNewTable(const NewTableGrid &grid, bool beads, QString *detail)
{
    auto bad = [detail](const QString &text) {
        if (detail)
            *detail = text;
        return NewTableCheck::BadCells;
    };
    // The bead rule is tested first, then every brick header, then the colours row by row; only
    // the first failure is reported, and *detail is written only for it.
    if (beads && !grid.beadsPossible()) {
        if (detail)
            *detail = QStringLiteral("a bead table takes only 1x1 pieces");
        return NewTableCheck::BeadsNeedOneByOne;
    }
    for (int j = 1; j <= grid.bricks(); ++j) {
        const auto size = grid.brickSize(j);
        // Both sides must be 1..MaxSide; a side read as 0 from non-numeric text fails here.
        if (!size || size->first < 1 || size->second < 1 || size->first > BrickLibrary::MaxSide
            || size->second > BrickLibrary::MaxSide)
            return bad(QStringLiteral("brick column %1: \"%2\" is not a size WxH of 1 to %3 studs")
                           .arg(j).arg(grid.cell(j + 3, 0)).arg(BrickLibrary::MaxSide));
    }
    for (int k = 1; k <= grid.colours(); ++k) {
        // A name of spaces only counts as missing.
        if (grid.cell(0, k).trimmed().isEmpty())
            return bad(QStringLiteral("colour %1 has no name").arg(k));
        for (int c = 1; c <= 3; ++c)
            if (!isComponent(grid.cell(c, k)))
                return bad(QStringLiteral("colour %1: \"%2\" is not a whole number from 0 to 255").arg(k).arg(grid.cell(c, k)));
        for (int j = 1; j <= grid.bricks(); ++j) {
            const std::optional<int> cost = WholeNumber(grid.cell(j + 3, k));
            if (!cost || *cost < 0)
                return bad(QStringLiteral("colour %1, brick column %2: the cost \"%3\" is not a whole number of 0 or more")
                               .arg(k).arg(j).arg(grid.cell(j + 3, k)));
        }
    }
    return NewTableCheck::Ok;
}

QString NewTableCheckMessage(NewTableCheck check, const InterfaceTexts &texts)
{
    switch (check) {
    case NewTableCheck::Ok:
        return {};
    case NewTableCheck::BeadsNeedOneByOne:
        return texts.it(479);
    case NewTableCheck::BadCells:
        break;
    }
    // Reached for BadCells and for any value not handled above.
    return texts.it(480) + QLatin1Char('\r') + texts.it(481);
}

QString BuildNewTableText(const NewTableGrid &grid, int unity, bool beads, const QString &databaseVersion)
{
    const QString no = QStringLiteral("false");
    XmlTextBuilder xml;
    xml.open("dataset");
    // The library field is "Beads" or "Lego" depending on the beads flag.
    AppendDatasetHeader(xml, {QString::number(unity), beads ? QStringLiteral("Beads") : QStringLiteral("Lego"),
                              QString(), no, databaseVersion, no});
    xml.open("set", {{"number", QString::number(grid.colours())}});
    for (int k = 1; k <= grid.colours(); ++k) {
        // The value_or fallbacks (black, size 0 x 0, cost 0) only take effect for a grid that did
        // not pass CheckNewTable.
        const QRgb rgb = grid.rowColour(k).value_or(0);
        AppendSetColour(xml, k, grid.cell(0, k), qRed(rgb), qGreen(rgb), qBlue(rgb));
    }
    xml.close();
    xml.open("bricks");
    for (int j = 1; j <= grid.bricks(); ++j) {
        const std::pair<int, int> size = grid.brickSize(j).value_or(std::make_pair(0, 0));
        xml.open("stone", {{"ID", QString::number(j)}});
        for (int k = 1; k <= grid.colours(); ++k) {
            // The cost is written as the number WholeNumber reads, not as the raw cell text.
            const QString cost = QString::number(WholeNumber(grid.cell(j + 3, k)).value_or(0));
            AppendStoneEntry(xml, k, grid.cell(0, k), size.first, size.second, cost, QStringLiteral("0"), QString());
        }
        xml.close();
    }
    // Each close ends the most recently opened element, so the opens and closes must stay paired
    // in this order.
    xml.close(); // bricks
    xml.close(); // dataset
    return xml.text();
}

bool WriteNewTable(const NewTableGrid &grid, const QString &path, int unity, bool beads,
                   const QString &databaseVersion)
{
    try {
        // The check runs again here, so a grid that fails it is never written, even when the
        // caller skipped CheckNewTable.
        if (CheckNewTable(grid, beads) == NewTableCheck::Ok
            && SaveXmlText(BuildNewTableText(grid, unity, beads, databaseVersion), path))
            return true;
    } catch (const std::exception &) {
        // Out of memory while building the text: reported as a failed save.
    }
    // Reached for a failed check, a failed save or a caught exception alike.
    WriteLog(LogCode::E030);
    return false;
}

int NewTableHint(int x, int y)
{
    // Worked positions: (300, 10) gives 202, (200, 50) gives 203, (300, 50) gives 204, (100, 5)
    // gives 205; the gaps x = 160, x = 295 and y = 21 with x >= 296 fall through to 0.
    if (y <= 20 && x >= 296)
        return 202;
    if (x >= 161 && x <= 294)
        return 203;
    if (y >= 22 && x >= 296)
        return 204;
    if (x < 160)
        return 205;
    return 0;
}

} // namespace tegulor
