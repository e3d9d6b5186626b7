#include "library/librarykind.h"

#include "core/rounding.h"
#include "core/textformat.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace tegulor {

namespace {

const QString &lShapeId()
{
    static const QString id = QStringLiteral("L-shape");
    return id;
}

} // namespace

void ClassifyShapes(BrickLibrary &library, const BrickLinkData &catalogue, int *duploTotal,
                    int *plateTotal)
{
    const QString duplo = QStringLiteral("Duplo");
    const QString plate = QStringLiteral("Plate");
    int duplos = 0;
    int plates = 0;
    library.IsOnePlus = true;
    library.IsTwoPlus = true;
    for (const BrickShape &shape : library.shapes) {
        duplos += catalogue.countCatalogued(duplo, shape.Id);
        plates += catalogue.countCatalogued(plate, shape.Id);
        if (shape.Width == 2 && shape.Height == 3)
            continue;
        if (!(shape.Width == 1 && shape.Height == 1))
            library.IsOnePlus = false;
        if (shape.Width % 2 != 0 || shape.Height % 2 != 0)
            library.IsTwoPlus = false;
    }
    library.IsDuplo = duplos == library.ShapeCount;
    library.IsPlates = plates == library.ShapeCount;
    if (duploTotal)
        *duploTotal = duplos;
    if (plateTotal)
        *plateTotal = plates;
}

QString TypeLabelFor(const BrickLibrary &library)
{
    if (library.IsTwoPlus)
        return library.IsDuplo ? QStringLiteral("Duplo") : QStringLiteral("Lego 2+");
    QString label;
    const LibraryKind kind = library.kind();
    const bool lego = IsBrickKind(kind);
    if (lego)
        label = QStringLiteral("Lego");
    if (lego && library.IsPlates)
        label = QStringLiteral("Plates");
    if (lego && library.IsOnePlus)
        label = QStringLiteral("Lego 1+");
    if (kind == LibraryKind::Ministeck)
        label = QStringLiteral("Ministeck");
    if (kind == LibraryKind::Beads)
        label = QStringLiteral("Beads");
    return label;
}

QString TellLibraryKind(BrickLibrary &library, const BrickLinkData &catalogue, Options &options,
                        const InterfaceTexts &texts, Dialogs &dialogs)
{
    int duplos = 0;
    int plates = 0;
    ClassifyShapes(library, catalogue, &duplos, &plates);
    if (duplos > 0 && duplos != library.ShapeCount)
        dialogs.warn(texts.it(345));
    if (plates > 0 && plates != library.ShapeCount)
        dialogs.warn(texts.it(345));
    if (library.IsTwoPlus) {
        options.CBAutoSize = true;
        if (Round(options.HorSize) % 2 != 0)
            options.HorSize += 1;
    }
    return TypeLabelFor(library);
}

bool CheckDuplicateShapes(const BrickLibrary &library, const InterfaceTexts &texts, Dialogs &dialogs)
{
    // Shapes grouped by their sides (shorter, longer) in index order, so that
    // a large table is checked in one pass instead of pair by pair.
    QHash<quint64, std::vector<int>> bySize;
    const int n = library.ShapeCount;
    for (int i = 0; i < n; ++i) {
        const BrickShape &shape = library.shapes[i];
        if (shape.Id == lShapeId())
            continue;
        const quint64 key = (quint64(quint32(std::min(shape.Width, shape.Height))) << 32)
                            | quint32(std::max(shape.Width, shape.Height));
        bySize[key].push_back(i);
    }
    // The warning names shape i of the last pair i < j with the same sides
    // and different Ids: the largest i that has such a j after it.
    int last = -1;
    for (auto it = bySize.cbegin(); it != bySize.cend(); ++it) {
        const std::vector<int> &group = it.value();
        const QString *laterId = nullptr; // an Id among the shapes after i
        bool laterMixed = false;          // the shapes after i have two Ids or more
        for (auto k = group.rbegin(); k != group.rend(); ++k) {
            const QString &id = library.shapes[*k].Id;
            if (laterId && (laterMixed || *laterId != id))
                last = std::max(last, *k);
            if (laterId && *laterId != id)
                laterMixed = true;
            if (!laterId)
                laterId = &id;
        }
    }
    if (last < 0)
        return false;
    const BrickShape &a = library.shapes[last];
    dialogs.warn(Format("%s%dx%d%s", {texts.it(389), a.Width, a.Height, texts.it(390)})
                 + QLatin1Char('\r') + texts.it(391));
    return true;
}

QStringList IdenticalColourLines(const BrickLibrary &library, int limit)
{
    // Colours grouped by their red, green and blue, each group in index
    // order: the pairs come out in the order i < j without comparing every
    // pair, and only `limit` of them are written out.
    QHash<quint64, std::vector<int>> byRgb;
    const int n = library.ColourCount;
    std::vector<int> position(static_cast<size_t>(std::max(0, n)), 0);
    for (int i = 0; i < n; ++i) {
        const LibraryColour &c = library.colours[i];
        std::vector<int> &group = byRgb[(quint64(c.Red) << 32) | (quint64(c.Green) << 16) | c.Blue];
        position[static_cast<size_t>(i)] = static_cast<int>(group.size());
        group.push_back(i);
    }
    QStringList lines;
    long long pairs = 0;
    for (int i = 0; i < n; ++i) {
        const LibraryColour &a = library.colours[i];
        const std::vector<int> &group =
            *byRgb.constFind((quint64(a.Red) << 32) | (quint64(a.Green) << 16) | a.Blue);
        const size_t from = static_cast<size_t>(position[static_cast<size_t>(i)]) + 1;
        if (from >= group.size())
            continue;
        // Only the pairs still listed are written out; the rest are counted.
        for (size_t k = from; k < group.size() && (limit < 0 || lines.size() < limit); ++k)
            lines << Format("%s = %s", {a.Name, library.colours[group[k]].Name});
        pairs += static_cast<long long>(group.size() - from);
    }
    if (limit >= 0 && pairs > lines.size())
        lines << QStringLiteral("... and %1 more").arg(pairs - lines.size());
    return lines;
}

QStringList CheckIdenticalColours(const BrickLibrary &library, const InterfaceTexts &texts,
                                  Dialogs &dialogs)
{
    const QStringList lines = IdenticalColourLines(library, MaxListedIdenticalColours);
    QString clipboard;
    for (const QString &line : lines)
        clipboard += line + QLatin1Char('\n');
    dialogs.setClipboardText(clipboard);
    if (!lines.isEmpty())
        dialogs.warn(texts.it(339) + QStringLiteral(":\r\r") + lines.join(QLatin1Char('\r'))
                     + QLatin1Char('\r') + texts.it(421));
    return lines;
}

} // namespace tegulor
