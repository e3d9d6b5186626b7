/*
 * Prepares what every page of a brick blueprint reads. The constructor counts the whole mosaic
 * once, gives each colour it contains a blueprint number and collects the ticked colours. tableOf
 * and shapeIdFor then turn counts and brick sizes into table data and part numbers for the pages.
 */
#include "output/pdf/brickblueprintcontext.h"

#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/pdf/pdfcanvas.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace tegulor {

QString BlueprintDate(const QDateTime &when)
{
    // An invalid time means now. The C locale gives month names in English whatever the system
    // locale is.
    const QDateTime at = when.isValid() ? when : QDateTime::currentDateTime();
    return QLocale::c().toString(at.date(), QStringLiteral("d MMMM yyyy"));
}

BrickBlueprintContext::BrickBlueprintContext(PdfCanvas &c, const MosaicResult &r, const InterfaceTexts &t,
                                             const PdfBlueprintOptions &o)
    : canvas(c)
    , result(r)
    , texts(t)
    , options(o)
    , grid(r.GridWidth, r.GridHeight, o.StudsPerPage)
    , whole(r.Placement, int(r.Colours.size()), QRect(0, 0, r.GridWidth, r.GridHeight))
    , project(QFileInfo(r.PicturePath).completeBaseName())
    , date(BlueprintDate(o.Now))
    , PW(c.width())
    , PH(c.height())
{
    const int colours = int(r.Colours.size());
    numberOf.assign(size_t(colours), 0);
    // Numbers start at 1 and follow the order of whole.colours(), so a colour left at 0 does not
    // occur in the whole mosaic's counts.
    int number = 0;
    for (int colour : whole.colours())
        numberOf[size_t(colour)] = ++number;
    ticked = TickedColours(r);
}

std::vector<int> TickedColours(const MosaicResult &result)
{
    const size_t colours = result.Colours.size();
    // When ColoursUsed has fewer entries than the colour list, it is not used; the colours used by
    // the parts list are taken instead.
    if (result.ColoursUsed.size() < colours)
        return result.Parts.usedColours();
    std::vector<int> ticked;
    for (size_t colour = 0; colour < colours; ++colour)
        if (result.ColoursUsed[colour] != 0)
            ticked.push_back(int(colour));
    return ticked;
}

PartsTableData BrickBlueprintContext::tableOf(const BrickCounts &counts) const
{
    PartsTableData data;
    for (const BrickSize &size : counts.sizes())
        data.sizeLabels.push_back(Format("%d x %d", {size.shorter, size.longer}));
    for (int colour : counts.colours()) {
        PartsTableColumn column;
        // Columns follow the order of counts.colours(), each labelled with its blueprint number
        // from the whole mosaic.
        column.number = numberOf[size_t(colour)];
        column.colour = result.Colours[size_t(colour)].Colour32;
        for (const BrickSize &size : counts.sizes())
            column.counts.push_back(counts.count(colour, size));
        data.columns.push_back(std::move(column));
    }
    return data;
}

QString BrickBlueprintContext::shapeIdFor(BrickSize size) const
{
    const auto find = [&](int shorter, int longer) {
        QString id;
        for (const BrickShape &shape : result.Shapes)
            if (std::min(shape.Width, shape.Height) == shorter && std::max(shape.Width, shape.Height) == longer)
                id = shape.Id;
        return id;
    };
    QString id = find(size.shorter, size.longer);
    // An expanded DUPLO grid lays each brick over twice its sides.
    if (id.isEmpty() && result.Kind == LibraryKind::Duplo && size.shorter % 2 == 0 && size.longer % 2 == 0)
        id = find(size.shorter / 2, size.longer / 2);
    return id;
}

} // namespace tegulor
