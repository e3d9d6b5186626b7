/*
 * Looks up each BrickLink price row's shape by part ID and colour by number, and writes the scaled
 * used average into the cost of entries that are already on offer. It then counts the offered
 * entries that were reached and those that were not. UpdateBrickLinkPrices runs that pass and then
 * shows a single information message.
 */
#include "bricklink/bricklinkreprice.h"

#include "bricklink/bricklinkreader.h"
#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "core/rounding.h"

#include <QHash>
#include <vector>

namespace tegulor {

RepriceResult RepriceLibrary(BrickLibrary &library, const BrickLinkData &data)
{
    // The last shape of an Id and the last colour of a number win, as a walk
    // over the whole table would find them.
    QHash<QString, int> shapeOf;
    for (int s = 0; s < library.ShapeCount; ++s)
        shapeOf.insert(library.shapes[static_cast<std::size_t>(s)].Id, s);
    QHash<QString, int> colourOf;
    for (int c = 0; c < library.ColourCount; ++c)
        colourOf.insert(QString::number(library.colours[static_cast<std::size_t>(c)].Number), c);

    // Holds one flag per entry, indexed as shape × ColourCount + colour; for example, shape 2 and
    // colour 3 in a table of 10 colours is flag 23. A flag set by any row stays set even if later
    // rows for the same cell are skipped.
    std::vector<char> done(library.entries.size(), 0);
    RepriceResult result;
    for (const PriceRow &row : data.prices) {
        const auto shape = shapeOf.constFind(row.PartId);
        const auto colour = colourOf.constFind(row.Color);
        if (shape == shapeOf.cend() || colour == colourOf.cend())
            continue;
        BrickColourEntry &e = library.entry(*shape, *colour);
        if (e.Available != 1)
            continue;
        const std::optional<double> average = ParseBrickLinkDecimal(row.UsedAvg);
        if (!average)
            continue;
        // Unity turns the decimal price into whole cost units; for example, Unity 100 and an
        // average of "0,12" give Round(100 × 0.12).
        e.Cost = Round(library.Unity * *average);
        done[static_cast<std::size_t>(*shape) * static_cast<std::size_t>(library.ColourCount)
             + static_cast<std::size_t>(*colour)] = 1;
    }
    // Only offered entries are counted. An entry reached by several rows counts once as repriced,
    // and an entry no usable row reached counts as unpriced.
    for (std::size_t i = 0; i < library.entries.size(); ++i) {
        if (library.entries[i].Available != 1)
            continue;
        if (done[i])
            ++result.repriced;
        else
            ++result.unpriced;
    }
    library.buildEntryTexts();
    return result;
}

RepriceResult UpdateBrickLinkPrices(BrickLibrary &library, const BrickLinkData &data,
                                    const InterfaceTexts &texts, Dialogs &dialogs)
{
    const RepriceResult result = RepriceLibrary(library, data);
    dialogs.inform(texts.it(171) + QLatin1Char('\r') + texts.it(172));
    return result;
}

} // namespace tegulor
