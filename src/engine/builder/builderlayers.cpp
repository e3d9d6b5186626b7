/*
 * Draws the builder's picture into a single RGB32 composite, one layer per colour, where each
 * layer can be shown or hidden and single bricks recoloured in place. build sizes the composite
 * from BuilderLayerSettings, usually made by fromResult, prepares a two-band checkerboard ground,
 * groups brick anchors by colour into layers and paints them all. Every other call needs a
 * successful build first. Bricks come from tiles made once per colour and extents, cached and
 * multiplied by the stud picture, or are copied stud by stud from a Pictures image when one is
 * set.
 */
#include "engine/builder/builderlayers.h"

#include "core/progress.h"
#include "core/rounding.h"
#include "engine/layout/ministeckpieces.h"
#include "engine/mosaicresult.h"
#include "engine/render/flatdrawing.h"
#include "engine/render/ministeckdrawing.h"
#include "picture/largepicture.h"

#include <QPainter>
#include <algorithm>

namespace tegulor {

namespace {

// Caps each channel at 254, so a channel of 255 becomes 254 and others pass unchanged. It is
// applied to the brick's own colour only when makeTile is told to limit white.
QRgb limitTo254(QRgb c)
{
    return qRgb(std::min(qRed(c), 254), std::min(qGreen(c), 254), std::min(qBlue(c), 254));
}

// The multiply blend of a brick pixel with the stud picture's pixel.
QRgb multiplyPixel(QRgb p, QRgb m)
{
    // Rounded product scaled back to 0..255: 200 × 128 gives (25600 + 127) / 255 = 100. A stud
    // channel of 255 leaves the brick's channel as it is.
    const auto channel = [](int a, int b) { return (a * b + 127) / 255; };
    return qRgb(channel(qRed(p), qRed(m)), channel(qGreen(p), qGreen(m)), channel(qBlue(p), qBlue(m)));
}

// The stud offset of an L's 2 x 2 tile from its corner: the tile starts at
// the left-most and top-most of its three studs.
QPoint lTileOrigin(int orientation)
{
    // Example: arms at (-1, 0) and (0, 1) give (-1, 0), so the corner sits one stud right of the
    // tile's left edge.
    QPoint origin(0, 0);
    for (const QPoint &arm : MinisteckL::ArmOffsets(orientation))
        origin = QPoint(std::min(origin.x(), arm.x()), std::min(origin.y(), arm.y()));
    return origin;
}

// One brick on a transparent tile of its own size: the flat drawing's
// rectangle and bevels (or bead, or Ministeck piece), clipped to the tile.
QImage makeTile(const RenderSettings &drawing, bool ministeck, const BuilderCell &cell, int unit, int rowPixels,
                bool limitWhite)
{
    // Works on a copy of the drawing settings, so the caller's colours and sizes are never
    // changed. The stud size becomes unit and the row height factor becomes rowPixels / unit, e.g.
    // 24 / 20 = 1.2; Ministeck rows are square.
    RenderSettings s = drawing;
    s.StudPixels = unit;
    s.Suppressed = false;
    if (ministeck)
        s.RowHeightFactor = 1.0f;
    else
        s.RowHeightFactor = static_cast<float>(rowPixels) / static_cast<float>(unit);
    if (limitWhite && cell.ColourIndex >= 0 && cell.ColourIndex < static_cast<int>(s.colours.size()))
        s.colours[cell.ColourIndex] = limitTo254(s.colours[cell.ColourIndex]);

    if (cell.isL()) {
        // An L tile is always 2 × 2 studs of unit pixels, square in both directions, with the
        // corner placed at minus the origin.
        QImage tile(2 * unit, 2 * unit, QImage::Format_ARGB32);
        tile.fill(Qt::transparent);
        const QPoint origin = lTileOrigin(cell.ExtentY);
        const QPoint corner(-origin.x(), -origin.y());
        DrawLShape(s, tile, corner.x(), corner.y(), cell.ExtentY, cell.ColourIndex);
        // The gap the drawing leaves white at an outer lower or right edge
        // belongs to no piece: it stays see-through.
        const std::array<QPoint, 2> arms = MinisteckL::ArmOffsets(cell.ExtentY);
        const std::array<QPoint, 3> cells = {QPoint(0, 0), arms[0], arms[1]};
        const auto inL = [&](QPoint p) { return std::find(cells.begin(), cells.end(), p) != cells.end(); };
        for (const QPoint &c : cells) {
            const int px = (corner.x() + c.x()) * unit;
            const int py = (corner.y() + c.y()) * unit;
            if (!inL(c + QPoint(0, 1)))
                for (int x = px; x < px + unit; ++x)
                    tile.setPixel(x, py + unit - 1, 0);
            if (!inL(c + QPoint(1, 0)))
                for (int y = py; y < py + unit; ++y)
                    tile.setPixel(px + unit - 1, y, 0);
        }
        return tile;
    }
    // Extents below 1 are drawn as one stud. The tile is ex studs wide and ey rows high.
    const int ex = std::max(1, cell.ExtentX);
    const int ey = std::max(1, cell.ExtentY);
    QImage tile(ex * unit, ey * (ministeck ? unit : rowPixels), QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    DrawBrick(s, 0, 0, ex * unit, tile, cell.ColourIndex, ey * unit);
    return tile;
}

QRgb tilePixel(const QImage &tile, int tx, int ty, const QImage *studs, int gx, int gy)
{
    // A point outside the tile or a transparent pixel gives 0, which PaintBrickInto reads as
    // "leave the picture as it is".
    if (tx < 0 || ty < 0 || tx >= tile.width() || ty >= tile.height())
        return 0;
    const QRgb t = reinterpret_cast<const QRgb *>(tile.constScanLine(ty))[tx];
    if (qAlpha(t) == 0)
        return 0;
    // Without a stud picture, or beyond its edge, the tile pixel is used as it is, made fully
    // opaque.
    if (!studs || gx >= studs->width() || gy >= studs->height())
        return t | 0xFF000000u;
    return multiplyPixel(t, reinterpret_cast<const QRgb *>(studs->constScanLine(gy))[gx]);
}

quint64 tileKey(const BuilderCell &cell)
{
    // The colour sits in the upper 32 bits, with the low 16 bits of each extent below it. An L's
    // ExtentX of -2 (0xFFFE) never meets a brick's positive extents, and two cells share a tile
    // only when all three values match.
    return (static_cast<quint64>(static_cast<quint32>(cell.ColourIndex)) << 32)
           | (static_cast<quint64>(cell.ExtentX & 0xFFFF) << 16) | static_cast<quint64>(cell.ExtentY & 0xFFFF);
}

} // namespace

BuilderLayerSettings BuilderLayerSettings::fromResult(const MosaicResult &result)
{
    BuilderLayerSettings s;
    s.Drawing = result.Drawing;
    s.Ministeck = result.Kind == LibraryKind::Ministeck;
    // DrawingRowPixels is the stud size plus the rounded extra of the row height factor: 10 pixels
    // at factor 1.2 give 10 + 2 = 12. Ministeck rows are square.
    s.DrawingStudPixels = std::max(1, result.StudPixels);
    s.DrawingRowPixels = s.Ministeck ? s.DrawingStudPixels
                                     : std::max(1, s.DrawingStudPixels
                                                       + Round(s.DrawingStudPixels * (result.RowHeightFactor - 1.0)));
    const int w = std::max(1, result.GridWidth);
    const int h = std::max(1, result.GridHeight);
    // The builder's stud size is that of the stud picture the run would
    // make ("bstuds~"); the picture itself is not made: its studs are all
    // one stud, taken once at the builder's size.
    const StudLayer *layer = result.Pictures.StudPass.Layer.get();
    const QSize studs = layer ? layer->builderSize() : QSize();
    // The stud layer's size is used only when it divides evenly by the grid: 800 × 960 over a 40 ×
    // 40 grid gives 20 × 24 pixels per stud. Otherwise the size comes from the window's stud size.
    if (!s.Ministeck && !studs.isEmpty() && studs.width() % w == 0 && studs.height() % h == 0) {
        s.Size.StudPixels = studs.width() / w;
        s.Size.RowPixels = studs.height() / h;
        // The stud tile is brought to exactly one builder stud and made opaque RGB32. A wall
        // result or an empty tile leaves StudTile null, and bricks are then drawn unmultiplied.
        if (!result.Wall && !layer->tile().isNull()) {
            const QImage &tile = layer->tile();
            const QSize size(s.Size.StudPixels, s.Size.RowPixels);
            s.StudTile = (tile.size() == size ? tile : tile.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                             .convertToFormat(QImage::Format_RGB32);
        }
    } else {
        s.Size = BuilderStudSize::forWindow(result.StudPixels, s.Ministeck ? 1.0f : result.RowHeightFactor);
    }
    // Both sizes are kept at least 1, since the layer and row maths divide by them.
    s.Size.StudPixels = std::max(1, s.Size.StudPixels);
    s.Size.RowPixels = std::max(1, s.Size.RowPixels);
    return s;
}

// Resets to the unbuilt state: empty grid, null composite, no layers and no cached tiles, so tiles
// made under earlier settings are never reused.
void BuilderLayers::clear()
{
    m_grid.clear();
    m_composite = QImage();
    m_layers.clear();
    m_layerOfColour.clear();
    m_groundRows[0].clear();
    m_groundRows[1].clear();
    m_tiles.clear();
}

bool BuilderLayers::build(const BuilderGrid &grid, const std::vector<int> &coloursUsed,
                          const BuilderLayerSettings &settings, Progress &progress)
{
    clear();
    const int bsp = std::max(1, settings.Size.StudPixels);
    const int brp = std::max(1, settings.Size.RowPixels);
    // Pixel sizes are taken in 64 bits so a large grid cannot wrap before the budget check.
    const qint64 width = qint64(grid.width()) * bsp;
    const qint64 height = qint64(grid.height()) * brp;
    if (width <= 0 || height <= 0 || width * height > RenderPixelBudget)
        return false;
    // A picture layout image must match the composite pixel for pixel, since it is copied at the
    // same coordinates.
    if (!settings.Pictures.isNull() && settings.Pictures.size() != QSize(int(width), int(height)))
        return false;
    QImage composite = NewLargePicture(QSize(static_cast<int>(width), static_cast<int>(height)), QImage::Format_RGB32);
    if (composite.isNull())
        return false;
    // State is replaced only after the composite exists; a refusal above leaves the object as the
    // clear() call left it.
    m_grid = grid;
    m_settings = settings;
    m_composite = composite;

    // The ground: the stud picture's checkerboard taken to the builder's size.
    const int checker = CheckerSquarePixels(settings.DrawingStudPixels);
    // Makes two ground rows, one per band of the checkerboard, each mapping builder pixel px back
    // to drawing pixel dx. With 10 drawing and 20 builder pixels per stud and squares of 5, px 30
    // gives dx 15, square 3, dark in band 0 and light in band 1.
    for (int band = 0; band < 2; ++band) {
        m_groundRows[band].resize(static_cast<size_t>(width));
        for (int px = 0; px < width; ++px) {
            const int dx = static_cast<int>(qint64(px) * settings.DrawingStudPixels / bsp);
            const bool dark = ((dx / checker) + band) % 2 == 1;
            m_groundRows[band][static_cast<size_t>(px)] = dark ? qRgb(230, 230, 230) : qRgb(250, 250, 250);
        }
    }

    // The layer table covers every colour of coloursUsed or of the palette, and grows when an
    // anchor names a colour beyond both.
    int colours = static_cast<int>(std::max(coloursUsed.size(), settings.Drawing.colours.size()));
    std::vector<std::vector<QPoint>> anchors(static_cast<size_t>(colours));
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x) {
            const BuilderCell &cell = grid.at(x, y);
            // Only a covered cell that is its own anchor starts a brick, so each brick is listed
            // once, in row-major order.
            if (cell.covered() && cell.AnchorX == x && cell.AnchorY == y) {
                if (cell.ColourIndex >= colours) {
                    colours = cell.ColourIndex + 1;
                    anchors.resize(static_cast<size_t>(colours));
                }
                anchors[static_cast<size_t>(cell.ColourIndex)].emplace_back(x, y);
            }
        }
    m_layerOfColour.assign(static_cast<size_t>(colours), -1);
    for (int c = 0; c < colours; ++c) {
        const bool used = c < static_cast<int>(coloursUsed.size()) && coloursUsed[static_cast<size_t>(c)] != 0;
        // A colour gets a layer when it is counted as used or has anchors. Layers come in colour
        // order, and m_layerOfColour holds -1 for the other colours.
        if (!used && anchors[static_cast<size_t>(c)].empty())
            continue;
        m_layerOfColour[static_cast<size_t>(c)] = static_cast<int>(m_layers.size());
        m_layers.push_back(Layer{c, true, std::move(anchors[static_cast<size_t>(c)])});
    }

    // There is one progress step per layer. A cancelled progress clears everything and build
    // reports failure, leaving no half-painted composite.
    progress.start(std::max(1, static_cast<int>(m_layers.size())));
    // The whole ground goes down first, then each brick's pixels are painted over it.
    fillGround(0, 0, static_cast<int>(width), static_cast<int>(height));
    for (const Layer &layer : m_layers) {
        if (!progress.active()) {
            progress.finish();
            clear();
            return false;
        }
        for (const QPoint &anchor : layer.Anchors)
            paintBrick(anchor, true);
        progress.step();
    }
    progress.finish();
    return true;
}

int BuilderLayers::layerOfColour(int colour) const
{
    if (colour < 0 || colour >= static_cast<int>(m_layerOfColour.size()))
        return -1;
    return m_layerOfColour[static_cast<size_t>(colour)];
}

void BuilderLayers::fillGround(int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y) {
        const QRgb *ground = groundLine(y);
        QRgb *line = reinterpret_cast<QRgb *>(m_composite.scanLine(y));
        std::copy(ground + x0, ground + x1, line + x0);
    }
}

const QRgb *BuilderLayers::groundLine(int y) const
{
    // Builder row y is mapped in proportion to the drawing's height, so the checker bands follow
    // the stud picture's even when builder rows differ in height from the drawing's.
    const int builderHeight = std::max(1, m_grid.height() * rowPixels());
    const qint64 drawingHeight = qint64(m_grid.height()) * m_settings.DrawingRowPixels;
    const int dy = static_cast<int>(qint64(y) * drawingHeight / builderHeight);
    const int band = (dy / CheckerSquarePixels(m_settings.DrawingStudPixels)) % 2;
    return m_groundRows[band].data();
}

void BuilderLayers::groundRow(int y, QRgb *out) const
{
    // Before a build there are no ground rows, and out is left untouched.
    if (m_groundRows[0].empty())
        return;
    const QRgb *ground = groundLine(y);
    std::copy(ground, ground + m_groundRows[0].size(), out);
}

QPoint BuilderLayers::tileOrigin(const BuilderCell &cell) const
{
    return cell.isL() ? lTileOrigin(cell.ExtentY) : QPoint(0, 0);
}

const BuilderLayers::Tile &BuilderLayers::tileFor(const BuilderCell &cell) const
{
    // Tiles are cached by tileKey and made at most once per colour and extents until clear().
    const quint64 key = tileKey(cell);
    auto it = m_tiles.find(key);
    if (it != m_tiles.end())
        return it->second;
    Tile tile;
    tile.Image = makeTile(m_settings.Drawing, m_settings.Ministeck, cell, studPixels(), rowPixels(), true);
    // Every stud of a brick shows the same stud, so the tile's pixel (x, y)
    // meets the stud's pixel (x mod BSP, y mod BRP).
    const QImage &stud = m_settings.StudTile;
    const bool multiply = !stud.isNull() && !cell.isL();
    // A row stays marked opaque only if none of its pixels is transparent; paintRect copies such
    // rows whole.
    tile.OpaqueRows.assign(static_cast<size_t>(tile.Image.height()), 1);
    for (int y = 0; y < tile.Image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(tile.Image.scanLine(y));
        const QRgb *s = multiply ? reinterpret_cast<const QRgb *>(stud.constScanLine(y % stud.height())) : nullptr;
        for (int x = 0; x < tile.Image.width(); ++x) {
            // Transparent pixels become exactly 0, the value paintRect and layerRow read as "show
            // the ground". Opaque ones are multiplied by the stud picture or forced to full alpha.
            if (qAlpha(line[x]) == 0) {
                line[x] = 0;
                tile.OpaqueRows[static_cast<size_t>(y)] = 0;
            } else {
                line[x] = s ? multiplyPixel(line[x], s[x % stud.width()]) : (line[x] | 0xFF000000u);
            }
        }
    }
    return m_tiles.emplace(key, std::move(tile)).first->second;
}

void BuilderLayers::paintBrick(QPoint anchor, bool visible)
{
    const BuilderCell &cell = m_grid.at(anchor.x(), anchor.y());
    const int bsp = studPixels();
    const int brp = rowPixels();
    // In the picture layout each stud of the brick is copied from Pictures, whatever the brick's
    // shape.
    if (!m_settings.Pictures.isNull()) {
        for (const QPoint &stud : BrickStuds(m_grid, anchor))
            paintPictureRect(stud.x() * bsp, stud.y() * brp, bsp, brp, visible);
        return;
    }
    const Tile &tile = tileFor(cell);
    if (cell.isL()) {
        const QPoint origin = tileOrigin(cell);
        // An L is painted stud by stud, each stud taking its part of the 2 × 2 tile found from its
        // offset to the corner and the tile origin. Tile rows step by bsp because the L tile is
        // square.
        for (const QPoint &stud : BrickStuds(m_grid, anchor))
            paintRect(stud.x() * bsp, stud.y() * brp, bsp, brp, tile, (stud.x() - anchor.x() - origin.x()) * bsp,
                      (stud.y() - anchor.y() - origin.y()) * bsp, visible);
        return;
    }
    // Bricks running past the grid's right or bottom edge are painted only up to it.
    const int columns = std::min(cell.ExtentX, m_grid.width() - anchor.x());
    const int rows = std::min(cell.ExtentY, m_grid.height() - anchor.y());
    paintRect(anchor.x() * bsp, anchor.y() * brp, columns * bsp, rows * brp, tile, 0, 0, visible);
}

// The pixels x0..x0+w-1, y0..y0+h-1 of the composite: the tile (from its
// pixel tx0, ty0) where it is opaque and the ground elsewhere or when hidden.
void BuilderLayers::paintRect(int x0, int y0, int w, int h, const Tile &tile, int tx0, int ty0, bool visible)
{
    uchar *bits = m_composite.bits();
    const qsizetype stride = m_composite.bytesPerLine();
    const QImage &image = tile.Image;
    for (int r = 0; r < h; ++r) {
        const int gy = y0 + r;
        QRgb *line = reinterpret_cast<QRgb *>(bits + gy * stride) + x0;
        const QRgb *ground = groundLine(gy) + x0;
        const int ty = ty0 + r;
        // Hidden bricks, rows beyond the tile and a start column outside the tile all show the
        // ground.
        if (!visible || ty < 0 || ty >= image.height() || tx0 < 0 || tx0 >= image.width()) {
            std::copy(ground, ground + w, line);
            continue;
        }
        const QRgb *t = reinterpret_cast<const QRgb *>(image.constScanLine(ty)) + tx0;
        const int tw = std::min(w, image.width() - tx0);
        // Fast path: a fully opaque tile row covering the whole width is copied directly.
        // Otherwise each 0 pixel, and each pixel past the tile's width, takes the ground.
        if (tile.OpaqueRows[static_cast<size_t>(ty)] && tw == w) {
            std::copy(t, t + w, line);
            continue;
        }
        for (int c = 0; c < w; ++c) {
            const QRgb p = c < tw ? t[c] : 0;
            line[c] = p ? p : ground[c];
        }
    }
}

// The same for the picture layout: the drawing's pixels, or the ground.
void BuilderLayers::paintPictureRect(int x0, int y0, int w, int h, bool visible)
{
    uchar *bits = m_composite.bits();
    const qsizetype stride = m_composite.bytesPerLine();
    const QImage &pictures = m_settings.Pictures;
    for (int r = 0; r < h; ++r) {
        const int gy = y0 + r;
        QRgb *line = reinterpret_cast<QRgb *>(bits + gy * stride) + x0;
        // Visible studs take the picture's pixels at the same position; hidden ones take the
        // ground.
        const QRgb *from = visible ? reinterpret_cast<const QRgb *>(pictures.constScanLine(gy)) + x0 : groundLine(gy) + x0;
        std::copy(from, from + w, line);
    }
}

void BuilderLayers::setVisible(int layer, bool visible)
{
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()) || !isBuilt())
        return;
    Layer &l = m_layers[static_cast<size_t>(layer)];
    // Setting a layer to its current state does nothing; otherwise only that layer's bricks are
    // repainted.
    if (l.Visible == visible)
        return;
    l.Visible = visible;
    for (const QPoint &anchor : l.Anchors)
        paintBrick(anchor, visible);
}

