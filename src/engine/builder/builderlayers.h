#pragma once
// The builder's colour layers: one layer per colour of the mosaic over a
// stud ground, at BuilderStudPixels x BuilderRowPixels per stud.
//
// Layers never overlap, so the layers are not kept as one picture each:
// there is one composite (the ground with every visible layer on it) and,
// per layer, the list of its bricks' anchors. Showing or hiding a colour
// repaints only that colour's bricks; a writer renders a layer row by row
// from the same bricks (layerRow), so no per-colour picture is ever made.
//
// A brick is drawn as the flat drawing draws it (fill limited to 254 per
// component, bevels, or the Ministeck outline), on a transparent tile, so a
// pale brick keeps its white bevel and the empty parts of a layer stay
// transparent. Brick tables then take the stud by multiplying: the stud
// layer repeats one stud, so each tile (one per colour and shape) is
// multiplied once and painting a brick is a copy of its rows. A tile is
// clipped to its brick's own studs.
//
// A mosaic drawn with the pictures of a picture table gives its layers from
// that drawing instead (BuilderLayerSettings::Pictures): each brick shows
// its part of the drawing.
//
// Contract:
// - build() makes the layers for every colour that ColourUsed marks (and any
//   colour that still has a brick), in table order, all visible; it returns
//   false and leaves nothing built when cancelled or when the picture would
//   exceed the pixel budget.
// - composite() is RGB32, (W x StudPixels) by (H x RowPixels) of the builder
//   size; it always equals the ground with the visible layers painted on.
// - recolour() keeps the layers' own copy of the grid and the anchor lists
//   in step with a replaced brick.
#include "engine/builder/buildergrid.h"
#include "engine/render/rendersettings.h"
#include "engine/render/studdrawing.h"

#include <QImage>
#include <QRect>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tegulor {

struct MosaicResult;

struct BuilderLayerSettings {
    RenderSettings Drawing;    // the run's drawing settings (colours, shades, kind)
    int DrawingStudPixels = 20; // StudPixels of the rendered mosaic (for the ground)
    int DrawingRowPixels = 20;  // its row height in pixels
    BuilderStudSize Size;      // BuilderStudPixels x BuilderRowPixels
    QImage StudTile;           // one stud of the stud layer at the builder's size; null: no multiply
    // The picture layout: the drawing with the pictures, (W x StudPixels) by
    // (H x RowPixels) of the builder size, RGB32. Null for drawn bricks.
    QImage Pictures;
    bool Ministeck = false;

    // The settings of a finished run: the builder's stud size is that of the
    // builder stud picture of the run's stud layer when it kept one (the
    // picture itself is not made), else min(12, StudPixels). Pictures stays
    // null: CreateMosaicLayers (mosaiclayers.h) sets it.
    static BuilderLayerSettings fromResult(const MosaicResult &result);
};

class BuilderLayers {
public:
    struct Layer {
        int Colour = 0;
        bool Visible = true;
        std::vector<QPoint> Anchors; // bricks of the colour, their anchors
    };
    // A run of covered pixels in a row: first pixel and count.
    using Span = std::pair<int, int>;

    bool build(const BuilderGrid &grid, const std::vector<int> &coloursUsed,
               const BuilderLayerSettings &settings, Progress &progress);
    void clear();
    bool isBuilt() const { return !m_composite.isNull(); }

    const BuilderGrid &grid() const { return m_grid; }
    const BuilderLayerSettings &settings() const { return m_settings; }
    int studPixels() const { return m_settings.Size.StudPixels; }
    int rowPixels() const { return m_settings.Size.RowPixels; }
    QSize pixelSize() const { return m_composite.size(); }
    const QImage &composite() const { return m_composite; }
    // Hands the composite out and back: while the caller holds the only
    // other reference, edits would copy the whole picture.
    QImage &compositeForEditing() { return m_composite; }

    const std::vector<Layer> &layers() const { return m_layers; }
    int layerOfColour(int colour) const;

    void setVisible(int layer, bool visible);
    void setAllVisible(bool visible);

    // The brick anchored at `anchor` takes `newColour`: its grid cells change,
    // it moves to that colour's layer (a new layer is added at the end for a
    // colour the mosaic did not have) and is repainted. In the picture
    // layout the brick then shows `brickPicture` (scaled to the brick), or
    // its new colour when that is null. Returns the layer it is in now, -1
    // when no brick stands at `anchor`.
    int recolour(QPoint anchor, int newColour, const QImage &brickPicture = QImage());

    // The box of a layer's bricks, in studs and in pixels (empty when the
    // layer has none).
    QRect layerStudBox(int layer) const;
    QRect layerPixelBox(int layer) const;

    // Pixel row y of a layer between pixels x0 and x1 (exclusive): writes
    // out[x - x0] for the pixels its bricks cover (ARGB, non-premultiplied,
    // transparent gaps included) and lists those stretches in `spans`
    // (relative to x0). Pixels outside the spans are not written.
    void layerRow(int layer, int y, int x0, int x1, QRgb *out, std::vector<Span> &spans) const;
    // Pixel row y of the stud ground, the full width.
    void groundRow(int y, QRgb *out) const;

private:
    // A brick drawn once, the stud multiplied in, opaque (alpha 255) where
    // the brick is and transparent elsewhere; rows without a gap are marked
    // so they are copied whole.
    struct Tile {
        QImage Image;
        std::vector<quint8> OpaqueRows;
    };
    const Tile &tileFor(const BuilderCell &cell) const;
    QPoint tileOrigin(const BuilderCell &cell) const; // stud offset of the tile from the anchor
    void paintBrick(QPoint anchor, bool visible);
    void paintRect(int x0, int y0, int w, int h, const Tile &tile, int tx0, int ty0, bool visible);
    void paintPictureRect(int x0, int y0, int w, int h, bool visible);
    void fillGround(int x0, int y0, int x1, int y1);
    const QRgb *groundLine(int y) const;

    BuilderGrid m_grid;
    BuilderLayerSettings m_settings;
    QImage m_composite;
    std::vector<Layer> m_layers;
    std::vector<int> m_layerOfColour;
    std::vector<QRgb> m_groundRows[2]; // the two checkerboard bands
    mutable std::unordered_map<quint64, Tile> m_tiles;
};

// Draws one brick of the placement into a picture at `unit` pixels per stud
// and `rowPixels` per row (the rendered mosaic or a builder picture), clipped
// to its own studs, and multiplies the stud picture into it when one is
// given. The cells are the brick's studs (BrickStuds). Used to redraw a
// replaced brick in the result view.
void PaintBrickInto(QImage &picture, const QImage &studs, const RenderSettings &drawing, bool ministeck,
                    const BuilderCell &brick, const std::vector<QPoint> &cells, int rowPixels);

} // namespace tegulor
