/*
 * Builds a colour table from a palette and writes a palette library as XML dataset text.
 * BuildPaletteLibrary fills a new BrickLibrary from the palette's colours and the fixed shape
 * list, and prices each shape with PaletteShapeCost. PaletteDatasetText takes its header values
 * and first stone from rowFor and emits each stone through appendStone. WritePaletteDataset saves
 * that text and logs E029 on any failure, including an exception thrown while the text is built.
 */
#include "library/palettelibrary.h"

#include "core/errorlog.h"
#include "core/rounding.h"
#include "library/datasetwriter.h"
#include "library/xmltextbuilder.h"

#include <cmath>
#include <exception>

namespace tegulor {

namespace {

struct ShapeSize {
    int width;
    int height;
};

// The order matters: index s picks both this entry and library.shapes[s], and a bead table takes
// only the first entry (1 x 1).
constexpr ShapeSize kPaletteShapes[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6},
                                        {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 6}};

struct KindRow {
    const char *library;
    const char *bricklink;
    int unity;
    const char *firstStone;
    int width;
    int height;
    int cost;
};

// Beads breaks out of the switch to the final return, which also answers any value outside the
// four enumerators.
KindRow rowFor(PaletteDatasetKind kind)
{
    switch (kind) {
    case PaletteDatasetKind::Lego: return {"Lego", "True", 100, "3005", 1, 1, 10};
    case PaletteDatasetKind::Duplo: return {"Lego", "True", 100, "3437", 2, 2, 50};
    case PaletteDatasetKind::Ministeck: return {"Ministeck", "False", 10000, "1x1", 1, 1, 75};
    case PaletteDatasetKind::Beads: break;
    }
    return {"Beads", "False", 1000, "1 x 1", 1, 1, 2};
}

// Writes one stone element with one entry per library colour, in library order, active or not.
// Every entry gets the same size and cost, the fixed "0" and an empty text.
void appendStone(XmlTextBuilder &xml, const BrickLibrary &library, const QString &id, int width, int height,
                 int cost)
{
    xml.open("stone", {{"ID", id}});
    for (const LibraryColour &colour : library.colours)
        AppendStoneEntry(xml, colour.Number, colour.Name, width, height, QString::number(cost),
                         QStringLiteral("0"), QString());
    xml.close();
}

} // namespace

int PaletteShapeCost(int width, int height)
{
    // Worked values: 1 x 1 gives 2.2551, so 2; 1 x 2 gives 2.2551 x 0.698 ≈ 1.57, so 2; 2 x 2
    // gives 2.2551 x 0.488 ≈ 1.10, so 1.
    return Round(2.2551 * std::pow(static_cast<double>(width) * height, -0.518));
}