void BuilderLayers::setAllVisible(bool visible)
{
    if (!isBuilt())
        return;
    // Hiding all clears every flag and lays ground over the whole composite in one pass instead of
    // brick by brick.
    if (!visible) {
        for (Layer &l : m_layers)
            l.Visible = false;
        fillGround(0, 0, m_composite.width(), m_composite.height());
        return;
    }
    // Showing all goes through setVisible, so layers that are already visible are not repainted.
    for (int i = 0; i < static_cast<int>(m_layers.size()); ++i)
        setVisible(i, true);
}

int BuilderLayers::recolour(QPoint anchor, int newColour, const QImage &brickPicture)
{
    // Returns the layer the brick now belongs to. Gives -1 when unbuilt, outside the grid, not the
    // anchor of a covered cell, or given a negative colour.
    if (!isBuilt() || !m_grid.contains(anchor.x(), anchor.y()) || newColour < 0)
        return -1;
    // Copied, not referenced, because the grid cells change below while the old colour and extents
    // are still needed.
    const BuilderCell cell = m_grid.at(anchor.x(), anchor.y());
    if (!cell.covered() || cell.anchor() != anchor)
        return -1;
    const int oldColour = cell.ColourIndex;
    if (oldColour == newColour)
        return layerOfColour(newColour);
    // Every stud of the brick takes the new colour, so later look-ups from any of its studs agree.
    for (const QPoint &stud : BrickStuds(m_grid, anchor))
        m_grid.at(stud.x(), stud.y()).ColourIndex = newColour;
    // The old layer loses the anchor but stays, possibly empty, so layer numbers already handed
    // out keep their meaning.
    if (const int old = layerOfColour(oldColour); old >= 0) {
        std::vector<QPoint> &list = m_layers[static_cast<size_t>(old)].Anchors;
        list.erase(std::remove(list.begin(), list.end(), anchor), list.end());
    }
    if (newColour >= static_cast<int>(m_layerOfColour.size()))
        m_layerOfColour.resize(static_cast<size_t>(newColour) + 1, -1);
    int layer = layerOfColour(newColour);
    // A colour without a layer gets a new visible one at the end; earlier layers keep their
    // numbers.
    if (layer < 0) {
        layer = static_cast<int>(m_layers.size());
        m_layers.push_back(Layer{newColour, true, {}});
        m_layerOfColour[static_cast<size_t>(newColour)] = layer;
    }
    m_layers[static_cast<size_t>(layer)].Anchors.push_back(anchor);
    // In the picture layout, the brick's box in Pictures is overwritten with the new colour, or
    // with brickPicture scaled into it, before the brick is repainted from Pictures. A colour
    // beyond the palette shows as white, and L pieces are not redrawn there.
    if (!m_settings.Pictures.isNull() && !cell.isL()) {
        // The picture layout: the brick's part of the drawing changes.
        const QRect box(anchor.x() * studPixels(), anchor.y() * rowPixels(), cell.ExtentX * studPixels(),
                        cell.ExtentY * rowPixels());
        QPainter painter(&m_settings.Pictures);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QColor colour = newColour < static_cast<int>(m_settings.Drawing.colours.size())
                                  ? QColor::fromRgb(m_settings.Drawing.colours[static_cast<size_t>(newColour)])
                                  : QColor(Qt::white);
        if (brickPicture.isNull())
            painter.fillRect(box, colour);
        else
            painter.drawImage(box, brickPicture.convertToFormat(QImage::Format_RGB32));
    }
    // The brick is repainted under its new layer's visibility. paintBrick reads the updated grid,
    // so the tile for the new colour is used.
    paintBrick(anchor, m_layers[static_cast<size_t>(layer)].Visible);
    return layer;
}

