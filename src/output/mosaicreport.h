#pragma once
// The machine-readable report of one mosaic run (JSON). Scripts rely on its
// field names: a field may be added, an existing one is never renamed. The
// schema lives in docs/mosaic-report.schema.json.
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <QJsonDocument>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <optional>

namespace tegulor {

struct MosaicReportInput {
    QString picturePath;
    QSize pictureSize;
    QString tableFile;
    QString kindLabel;             // the type label ("Lego", "Plates", "Duplo", ...)
    std::optional<QRect> crop;     // picture pixels used; none when not cropped
    QString currencyCode;          // e.g. "EUR"
    QStringList writtenFiles;      // every file the run wrote
};

// Sum of PlacedCount x entry cost over shapes and colours (the parts list), in
// whole cost units. Exact where the single-precision running total of the
// layout may not be; counts rather than extents, since in a wall a course of n
// studs may be any shape of length n.
qint64 PlacementCostUnits(const MosaicState &state, const BrickLibrary &library);

// Builds the report of the finished state.
QJsonDocument BuildMosaicReport(const MosaicReportInput &input, const MosaicState &state,
                                const BrickLibrary &library);

} // namespace tegulor
