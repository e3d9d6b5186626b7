#pragma once
// The machine-readable report of one mosaic run (JSON), written from the
// run's MosaicResult. Scripts rely on its field names: a field may be added,
// an existing one is never renamed. The schema lives in
// docs/mosaic-report.schema.json; counts and cost come from the result's
// PartsList, so they agree with the parts list and the cost label.
#include "output/mosaicwriter.h"

#include <QJsonDocument>

namespace tegulor {

struct MosaicResult;

QJsonDocument BuildMosaicReport(const MosaicResult &result);

// The report as a writer ("json"): compact JSON and a line feed.
class ReportWriter final : public MosaicWriter {
public:
    QString name() const override { return QStringLiteral("json"); }
    QString nameFilter() const override { return QStringLiteral("Mosaic report (*.json)"); }
    QString defaultExtension() const override { return QStringLiteral("json"); }
    bool write(const MosaicResult &result, QIODevice *device) override;
};

} // namespace tegulor
