#include "library/librarykind.h"

#include "core/rounding.h"
#include "core/textformat.h"

#include <algorithm>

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
    const bool lego = library.KindName == QLatin1String("Lego");
    if (lego)
        label = QStringLiteral("Lego");
    if (lego && library.IsPlates)
        label = QStringLiteral("Plates");
    if (lego && library.IsOnePlus)
        label = QStringLiteral("Lego 1+");
    if (library.KindName == QLatin1String("Ministeck"))
        label = QStringLiteral("Ministeck");
    if (library.IsBeads)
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
    bool found = false;
    int width = 0;
    int height = 0;
    const int n = library.ShapeCount;
    for (int i = 0; i < n; ++i) {
        const BrickShape &a = library.shapes[i];
        if (a.Id == lShapeId())
            continue;
        const int aShort = std::min(a.Width, a.Height);
        const int aLong = std::max(a.Width, a.Height);
        for (int j = i + 1; j < n; ++j) {
            const BrickShape &b = library.shapes[j];
            if (b.Id == lShapeId() || b.Id == a.Id)
                continue;
            if (std::min(b.Width, b.Height) == aShort && std::max(b.Width, b.Height) == aLong) {
                found = true;
                width = a.Width;
                height = a.Height;
            }
        }
    }
    if (found)
        dialogs.warn(Format("%s%dx%d%s", {texts.it(389), width, height, texts.it(390)})
                     + QLatin1Char('\r') + texts.it(391));
    return found;
}

QStringList IdenticalColourLines(const BrickLibrary &library)
{
    QStringList lines;
    const int n = library.ColourCount;
    for (int i = 0; i < n; ++i) {
        const LibraryColour &a = library.colours[i];
        for (int j = i + 1; j < n; ++j) {
            const LibraryColour &b = library.colours[j];
            if (a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue)
                lines << Format("%s = %s", {a.Name, b.Name});
        }
    }
    return lines;
}

QStringList CheckIdenticalColours(const BrickLibrary &library, const InterfaceTexts &texts,
                                  Dialogs &dialogs)
{
    const QStringList lines = IdenticalColourLines(library);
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
