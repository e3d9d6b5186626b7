#include "output/mosaicreport.h"

#include "engine/brickfitter.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tegulor {

namespace {

// A cell is reported when it anchors a brick, holds a piece code of its own
// (negative extents of L-shaped pieces) or marks an empty stud.
bool isReportedCell(const PlacementCell &cell)
{
    return cell.isAnchor() || cell.ExtentX < 0 || cell.ExtentY < 0 || cell.ColourIndex < 0;
}

} // namespace

qint64 PlacementCostUnits(const MosaicState &state, const BrickLibrary &library)
{
    return SumCountedCosts(state, library);
}

QJsonDocument BuildMosaicReport(const MosaicReportInput &input, const MosaicState &state,
                                const BrickLibrary &library)
{
    QJsonObject report;
    report.insert(QStringLiteral("program"), QStringLiteral("Tegulor"));
    report.insert(QStringLiteral("version"), QStringLiteral(TEGULOR_VERSION));

    report.insert(QStringLiteral("picture"),
                  QJsonObject{{QStringLiteral("path"), input.picturePath},
                              {QStringLiteral("width"), input.pictureSize.width()},
                              {QStringLiteral("height"), input.pictureSize.height()}});

    report.insert(QStringLiteral("table"),
                  QJsonObject{{QStringLiteral("path"), input.tableFile},
                              {QStringLiteral("kind"), input.kindLabel},
                              {QStringLiteral("unity"), library.Unity},
                              {QStringLiteral("colourCount"), library.ColourCount},
                              {QStringLiteral("shapeCount"), library.ShapeCount}});

    report.insert(QStringLiteral("grid"),
                  QJsonObject{{QStringLiteral("width"), state.GridWidth},
                              {QStringLiteral("height"), state.GridHeight},
                              {QStringLiteral("rowHeightFactor"),
                               static_cast<double>(state.RowHeightFactor)}});

    if (input.crop) {
        const QRect &r = *input.crop;
        report.insert(QStringLiteral("crop"),
                      QJsonObject{{QStringLiteral("x1"), r.left()},
                                  {QStringLiteral("y1"), r.top()},
                                  {QStringLiteral("x2"), r.right()},
                                  {QStringLiteral("y2"), r.bottom()}});
    } else {
        report.insert(QStringLiteral("crop"), QJsonValue::Null);
    }

    QJsonArray anchors;
    const auto &grid = state.BrickPlacement;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            const PlacementCell &cell = grid.at(x, y);
            if (isReportedCell(cell))
                anchors.append(QJsonArray{x, y, cell.ColourIndex, cell.ExtentX, cell.ExtentY});
        }
    }
    report.insert(QStringLiteral("anchors"), anchors);

    QJsonArray counts;
    const EntryMatrix &placed = state.PlacedCount;
    for (int s = 0; s < placed.shapes() && s < library.ShapeCount; ++s) {
        for (int c = 0; c < placed.colours() && c < library.ColourCount; ++c) {
            const int n = placed.at(s, c);
            if (n == 0)
                continue;
            const LibraryColour &colour = library.colours[static_cast<size_t>(c)];
            counts.append(QJsonObject{{QStringLiteral("shapeId"), library.shapes[static_cast<size_t>(s)].Id},
                                      {QStringLiteral("shapeIndex"), s},
                                      {QStringLiteral("colourNumber"), colour.Number},
                                      {QStringLiteral("colourIndex"), c},
                                      {QStringLiteral("colourName"), colour.Name},
                                      {QStringLiteral("count"), n}});
        }
    }
    report.insert(QStringLiteral("counts"), counts);

    const qint64 units = PlacementCostUnits(state, library);
    const int unity = library.Unity > 0 ? library.Unity : 1;
    report.insert(QStringLiteral("totalCost"),
                  QJsonObject{{QStringLiteral("units"), static_cast<double>(units)},
                              {QStringLiteral("amount"), static_cast<double>(units) / unity},
                              {QStringLiteral("currency"), input.currencyCode}});
    report.insert(QStringLiteral("usedColourCount"), state.UsedColourCount);
    report.insert(QStringLiteral("files"), QJsonArray::fromStringList(input.writtenFiles));
    return QJsonDocument(report);
}

} // namespace tegulor
