#pragma once
// The builder's layered picture ("BuilderLayers.psd"): the stud ground as
// the bottom layer, then one layer per colour of the mosaic named after the
// colour and cut to its bricks' box, and the merged picture of the visible
// layers. Registered as "psd".
//
// The writer draws from a BuilderLayers (setLayers), so the file shows the
// builder as it stands (hidden colours flagged, replaced bricks); without
// one it builds the layers of the result itself, every colour visible.
#include "output/mosaicwriter.h"

namespace tegulor {

class BuilderLayers;
class Progress;

class BuilderPsdWriter : public MosaicWriter {
public:
    QString name() const override { return QStringLiteral("psd"); }
    QString nameFilter() const override { return QStringLiteral("Layered picture (*.psd)"); }
    QString defaultExtension() const override { return QStringLiteral("psd"); }
    bool write(const MosaicResult &result, QIODevice *device) override;

    // Layers to write (not owned; they must outlive the write). nullptr:
    // build them from the result.
    void setLayers(const BuilderLayers *layers) { m_layers = layers; }
    void setProgress(Progress *progress) { m_progress = progress; }

    // The name of the bottom layer.
    static QString groundLayerName() { return QStringLiteral("Background"); }

private:
    const BuilderLayers *m_layers = nullptr;
    Progress *m_progress = nullptr;
};

} // namespace tegulor
