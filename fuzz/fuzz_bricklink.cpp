// Fuzzes the four BrickLink data parsers and what is built on them: any bytes
// parse (or are refused whole), the matrix of the parsed data places every
// record inside its bounds, and a table built from every pick is written as a
// document that the XML parser accepts.
#include "bricklink/bricklinkmatrix.h"
#include "bricklink/bricklinkreader.h"
#include "bricklink/bricklinktable.h"
#include "library/xmltextbuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tegulor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    BrickLinkData d;
    BrickLinkFileStatus status = BrickLinkFileStatus::Missing;
    // Each input feeds every parser; one parser's records would be useless
    // to the others, so the same bytes also fill the other lists.
    d.catalogue = ParseCatalogueXml(bytes, &status);
    d.colours = ParseColoursXml(bytes);
    d.parts = ParsePartsXml(bytes);
    d.prices = ParsePricesXml(bytes);
    if (status == BrickLinkFileStatus::Damaged && !d.catalogue.empty())
        std::abort(); // a damaged file yields nothing

    for (int kind = 0; kind < PriceKindCount; ++kind) {
        BrickLinkMatrix m(d, kind);
        for (int column = 0; column < m.columnCount(); ++column)
            for (int row : m.rowsOfColumn(column))
                if (row < 0 || row >= m.rowCount() || m.priceRowAt(column, row) >= static_cast<int>(d.prices.size()))
                    std::abort();
        if (kind == DefaultPriceKind) {
            BrickLinkPicks picks = BrickLinkPicks::none(m);
            picks.parts.assign(picks.parts.size(), true);
            picks.colours.assign(picks.colours.size(), true);
            const BrickLibrary lib = BuildLibraryFromPicks(m, picks, 100);
            for (const BrickShape &s : lib.shapes)
                if (s.Width < 1 || s.Width > 64 || s.Height < 1 || s.Height > 64)
                    std::abort();
            if (!FormatXmlText(BuildBrickLinkTableText(lib, {})))
                std::abort();
        }
    }
    return 0;
}
