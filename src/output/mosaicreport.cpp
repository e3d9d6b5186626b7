/*
 * Builds the JSON report of a finished mosaic and writes it out. BuildMosaicReport gathers the
 * program and version, the source picture, the table, the grid, the crop, the reported placement
 * cells, the parts counts and cost, and the written files. It adds a Ministeck tally or a
 * photo-mosaic section when the result calls for them. ReportWriter::write refuses a result that
 * is not valid; otherwise it serialises the report and hands the bytes to the device.
 */
#include "output/mosaicreport.h"

#include "engine/mosaicresult.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>

namespace tegulor {

namespace {

// A cell is reported when it anchors a brick, holds a piece code of its own
// (negative extents of L-shaped pieces) or marks an empty stud.
bool isReportedCell(const PlacementCell &cell)
{
    // A negative ColourIndex marks an empty stud, so a reader of the report sees gaps as cells
    // with a negative colour.
    return cell.isAnchor() || cell.ExtentX < 0 || cell.ExtentY < 0 || cell.ColourIndex < 0;
}

// Ministeck tables: the sets and strips to buy, per colour and in all, with
// their prices and the estimated cost.
QJsonObject ministeckReport(const MosaicResult &result)
{
    const MinisteckTally &t = result.Ministeck;
    QJsonArray colours;
    for (size_t c = 0; c < result.Colours.size(); ++c) {
        // The tally vectors may be shorter than the colour list; a missing entry counts as 0
        // instead of being read past the end.
        const int sets = c < t.MinisteckSets.size() ? t.MinisteckSets[c] : 0;
        const int strips = c < t.MinisteckStrips.size() ? t.MinisteckStrips[c] : 0;
        // Colours with neither sets nor strips are left out, so the colours array holds only
        // colours that need something bought.
        if (sets <= 0 && strips <= 0)
            continue;
        colours.append(QJsonObject{{QStringLiteral("colourIndex"), int(c)},
                                   {QStringLiteral("colourNumber"), result.Colours[c].Number},
                                   {QStringLiteral("colourName"), result.Colours[c].Name},
                                   {QStringLiteral("sets"), sets},
                                   {QStringLiteral("strips"), strips}});
    }
    return QJsonObject{{QStringLiteral("sets"), t.TotalSets},
                       {QStringLiteral("strips"), t.TotalStrips},
                       {QStringLiteral("setPrice"), t.SetPrice},
                       {QStringLiteral("stripPrice"), t.StripPrice},
                       {QStringLiteral("cost"), t.MinisteckCost},
                       {QStringLiteral("currency"), result.CurrencyCode},
                       {QStringLiteral("colours"), colours}};
}

} // namespace

QJsonDocument BuildMosaicReport(const MosaicResult &result)
{
    QJsonObject report;
    report.insert(QStringLiteral("program"), QStringLiteral("Tegulor"));
    // TEGULOR_VERSION must expand to a string literal, because QStringLiteral only accepts one.
    report.insert(QStringLiteral("version"), QStringLiteral(TEGULOR_VERSION));

    report.insert(QStringLiteral("picture"),
                  QJsonObject{{QStringLiteral("path"), result.PicturePath},
                              {QStringLiteral("width"), result.PictureSize.width()},
                              {QStringLiteral("height"), result.PictureSize.height()}});

    report.insert(QStringLiteral("table"),
                  QJsonObject{{QStringLiteral("path"), result.TableFile},
                              {QStringLiteral("kind"), result.KindLabel},
                              {QStringLiteral("unity"), result.Parts.unity()},
                              {QStringLiteral("colourCount"), result.ColourCount},
                              {QStringLiteral("shapeCount"), result.ShapeCount}});

    report.insert(QStringLiteral("grid"),
                  QJsonObject{{QStringLiteral("width"), result.GridWidth},
                              {QStringLiteral("height"), result.GridHeight},
                              {QStringLiteral("rowHeightFactor"),
                               static_cast<double>(result.RowHeightFactor)}});

    if (result.Crop) {
        const QRect &r = *result.Crop;
        // The corners are inclusive, because QRect's right() and bottom() are left + width - 1 and
        // top + height - 1. A crop at (10, 20) of 100 x 50 gives x2 109 and y2 69.
        report.insert(QStringLiteral("crop"),
                      QJsonObject{{QStringLiteral("x1"), r.left()},
                                  {QStringLiteral("y1"), r.top()},
                                  {QStringLiteral("x2"), r.right()},
                                  {QStringLiteral("y2"), r.bottom()}});
    } else {
        // Without a crop the key is still present and holds null, so readers can tell no crop from
        // a missing field.
        report.insert(QStringLiteral("crop"), QJsonValue::Null);
    }

    QJsonArray anchors;
    const Grid<PlacementCell> &grid = result.Placement;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            const PlacementCell &cell = grid.at(x, y);
            if (isReportedCell(cell))
                anchors.append(QJsonArray{x, y, cell.ColourIndex, cell.ExtentX, cell.ExtentY});
        }
    }
    report.insert(QStringLiteral("anchors"), anchors);

    QJsonArray counts;
    // One object per PartsList line, in the order the list gives them, so the report's counts
    // match the parts list.
    for (const PartsLine &line : result.Parts.lines())
        counts.append(QJsonObject{{QStringLiteral("shapeId"), line.ShapeId},
                                  {QStringLiteral("shapeIndex"), line.ShapeIndex},
                                  {QStringLiteral("colourNumber"), line.ColourNumber},
                                  {QStringLiteral("colourIndex"), line.ColourIndex},
                                  {QStringLiteral("colourName"), line.ColourName},
                                  {QStringLiteral("count"), line.Count}});
    report.insert(QStringLiteral("counts"), counts);

    report.insert(QStringLiteral("totalCost"),
                  QJsonObject{{QStringLiteral("units"), static_cast<double>(result.Parts.totalCostUnits())},
                              {QStringLiteral("amount"), result.Parts.amount()},
                              {QStringLiteral("currency"), result.CurrencyCode}});
    report.insert(QStringLiteral("usedColourCount"), result.UsedColourCount);
    report.insert(QStringLiteral("files"), QJsonArray::fromStringList(result.WrittenFiles));
    // The ministeck key appears only for Ministeck tables, and photoMosaic only when matching or
    // drawing ran. Otherwise both keys are absent rather than null, unlike crop.
    if (result.Kind == LibraryKind::Ministeck)
        report.insert(QStringLiteral("ministeck"), ministeckReport(result));
    if (result.Photo.Matched || result.Photo.Drawn) {
        QJsonArray pictures;
        // Each placed picture is written as an array [x, y, file, turned].
        for (const BrickPictureCell &brick : result.Photo.Bricks)
            pictures.append(QJsonArray{brick.X, brick.Y, brick.File, brick.Turned});
        report.insert(QStringLiteral("photoMosaic"),
                      QJsonObject{{QStringLiteral("matched"), result.Photo.Matched},
                                  {QStringLiteral("drawn"), result.Photo.Drawn},
                                  {QStringLiteral("memoHits"), result.Photo.MemoHits},
                                  {QStringLiteral("missing"), result.Photo.MissingPictures},
                                  {QStringLiteral("matchMilliseconds"), static_cast<double>(result.Photo.MatchMilliseconds)},
                                  {QStringLiteral("drawMilliseconds"), static_cast<double>(result.Photo.DrawMilliseconds)},
                                  {QStringLiteral("pictures"), pictures}});
    }
    return QJsonDocument(report);
}

bool ReportWriter::write(const MosaicResult &result, QIODevice *device)
{
    if (!result.valid)
        return fail(QStringLiteral("no finished mosaic to report"));
    // Compact JSON plus a trailing line feed puts one report on one line.
    const QByteArray json = BuildMosaicReport(result).toJson(QJsonDocument::Compact) + '\n';
    // A short write counts as a failure, and the device's error string becomes the writer's error.
    if (device->write(json) != json.size())
        return fail(device->errorString());
    return true;
}

} // namespace tegulor
