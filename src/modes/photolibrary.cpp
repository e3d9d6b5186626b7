/*
 * Turns an analysed picture folder into a brick library. Each distinct picture group becomes a
 * colour and each distinct stud size becomes a shape, both numbered in first-appearance order
 * through hash maps keyed by group name and by "w_h" size text. On a reload, the costs of the
 * offered entries are first collected by colour name and size, because the entries are then
 * addressed by the new shape and colour indices. The optional hook is called once per picture
 * after that picture's entry is set, and its answers across all pictures decide HasCombos and
 * UsesBrickLink.
 */
#include "modes/photolibrary.h"

#include "core/plainname.h"
#include "core/textformat.h"

#include <QHash>
#include <algorithm>

namespace tegulor {

namespace {

QString sizeKey(int width, int height)
{
    // For example, 2 x 3 gives "2_3"; the separator keeps 1 x 23 ("1_23") apart from 12 x 3
    // ("12_3").
    return QString::number(width) + QLatin1Char('_') + QString::number(height);
}

QString entryKey(const QString &colourName, int width, int height)
{
    // The newline separates the colour name from the size key, as in "Red\n2_3".
    return colourName + QLatin1Char('\n') + sizeKey(width, height);
}

} // namespace

bool IsUsableTableName(const QString &name)
{
    return IsPlainName(name);
}

bool RebuildLibraryFromPictures(BrickLibrary &library, PictureFolderAnalysis &analysis,
                                const BrickLinkData &catalogue, bool newLibrary,
                                const PictureRebuildHooks &hooks)
{
    // Returns before anything is written, so an empty analysis leaves the library exactly as it
    // was.
    if (analysis.Pictures.empty())
        return false;

    // The costs the table file gave its entries, by colour name and size.
    QHash<QString, int> oldCosts;
    // Walks the old table's shape and colour counts before the resize below changes them; only
    // entries with Available == 1 pass on their cost.
    if (!newLibrary) {
        for (int s = 0; s < library.ShapeCount; ++s)
            for (int c = 0; c < library.ColourCount; ++c) {
                const BrickColourEntry &e = library.entry(s, c);
                if (e.Available == 1)
                    oldCosts.insert(entryKey(library.colours[static_cast<size_t>(c)].Name,
                                             library.shapes[static_cast<size_t>(s)].Width,
                                             library.shapes[static_cast<size_t>(s)].Height),
                                    e.Cost);
            }
    }

    // Colours: groups in the order they first appear.
    QHash<QString, int> colourOf;
    std::vector<const PictureRecord *> firstOfGroup;
    for (const PictureRecord &p : analysis.Pictures) {
        // The group's first picture fixes the colour index, and its Average, which is the group
        // colour after analysis, becomes the colour's RGB.
        if (!colourOf.contains(p.Group)) {
            colourOf.insert(p.Group, static_cast<int>(firstOfGroup.size()));
            firstOfGroup.push_back(&p);
        }
    }
    // Shapes: sizes in the order they first appear.
    QHash<QString, int> shapeOf;
    std::vector<std::pair<int, int>> sizes;
    for (const PictureRecord &p : analysis.Pictures) {
        const QString key = sizeKey(p.Width, p.Height);
        if (!shapeOf.contains(key)) {
            shapeOf.insert(key, static_cast<int>(sizes.size()));
            sizes.emplace_back(p.Width, p.Height);
        }
    }

    // Read before the picture loop, where the hook result may overwrite library.UsesBrickLink, so
    // costs follow the table's setting as loaded.
    const bool usesBrickLink = newLibrary ? false : library.UsesBrickLink;
    library.resize(static_cast<int>(sizes.size()), static_cast<int>(firstOfGroup.size()));
    library.PictureFolder = analysis.Folder;
    if (newLibrary) {
        library.KindName = QStringLiteral("Lego");
        library.IsBeads = false;
        library.UsesBrickLink = false;
        library.HasCombos = false;
        library.LShapeIndex = -1;
    }
    library.AllPicturesPresent = true;
    library.LargestSide = 0;

    for (size_t c = 0; c < firstOfGroup.size(); ++c) {
        LibraryColour &colour = library.colours[c];
        const PictureRecord &p = *firstOfGroup[c];
        colour.Number = static_cast<int>(c) + 1;
        colour.Name = p.Group;
        colour.setRgb(qRed(p.Average), qGreen(p.Average), qBlue(p.Average));
        colour.Active = true;
        colour.Ticked = true;
    }
    for (size_t s = 0; s < sizes.size(); ++s) {
        BrickShape &shape = library.shapes[s];
        shape.Width = sizes[s].first;
        shape.Height = sizes[s].second;
        const CatalogueRecord *part = catalogue.findBySize(shape.Width, shape.Height);
        // Falls back to text such as "2 x 4" when the catalogue has no part of that size.
        shape.Id = part ? part->PartId : Format("%d x %d", {shape.Width, shape.Height});
        shape.Active = true;
        library.LargestSide = std::max({library.LargestSide, shape.Width, shape.Height});
    }

    // Combinations only when every picture is one: a table whose last
    // picture happens to split must not be split by the outputs as a whole.
    bool everyCombo = true;
    bool everyComboPriced = true;
    for (PictureRecord &p : analysis.Pictures) {
        const int c = colourOf.value(p.Group);
        const int s = shapeOf.value(sizeKey(p.Width, p.Height));
        BrickColourEntry &e = library.entry(s, c);
        // Only the first picture of a group and size sets the entry. For example, an old cost of 0
        // stays 0 under BrickLink prices but becomes 10 otherwise.
        if (e.Available == 0) {
            e.Available = 1;
            const auto old = oldCosts.constFind(entryKey(p.Group, p.Width, p.Height));
            if (newLibrary)
                e.Cost = 10;
            else if (old != oldCosts.cend() && (*old > 0 || usesBrickLink))
                e.Cost = *old;
            else
                e.Cost = usesBrickLink ? 0 : 10;
            e.Amount = 0;
        }
        // Called for every picture, including repeated group-and-size pairs.
        library.setPictureFile(c, p.Width, p.Height, p.File);
        p.ColourIndex = c;
        if (hooks.priceCombination) {
            bool priced = false;
            // The hook is called before the && so that it runs for every picture even after
            // everyCombo has turned false.
            everyCombo = hooks.priceCombination(library, p, s, c, priced) && everyCombo;
            everyComboPriced = everyComboPriced && priced;
        }
    }
    if (hooks.priceCombination) {
        library.HasCombos = everyCombo;
        library.UsesBrickLink = everyComboPriced;
    }
    // Runs after every entry and shape is final, since both lookups are derived from them.
    library.buildEntryTexts();
    library.buildShapeBySize();
    return true;
}

} // namespace tegulor
