/*
 * Turns the data window's picks over the BrickLink matrix into a colour table and writes that
 * table as XML. Picks are flag vectors sized to the matrix's columns (parts) and rows (colours).
 * `none` creates them empty, and PicksFor or PicksFromLibrary fills them. CellMakesEntry is the
 * single test of a usable cell; both passes of BuildLibraryFromPicks call it.
 * BuildBrickLinkTableText serialises a library, and WriteBrickLinkTable saves that text, logging
 * any failure.
 */
#include "bricklink/bricklinktable.h"

#include "bricklink/bricklinkreader.h"
#include "core/errorlog.h"
#include "core/rounding.h"

#include <QSet>
#include <algorithm>
#include <exception>

namespace tegulor {

BrickLinkPicks BrickLinkPicks::none(const BrickLinkMatrix &matrix)
{
    BrickLinkPicks picks;
    // Every flag starts false. PicksFromLibrary later writes parts[i] for each catalogue record i
    // and colours[i] for each BrickLink colour i, so it relies on the matrix having one column per
    // catalogue record and one row per colour.
    picks.parts.assign(static_cast<std::size_t>(matrix.columnCount()), false);
    picks.colours.assign(static_cast<std::size_t>(matrix.rowCount()), false);
    return picks;
}

int BrickLinkPicks::partCount() const
{
    // Counts the set flags, not the size of the vector.
    return static_cast<int>(std::count(parts.begin(), parts.end(), true));
}

int BrickLinkPicks::colourCount() const
{
    return static_cast<int>(std::count(colours.begin(), colours.end(), true));
}

BrickLinkPicks PicksFor(const BrickLinkMatrix &matrix, const QStringList &partIds,
                        const std::vector<int> &colourNumbers, QStringList *unknown)
{
    BrickLinkPicks picks = BrickLinkPicks::none(matrix);
    const BrickLinkData *data = matrix.data();
    // Without data the picks stay all false, and nothing is added to `unknown` even when it is
    // given.
    if (!data)
        return picks;
    // A repeated ID only sets the same flag again, but an unknown ID is added once for each
    // occurrence, for example "part 3001" twice.
    for (const QString &id : partIds) {
        const int column = data->catalogueIndexOf(id);
        if (column >= 0)
            picks.parts[static_cast<std::size_t>(column)] = true;
        else if (unknown)
            *unknown << QStringLiteral("part %1").arg(id);
    }
    for (int number : colourNumbers) {
        const int row = data->colourIndexOf(number);
        if (row >= 0)
            picks.colours[static_cast<std::size_t>(row)] = true;
        else if (unknown)
            *unknown << QStringLiteral("colour %1").arg(number);
    }
    return picks;
}

BrickLinkPicks PicksFromLibrary(const BrickLinkMatrix &matrix, const BrickLibrary &library)
{
    BrickLinkPicks picks = BrickLinkPicks::none(matrix);
    const BrickLinkData *data = matrix.data();
    if (!data)
        return picks;
    QSet<QString> ids;
    for (const BrickShape &s : library.shapes)
        ids.insert(s.Id);
    QSet<QString> names;
    for (const LibraryColour &c : library.colours)
        names.insert(c.Name);
    // Matching is by exact text. Shapes match on Id against the catalogue's PartId, and colours
    // match on Name against the BrickLink colour name rather than on number.
    for (std::size_t i = 0; i < data->catalogue.size(); ++i)
        picks.parts[i] = ids.contains(data->catalogue[i].PartId);
    for (std::size_t i = 0; i < data->colours.size(); ++i)
        picks.colours[i] = names.contains(data->colours[i].Name);
    return picks;
}

int PickedCellCount(const BrickLinkMatrix &matrix, const BrickLinkPicks &picks)
{
    int count = 0;
    for (int column = 0; column < matrix.columnCount(); ++column) {
        if (!picks.part(column))
            continue;
        // Only the rows that rowsOfColumn lists are looked at. A cell counts when its quantity
        // parses as a whole number at all, including "0" or "-2", and its price is not checked.
        // This count can therefore exceed the number of entries BuildLibraryFromPicks makes.
        for (int row : matrix.rowsOfColumn(column))
            if (picks.colour(row) && ParseBrickLinkWholeNumber(matrix.quantity(column, row)))
                ++count;
    }
    return count;
}

bool CellMakesEntry(const BrickLinkMatrix &matrix, int column, int row, double *price)
{
    const BrickLinkData *data = matrix.data();
    if (!data || column < 0 || column >= matrix.columnCount())
        return false;
    // The optional is tested for presence, so a quantity of "0" passes this test.
    if (!ParseBrickLinkWholeNumber(matrix.quantity(column, row)))
        return false;
    const std::optional<double> value = ParseBrickLinkDecimal(matrix.price(column, row));
    // Empty, non-numeric, zero or negative prices are refused; "0,00" fails here.
    if (!value || *value <= 0.0)
        return false;
    const CatalogueRecord &part = data->catalogue[static_cast<std::size_t>(column)];
    // Width and Length must each lie in 1..MaxSide; for example, a part with width 0 in the
    // catalogue is never made into an entry.
    auto sideOk = [](int side) { return side >= 1 && side <= BrickLibrary::MaxSide; };
    if (!sideOk(part.Width) || !sideOk(part.Length))
        return false;
    if (price)
        *price = *value;
    return true;
}

BrickLibrary BuildLibraryFromPicks(const BrickLinkMatrix &matrix, const BrickLinkPicks &picks, int unity)
{
    // Works in two passes: the first finds the member columns and the rows they use, and the
    // second fills the entries. With no data every cell fails CellMakesEntry, so both lists stay
    // empty and data is never dereferenced.
    const BrickLinkData *data = matrix.data();
    // Members: picked parts and colours with at least one usable cell among
    // the picks of the other side.
    std::vector<int> shapeColumns;
    std::vector<int> colourRows;
    // Maps a matrix row to its colour index in the new library, or -1 for rows that are not kept;
    // if only rows 4 and 9 are used, slot 4 is 0 and slot 9 is 1.
    std::vector<int> colourSlot(static_cast<std::size_t>(matrix.rowCount()), -1);
    std::vector<char> rowUsed(static_cast<std::size_t>(matrix.rowCount()), 0);
    for (int column = 0; column < matrix.columnCount(); ++column) {
        if (!picks.part(column))
            continue;
        bool used = false;
        for (int row : matrix.rowsOfColumn(column)) {
            if (picks.colour(row) && CellMakesEntry(matrix, column, row)) {
                used = true;
                rowUsed[static_cast<std::size_t>(row)] = 1;
            }
        }
        if (used)
            shapeColumns.push_back(column);
    }
    // Walks the rows in matrix order, so library colours keep the matrix's row order rather than
    // the order in which parts first used them.
    for (int row = 0; row < matrix.rowCount(); ++row) {
        if (rowUsed[static_cast<std::size_t>(row)]) {
            colourSlot[static_cast<std::size_t>(row)] = static_cast<int>(colourRows.size());
            colourRows.push_back(row);
        }
    }

    BrickLibrary library;
    library.clear();
    library.KindName = QStringLiteral("Lego");
    library.Unity = unity;
    library.UsesBrickLink = true;
    // Sizes shapes, colours and the entry grid before the loops below index into them.
    library.resize(static_cast<int>(shapeColumns.size()), static_cast<int>(colourRows.size()));
    for (std::size_t c = 0; c < colourRows.size(); ++c) {
        const BrickLinkColour &bl = data->colours[static_cast<std::size_t>(colourRows[c])];
        LibraryColour &colour = library.colours[c];
        colour.Number = bl.Number;
        colour.Name = bl.Name;
        colour.setRgb(bl.Red, bl.Green, bl.Blue);
        colour.Active = true;
        colour.Ticked = true;
    }
    const QString noFile = QStringLiteral("No file");
    for (std::size_t s = 0; s < shapeColumns.size(); ++s) {
        const int column = shapeColumns[s];
        const CatalogueRecord &part = data->catalogue[static_cast<std::size_t>(column)];
        BrickShape &shape = library.shapes[s];
        shape.Id = part.PartId;
        shape.Width = part.Width;
        // The catalogue's Length is stored as the shape's Height.
        shape.Height = part.Length;
        shape.Active = true;
        for (int row : matrix.rowsOfColumn(column)) {
            double price = 0.0;
            const int c = colourSlot[static_cast<std::size_t>(row)];
            // Repeats the first pass's test to fetch the price. Rows not kept, unpicked rows and
            // unusable cells are skipped.
            if (c < 0 || !picks.colour(row) || !CellMakesEntry(matrix, column, row, &price))
                continue;
            BrickColourEntry &e = library.entry(static_cast<int>(s), c);
            e.Available = 1;
            // For example, price 0.12 with unity 100 gives Round(12.0).
            e.Cost = Round(price * unity);
            e.Amount = 0;
            // The picture name is keyed by colour, width and height, so shapes of the same size in
            // one colour share it.
            library.setPictureFile(c, shape.Width, shape.Height, noFile);
        }
    }
    library.buildEntryTexts();
    library.buildShapeBySize();
    // LargestSide grows to the longest Width or Height among all shapes, starting from whatever
    // clear() left.
    for (const BrickShape &s : library.shapes)
        library.LargestSide = std::max({library.LargestSide, s.Width, s.Height});
    return library;
}

QString BuildBrickLinkTableText(const BrickLibrary &library, const TableWriteContext &context)
{
    XmlTextBuilder xml;
    xml.open("dataset");
    AppendDatasetHeader(xml, {QString::number(library.Unity), QStringLiteral("Lego"), context.BricksFolder,
                              BoolText(library.UsesBrickLink), context.DatabaseVersion, std::nullopt});
    xml.open("set", {{"number", QString::number(library.ColourCount)}});
    for (const LibraryColour &c : library.colours)
        if (c.Active)
            AppendSetColour(xml, c.Number, c.Name, c.Red, c.Green, c.Blue);
    xml.close();
    xml.open("bricks");
    for (int s = 0; s < library.ShapeCount; ++s) {
        const BrickShape &shape = library.shapes[static_cast<std::size_t>(s)];
        xml.open("stone", {{"ID", shape.Id}});
        // Only offered entries are written, so a shape with none becomes an empty stone element.
        for (int c = 0; c < library.ColourCount; ++c) {
            const BrickColourEntry &e = library.entry(s, c);
            if (e.Available != 1)
                continue;
            const LibraryColour &colour = library.colours[static_cast<std::size_t>(c)];
            AppendStoneEntry(xml, colour.Number, colour.Name, shape.Width, shape.Height, QString::number(e.Cost),
                             QString::number(e.Amount), library.pictureFile(c, shape.Width, shape.Height));
        }
        xml.close();
    }
    xml.close(); // bricks
    xml.close(); // dataset
    return xml.text();
}

bool WriteBrickLinkTable(const BrickLibrary &library, const QString &path, const TableWriteContext &context,
                         QString *error)
{
    // Any std::exception from building or saving is reported as "out of memory". Both that case
    // and a false return from SaveXmlText fall through to the E015 log entry.
    try {
        if (SaveXmlText(BuildBrickLinkTableText(library, context), path, error))
            return true;
    } catch (const std::exception &) {
        if (error)
            *error = QStringLiteral("out of memory");
    }
    WriteLog(LogCode::E015);
    return false;
}

bool IsValidTableName(const QString &name)
{
    // The checks run on the trimmed text, so " a " passes while "my/table", "c:x" and a name
    // holding a tab fail.
    const QString t = name.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    for (const QChar c : t)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace tegulor