std::optional<BrickLibrary> BuildPaletteLibrary(const StandardPalette &palette, const BrickLibrary &current)
{
    const int colours = static_cast<int>(palette.size());
    const int shapes = current.IsBeads ? 1 : static_cast<int>(std::size(kPaletteShapes));
    // The product is taken in qint64 so that a huge palette times ten shapes cannot overflow int
    // before the comparison; an empty palette is refused as well.
    if (colours == 0 || static_cast<qint64>(colours) * shapes > BrickLibrary::MaxEntries)
        return std::nullopt;
    // Everything is built in a local, so an exception from allocation (for example in resize)
    // yields no value and the caller's table stays as it was.
    try {
        BrickLibrary library;
        library.Unity = current.Unity;
        // Only "Ministeck" is carried over; any other kind name becomes "Lego".
        library.KindName = current.KindName == QLatin1String("Ministeck") ? current.KindName
                                                                           : QStringLiteral("Lego");
        library.IsBeads = current.IsBeads;
        library.CatalogueVersion = current.CatalogueVersion;
        // Sizes the colour, shape and entry storage; it must come before any indexing below.
        library.resize(shapes, colours);
        for (int p = 0; p < colours; ++p) {
            const StandardColour &source = palette[static_cast<size_t>(p)];
            LibraryColour &colour = library.colours[static_cast<size_t>(p)];
            colour.Number = p;
            colour.Name = PaletteColourName(source);
            colour.setRgb(source.Red, source.Green, source.Blue);
            colour.Active = true;
            colour.Ticked = true;
        }
        for (int s = 0; s < shapes; ++s) {
            BrickShape &shape = library.shapes[static_cast<size_t>(s)];
            shape.Width = kPaletteShapes[s].width;
            shape.Height = kPaletteShapes[s].height;
            shape.Id = QStringLiteral("%1 x %2").arg(shape.Width).arg(shape.Height);
            shape.Active = true;
            // Keeps the largest side seen so far; with all ten shapes the 1 x 8 makes it at least
            // 8.
            library.LargestSide = std::max({library.LargestSide, shape.Width, shape.Height});
            // The cost depends on the size only, so it is computed once and given to every colour
            // of the shape.
            const int cost = PaletteShapeCost(shape.Width, shape.Height);
            for (int c = 0; c < colours; ++c) {
                BrickColourEntry &entry = library.entry(s, c);
                entry.Available = 1;
                entry.Cost = cost;
                entry.Amount = 0;
            }
        }
        // The derived texts and the size lookup are built last, once all widths, heights and
        // entries hold their final values.
        library.buildEntryTexts();
        library.buildShapeBySize();
        return library;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<PaletteDatasetKind> PaletteDatasetKindFromName(const QString &name)
{
    // Trimming and lowering mean that " Lego " and "LEGO" both match.
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("lego"))
        return PaletteDatasetKind::Lego;
    if (key == QLatin1String("duplo"))
        return PaletteDatasetKind::Duplo;
    if (key == QLatin1String("ministeck"))
        return PaletteDatasetKind::Ministeck;
    if (key == QLatin1String("beads"))
        return PaletteDatasetKind::Beads;
    return std::nullopt;
}

QString PaletteDatasetText(const BrickLibrary &library, PaletteDatasetKind kind, const QString &bricksFolder,
                           const QString &databaseVersion)
{
    const KindRow row = rowFor(kind);
    XmlTextBuilder xml;
    xml.open("dataset");
    AppendDatasetHeader(xml, {QString::number(row.unity), QString::fromLatin1(row.library), bricksFolder,
                              QString::fromLatin1(row.bricklink), databaseVersion, BoolText(false)});
    xml.open("set", {{"number", QString::number(library.ColourCount)}});
    for (const LibraryColour &colour : library.colours)
        AppendSetColour(xml, colour.Number, colour.Name, colour.Red, colour.Green, colour.Blue);
    xml.close();
    xml.open("bricks");
    appendStone(xml, library, QString::fromLatin1(row.firstStone), row.width, row.height, row.cost);
    // Only Ministeck adds stones, four of them at the first stone's cost; "L-shape" takes the 2 x
    // 2 size.
    if (kind == PaletteDatasetKind::Ministeck) {
        appendStone(xml, library, QStringLiteral("1x2"), 1, 2, row.cost);
        appendStone(xml, library, QStringLiteral("1x3"), 1, 3, row.cost);
        appendStone(xml, library, QStringLiteral("2x2"), 2, 2, row.cost);
        appendStone(xml, library, QStringLiteral("L-shape"), 2, 2, row.cost);
    }
    xml.close(); // bricks
    xml.close(); // dataset
    return xml.text();
}

bool WritePaletteDataset(const BrickLibrary &library, PaletteDatasetKind kind, const QString &path,
                         const QString &bricksFolder, const QString &databaseVersion, QString *error)
{
    // Both the building and the saving sit in the try. A save that returns false leaves *error to
    // SaveXmlText, while an exception sets the message below; either way the code falls through to
    // the log and returns false.
    try {
        if (SaveXmlText(PaletteDatasetText(library, kind, bricksFolder, databaseVersion), path, error))
            return true;
    } catch (const std::exception &) {
        if (error)
            *error = QStringLiteral("out of memory while building the table");
    }
    WriteLog(LogCode::E029);
    return false;
}

} // namespace tegulor
