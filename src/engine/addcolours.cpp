/*
 * Builds and writes a colour table made from a picture's representative colours.
 * AddColoursOnTheFly checks the name, asks the quantiser for a palette, hands it to
 * BuildAddColoursTable, turns the result into dataset text with AddColoursTableText and saves it,
 * stopping with its own status at the first step that fails. BuildAddColoursTable picks the new
 * colours: either the first palette colours, or those farthest from the existing table via
 * farthestColours. It passes them through a Snapper when a standard is there. It then lays out
 * kept colours, new colours, active shapes and their entries in a fresh BrickLibrary.
 */
#include "engine/addcolours.h"

#include "core/errorlog.h"
#include "core/interfacetexts.h"
#include "core/options.h"
#include "core/shellsortpairs.h"
#include "core/textformat.h"
#include "engine/matching/colourreduction.h"
#include "library/datasetwriter.h"
#include "library/xmltextbuilder.h"

#include <QSet>

#include <algorithm>
#include <exception>

namespace tegulor {

namespace {

// Cost given to every new-colour entry of a shape that has no available entry with a positive cost
// in the source table.
constexpr int NoCostCost = 10000000;

// Result of nearestOf: an index into the candidates and the distance found. The defaults are what
// an empty candidate list returns; 765 is 3 × 255, the largest possible distance.
struct Nearest {
    int index = 0;
    int distance = 765;
};

// The nearest candidate by |dR| + |dG| + |dB|. The best starts at 765 and is
// replaced only by a strictly smaller distance, so the lowest index wins ties
// (and index 0 stands when nothing comes closer than 765).
Nearest nearestOf(const std::vector<QRgb> &candidates, QRgb colour)
{
    Nearest best;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const QRgb c = candidates[i];
        // Example: (10, 20, 30) against (13, 18, 30) gives 3 + 2 + 0 = 5.
        const int d = std::abs(qRed(c) - qRed(colour)) + std::abs(qGreen(c) - qGreen(colour))
                      + std::abs(qBlue(c) - qBlue(colour));
        if (d < best.distance) {
            best.distance = d;
            best.index = static_cast<int>(i);
        }
    }
    return best;
}

// A colour chosen for the new table, with the name it will be written under.
struct NewColour {
    QRgb rgb;
    QString name;
};

// Snaps palette colours to the standard, one by one, leaving out a standard
// colour that is already in the new table.
class Snapper {
public:
    // m_rgb holds the standard colours as QRgb and m_taken one clear flag per colour, both in the
    // standard's order, so one index from nearestOf addresses m_standard, m_rgb and m_taken alike.
    // The standard is held by reference and must outlive the Snapper.
    explicit Snapper(const StandardPalette &standard) : m_standard(standard), m_taken(standard.size(), false)
    {
        m_rgb.reserve(standard.size());
        for (const StandardColour &s : standard)
            m_rgb.push_back(qRgb(s.Red, s.Green, s.Blue));
    }

    void add(QRgb colour, std::vector<NewColour> &out)
    {
        // When several palette colours snap to the same standard colour, only the first adds it.
        // The output can therefore hold fewer colours than were offered: three colours all nearest
        // to standard index 4 add one entry.
        const int k = nearestOf(m_rgb, colour).index;
        if (m_taken[k])
            return;
        m_taken[k] = true;
        const StandardColour &s = m_standard[k];
        out.push_back({m_rgb[k], s.Code + QStringLiteral(" - ") + s.Name});
    }

private:
    const StandardPalette &m_standard;
    std::vector<QRgb> m_rgb;
    std::vector<bool> m_taken;
};

// The palette colours that become new colours when the table is kept: the
// last newCols positions after sorting by the distance to the nearest table
// colour. With a full palette of newCols + ColourCount entries these are the
// positions ColourCount + 1 .. N; a smaller palette (a picture of few
// colours, or the quantiser's limit of 256) gives its farthest ones.
std::vector<QRgb> farthestColours(const BrickLibrary &library, const std::vector<QRgb> &palette, int newCols)
{
    // Only active colours are targets; with none, every distance comes out as 765.
    std::vector<QRgb> existing;
    for (const LibraryColour &c : library.colours)
        if (c.Active)
            existing.push_back(qRgb(c.Red, c.Green, c.Blue));
    const int n = static_cast<int>(palette.size());
    // Both arrays are used from index 1 to n, with slot 0 left at 0. positions carries each
    // distance's 1-based palette index through the sort.
    std::vector<int> distances(n + 1, 0);
    std::vector<int> positions(n + 1, 0);
    for (int i = 0; i < n; ++i) {
        distances[i + 1] = nearestOf(existing, palette[i]).distance;
        positions[i + 1] = i + 1;
    }
    ShellSortPairs(distances, positions, n);
    std::vector<QRgb> chosen;
    // Example: n = 10 and newCols = 3 take p = 8, 9 and 10. A newCols above n starts at 1 and
    // takes the whole palette; newCols 0 starts at n + 1 and takes none.
    for (int p = std::max(1, n - newCols + 1); p <= n; ++p)
        chosen.push_back(palette[positions[p] - 1]);
    return chosen;
}

} // namespace

