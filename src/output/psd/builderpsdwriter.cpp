/*
 * Feeds a BuilderLayers to the PSD encoder. write uses the layers set with setLayers or, failing
 * that, builds its own from the result, then wraps them in a LayersSource and hands it to
 * WritePsd. The source maps encoder layer 0 to the ground and encoder layer i to builder layer i -
 * 1. It answers boxes, names and rows from the builder, and merged rows from the builder's
 * composite.
 */
#include "output/psd/builderpsdwriter.h"

#include "core/progress.h"
#include "engine/builder/mosaiclayers.h"
#include "engine/mosaicresult.h"
#include "output/psd/psdencoder.h"

#include <QIODevice>
#include <algorithm>

namespace tegulor {

namespace {

// The builder's layers as rows for the encoder: layer 0 is the ground.
class LayersSource : public PsdSource {
public:
    LayersSource(const BuilderLayers &layers, const std::vector<LibraryColour> &colours)
        : m_layers(layers)
        , m_colours(colours)
    {
        // A box walks the layer's bricks: found once, not for every row.
        for (int i = 0; i < static_cast<int>(layers.layers().size()); ++i)
            m_boxes.push_back(layers.layerPixelBox(i));
    }

    QSize size() const override { return m_layers.pixelSize(); }
    // This is one more than the builder's layer count, for the ground.
    int layerCount() const override { return static_cast<int>(m_layers.layers().size()) + 1; }

    PsdLayerInfo layer(int i) const override
    {
        if (i == 0)
            return {BuilderPsdWriter::groundLayerName(), QRect(QPoint(0, 0), size()), true};
        const BuilderLayers::Layer &l = m_layers.layers()[static_cast<size_t>(i - 1)];
        QString name;
        // A colour index out of range, or a name that is blank after simplifying, falls back to
        // the one-based number: index 4 gives "Colour 5".
        if (l.Colour >= 0 && l.Colour < static_cast<int>(m_colours.size()))
            name = m_colours[static_cast<size_t>(l.Colour)].Name.simplified();
        if (name.isEmpty())
            name = QStringLiteral("Colour %1").arg(l.Colour + 1);
        return {name, m_boxes[static_cast<size_t>(i - 1)], l.Visible};
    }

    void layerRow(int i, int y, QRgb *out, std::vector<std::pair<int, int>> &spans) const override
    {
        if (i == 0) {
            // The ground row is forced opaque and reported as one span over the full width.
            m_layers.groundRow(y, out);
            for (int x = 0; x < size().width(); ++x)
                out[x] |= 0xFF000000u;
            spans.assign(1, {0, size().width()});
            return;
        }
        const QRect &box = m_boxes[static_cast<size_t>(i - 1)];
        // The builder fills only the box's columns and reports in spans where its bricks are; the
        // encoder writes zeros everywhere else.
        m_layers.layerRow(i - 1, y, box.left(), box.right() + 1, out, spans);
    }

    void mergedRow(int y, QRgb *out) const override
    {
        const QImage &composite = m_layers.composite();
        const QRgb *line = reinterpret_cast<const QRgb *>(composite.constScanLine(y));
        std::copy(line, line + composite.width(), out);
    }

private:
    const BuilderLayers &m_layers;
    const std::vector<LibraryColour> &m_colours;
    std::vector<QRect> m_boxes;
};

} // namespace

bool BuilderPsdWriter::write(const MosaicResult &result, QIODevice *device)
{
    if (!device || !device->isWritable())
        return fail(QStringLiteral("the file is not open for writing"));
    BuilderLayers own;
    // `own` must stay alive until WritePsd returns, since `layers` may point at it.
    const BuilderLayers *layers = m_layers;
    if (!layers) {
        if (!result.valid || result.Placement.empty())
            return fail(QStringLiteral("there is no mosaic to write"));
        // A quiet Progress stands in when no progress object was set.
        Progress quiet;
        if (!CreateBuilderLayers(own, BuildBricks(result.Placement), result.ColoursUsed, result,
                                 m_progress ? *m_progress : quiet))
            return fail(QStringLiteral("the layers could not be built"));
        layers = &own;
    }
    if (!layers->isBuilt())
        return fail(QStringLiteral("there are no layers to write"));
    LayersSource source(*layers, result.Colours);
    QString error;
    if (!WritePsd(source, device, &error, m_progress))
        return fail(error);
    return true;
}

} // namespace tegulor