QRect BuilderLayers::layerStudBox(int layer) const
{
    QRect box;
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()))
        return box;
    // L pieces add a one-stud box for each stud; bricks add their rectangle clipped to the grid.
    // An empty or out-of-range layer gives a null rectangle.
    for (const QPoint &anchor : m_layers[static_cast<size_t>(layer)].Anchors) {
        const BuilderCell &cell = m_grid.at(anchor.x(), anchor.y());
        if (cell.isL()) {
            for (const QPoint &stud : BrickStuds(m_grid, anchor))
                box |= QRect(stud, QSize(1, 1));
        } else {
            box |= QRect(anchor, QSize(cell.ExtentX, cell.ExtentY)) & QRect(0, 0, m_grid.width(), m_grid.height());
        }
    }
    return box;
}

QRect BuilderLayers::layerPixelBox(int layer) const
{
    const QRect studs = layerStudBox(layer);
    if (studs.isEmpty())
        return {};
    // The stud box is scaled by builder stud width and row height: studs (2, 3, 4 × 1) at 20 × 24
    // pixels give (40, 72, 80 × 24).
    return QRect(studs.x() * studPixels(), studs.y() * rowPixels(), studs.width() * studPixels(),
                 studs.height() * rowPixels());
}

// Writes into out, at px - x0, only those pixels of row y in [x0, x1) that belong to bricks of the
// layer's colour, and lists them as (offset, length) spans. Other pixels of out are left as they
// were.
void BuilderLayers::layerRow(int layer, int y, int x0, int x1, QRgb *out, std::vector<Span> &spans) const
{
    spans.clear();
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()) || x1 <= x0)
        return;
    const int bsp = studPixels();
    const int brp = rowPixels();
    const int sy = y / brp;
    // Rows above or below the grid give no spans.
    if (y < 0 || sy >= m_grid.height())
        return;
    const int r = y % brp;
    const int colour = m_layers[static_cast<size_t>(layer)].Colour;
    const BuilderCell *row = m_grid.row(sy);
    const QImage &pictures = m_settings.Pictures;
    const QRgb *picture = pictures.isNull() ? nullptr : reinterpret_cast<const QRgb *>(pictures.constScanLine(y));
    // Covers the studs from the one holding x0 to the one holding x1 - 1, clipped to the grid:
    // with bsp 10, x0 5 and x1 35 these are studs 0 to 3.
    const int lastStud = std::min(m_grid.width() - 1, (x1 - 1) / bsp);
    for (int sx = std::max(0, x0 / bsp); sx <= lastStud; ++sx) {
        const BuilderCell &cell = row[sx];
        if (!cell.covered() || cell.ColourIndex != colour)
            continue;
        const int from = std::max(x0, sx * bsp);
        const int to = std::min(x1, (sx + 1) * bsp);
        if (picture) {
            for (int px = from; px < to; ++px)
                out[px - x0] = picture[px] | 0xFF000000u;
        } else {
            const QImage &tile = tileFor(cell).Image;
            const QPoint origin = tileOrigin(cell);
            const int tx0 = (sx - cell.AnchorX - origin.x()) * bsp;
            // The tile row is the number of whole rows from the anchor plus the pixel row inside
            // the stud. It steps by bsp for the square L tile and by brp for bricks.
            const int ty = (sy - cell.AnchorY - origin.y()) * (cell.isL() ? bsp : brp) + r;
            const QRgb *t = ty >= 0 && ty < tile.height() ? reinterpret_cast<const QRgb *>(tile.constScanLine(ty)) : nullptr;
            for (int px = from; px < to; ++px) {
                const int tx = tx0 + px - sx * bsp;
                out[px - x0] = t && tx >= 0 && tx < tile.width() ? t[tx] : 0;
            }
        }
        // Touching pieces merge: stud 0 giving (0, 5) and stud 1 starting at offset 5 with length
        // 10 become one span (0, 15).
        if (!spans.empty() && spans.back().first + spans.back().second == from - x0)
            spans.back().second += to - from;
        else
            spans.emplace_back(from - x0, to - from);
    }
}