std::optional<BrickLibrary> BuildAddColoursTable(const BrickLibrary &library, const std::vector<QRgb> &palette,
                                                 int newCols, bool onlyCustom,
                                                 const std::optional<StandardPalette> &standard)
{
    // A standard that is given but empty counts as none.
    const bool hasStandard = standard && !standard->empty();
    newCols = std::max(0, newCols);

    std::vector<NewColour> added;
    if (onlyCustom) {
        // The first newCols palette colours, or the whole palette when it is shorter.
        const size_t count = std::min(palette.size(), static_cast<size_t>(newCols));
        if (hasStandard) {
            Snapper snapper(*standard);
            for (size_t i = 0; i < count; ++i)
                snapper.add(palette[i], added);
        } else {
            for (size_t i = 0; i < count; ++i)
                added.push_back({palette[i], Format("RGB %d-%d-%d", {qRed(palette[i]), qGreen(palette[i]),
                                                                      qBlue(palette[i])})});
        }
    } else {
        if (!hasStandard)
            return std::nullopt;
        Snapper snapper(*standard);
        for (QRgb colour : farthestColours(library, palette, newCols))
            snapper.add(colour, added);
    }

    // Colours: the kept ones (only the real colours, not the empty slots a
    // damaged `set` leaves), then the new ones.
    std::vector<int> kept;
    // In only-custom mode nothing is kept, and the new table holds the added colours alone.
    if (!onlyCustom)
        for (int c = 0; c < library.ColourCount; ++c)
            if (library.colours[c].Active)
                kept.push_back(c);
    // Shapes: the active ones; a stone without entries has no size to write.
    std::vector<int> shapes;
    for (int s = 0; s < library.ShapeCount; ++s)
        if (library.shapes[s].Active && library.shapes[s].Width > 0 && library.shapes[s].Height > 0)
            shapes.push_back(s);

    BrickLibrary table;
    table.Unity = library.Unity;
    // Apart from the unity taken from the source table, the header fields are fixed values, the
    // same ones AddColoursTableText writes.
    table.KindName = QStringLiteral("Lego");
    table.UsesBrickLink = false;
    table.CatalogueVersion = QStringLiteral("1.8.8.9");
    table.HasCombos = false;
    table.AllPicturesPresent = false;
    // Sized as shapes × (kept + added) colours. Kept colours take the first slots and added ones
    // follow in the order they were chosen.
    table.resize(static_cast<int>(shapes.size()), static_cast<int>(kept.size() + added.size()));

    QSet<int> usedNumbers;
    for (size_t k = 0; k < kept.size(); ++k) {
        LibraryColour &c = table.colours[k];
        c = library.colours[kept[k]];
        c.Active = true;
        c.Ticked = true;
        usedNumbers.insert(c.Number);
    }
    // New colours count 1, 2, ... on their own; added to a kept table they
    // count from ColourCount and step over numbers in use, because an entry
    // is tied to its colour by number alone.
    int next = onlyCustom ? 1 : library.ColourCount;
    for (size_t a = 0; a < added.size(); ++a) {
        // Example: with ColourCount 40 and numbers 40 and 41 in use by kept colours, the first new
        // colour gets 42 and the next 43.
        while (usedNumbers.contains(next))
            ++next;
        LibraryColour &c = table.colours[kept.size() + a];
        c.Number = next;
        usedNumbers.insert(next++);
        c.Name = added[a].name;
        c.setRgb(qRed(added[a].rgb), qGreen(added[a].rgb), qBlue(added[a].rgb));
        c.Active = true;
        c.Ticked = true;
    }

    for (size_t j = 0; j < shapes.size(); ++j) {
        const int s = shapes[j];
        BrickShape &shape = table.shapes[j];
        shape = library.shapes[s];
        // The L shape's index follows that shape to its new position in the compacted shape list.
        if (s == library.LShapeIndex)
            table.LShapeIndex = static_cast<int>(j);
        table.LargestSide = std::max({table.LargestSide, shape.Width, shape.Height});

        int cheapest = 0;
        // The cheapest cost is taken over every colour slot of the source, active or not, counting
        // only entries with Available 1 and a positive cost. Costs 0, 12 and 8 give 8.
        for (int c = 0; c < library.ColourCount; ++c) {
            const BrickColourEntry &e = library.entry(s, c);
            if (e.Available == 1 && e.Cost > 0 && (cheapest == 0 || e.Cost < cheapest))
                cheapest = e.Cost;
        }
        const int newCost = cheapest > 0 ? cheapest : NoCostCost;

        // A kept colour keeps only the entries it had as available, with the same cost; its other
        // entries stay as resize left them.
        for (size_t k = 0; k < kept.size(); ++k) {
            const BrickColourEntry &source = library.entry(s, kept[k]);
            if (source.Available != 1)
                continue;
            BrickColourEntry &e = table.entry(static_cast<int>(j), static_cast<int>(k));
            e.Available = 1;
            e.Cost = source.Cost;
        }
        for (size_t a = 0; a < added.size(); ++a) {
            BrickColourEntry &e = table.entry(static_cast<int>(j), static_cast<int>(kept.size() + a));
            e.Available = 1;
            e.Cost = newCost;
        }
    }
    // The derived look-ups are built only once every colour, shape and entry is in place.
    table.buildEntryTexts();
    table.buildShapeBySize();
    return table;
}