// Draws one brick into an outside picture at the drawing's own sizes, with full white allowed,
// multiplying by the stud picture where it covers. Only opaque tile pixels are written, so
// whatever lies under transparent ones stays.
void PaintBrickInto(QImage &picture, const QImage &studs, const RenderSettings &drawing, bool ministeck,
                    const BuilderCell &brick, const std::vector<QPoint> &cells, int rowPixels)
{
    if (picture.isNull() || cells.empty())
        return;
    const int unit = drawing.StudPixels;
    const QImage tile = makeTile(drawing, ministeck, brick, unit, rowPixels, false);
    const QPoint origin = brick.isL() ? lTileOrigin(brick.ExtentY) : QPoint(0, 0);
    const int rows = ministeck ? unit : rowPixels;
    const QImage *stud = studs.isNull() ? nullptr : &studs;
    // Other formats are converted first, so scan lines can be written as 32-bit pixels.
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (const QPoint &cell : cells) {
        const int tx0 = (cell.x() - brick.AnchorX - origin.x()) * unit;
        // Each listed cell takes its part of the tile by its offset from the brick's anchor. Parts
        // past the picture's bottom or right edge are cut off.
        const int ty0 = (cell.y() - brick.AnchorY - origin.y()) * (brick.isL() ? unit : rows);
        for (int r = 0; r < rows; ++r) {
            const int gy = cell.y() * rows + r;
            if (gy >= picture.height())
                break;
            QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(gy));
            for (int c = 0; c < unit; ++c) {
                const int gx = cell.x() * unit + c;
                if (gx >= picture.width())
                    break;
                const QRgb pixel = tilePixel(tile, tx0 + c, ty0 + r, stud, gx, gy);
                if (qAlpha(pixel))
                    line[gx] = pixel;
            }
        }
    }
}

} // namespace tegulor