// Writes the dataset header, then a set of every colour slot by number, name and RGB. Then comes
// one stone per shape, listing only its entries with Available 1, each with its cost, amount 0 and
// file "No file".
QString AddColoursTableText(const BrickLibrary &table)
{
    const QString no = QStringLiteral("false");
    XmlTextBuilder xml;
    xml.open("dataset");
    AppendDatasetHeader(xml, {QString::number(table.Unity), QStringLiteral("Lego"), QString(), no,
                              table.CatalogueVersion, no});
    // The set's number attribute is the colour count, which equals the number of set entries
    // written below.
    xml.open("set", {{"number", QString::number(table.ColourCount)}});
    for (const LibraryColour &c : table.colours)
        AppendSetColour(xml, c.Number, c.Name, c.Red, c.Green, c.Blue);
    xml.close();
    xml.open("bricks");
    const QString zero = QStringLiteral("0");
    const QString noFile = QStringLiteral("No file");
    for (int s = 0; s < table.ShapeCount; ++s) {
        const BrickShape &shape = table.shapes[s];
        xml.open("stone", {{"ID", shape.Id}});
        for (int c = 0; c < table.ColourCount; ++c) {
            const BrickColourEntry &e = table.entry(s, c);
            if (e.Available != 1)
                continue;
            const LibraryColour &colour = table.colours[c];
            AppendStoneEntry(xml, colour.Number, colour.Name, shape.Width, shape.Height,
                             QString::number(e.Cost), zero, noFile);
        }
        xml.close();
    }
    xml.close(); // bricks
    xml.close(); // dataset
    return xml.text();
}

// Refuses names that are blank after trimming, exactly "." or "..", or that contain '/', '\\', a
// character below 0x20 or DEL (0x7F). "red/blue" and "a\tb" are refused; "my table" passes.
bool IsSafeTableName(const QString &name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar ch : name) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString NewTablePath(const QString &colourTablesFolder, const QString &name)
{
    return colourTablesFolder + QLatin1Char('/') + name + QStringLiteral(".xml");
}

QString ConfirmNewTableText(const InterfaceTexts &texts, const QString &colourTablesFolder, const QString &name)
{
    return texts.it(498) + QStringLiteral(":\r\r\"") + NewTablePath(colourTablesFolder, name)
           + QStringLiteral("\".\r\r") + texts.it(499) + QLatin1Char('?');
}

AddColoursResult AddColoursOnTheFly(const AddColoursInput &input)
{
    AddColoursResult result;
    // The name is checked before the quantiser runs, so a refused name costs no work and leaves
    // tablePath empty.
    if (!IsSafeTableName(input.name)) {
        result.status = AddColoursStatus::NameRefused;
        return result;
    }
    result.tablePath = NewTablePath(input.colourTablesFolder, input.name);

    const int newCols = input.options.NewCols;
    // The quantiser is asked for newCols plus the current colour count, e.g. 20 + 40 = 60 colours.
    // Only-custom mode then uses the first 20, the other mode the 20 farthest.
    const std::vector<QRgb> palette =
        RepresentativeColours(input.prepared, newCols + input.library.ColourCount);
    if (palette.empty()) {
        result.status = AddColoursStatus::NoPalette;
        return result;
    }
    const std::optional<StandardPalette> standard =
        input.standardPalette ? input.standardPalette() : std::nullopt;
    std::optional<BrickLibrary> table =
        BuildAddColoursTable(input.library, palette, newCols, input.options.CBOnlyCustom, standard);
    if (!table) {
        result.status = AddColoursStatus::NoStandard;
        return result;
    }

    bool written = false;
    // The try covers both building the text and saving it, so an exception from either ends on the
    // same E027 path as a false return.
    try {
        written = SaveXmlText(AddColoursTableText(*table), result.tablePath);
    } catch (const std::exception &) {
        // Out of memory while building the text: reported like a failed save.
    }
    if (!written) {
        WriteLog(LogCode::E027);
        result.status = AddColoursStatus::WriteFailed;
        return result;
    }
    result.ok = true;
    result.status = AddColoursStatus::Written;
    // The table is moved out last. On every failure result.table stays default-built.
    result.table = std::move(*table);
    return result;
}

} // namespace tegulor
