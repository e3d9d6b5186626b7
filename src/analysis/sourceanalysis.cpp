/*
 * Runs one colour analysis of a prepared picture. AnalyzeColourMatches counts the unique colours
 * if needed, and GenerateMosaicColourSpace matches each of them once. PaintResult then paints the
 * result from the first match slot, and OverrideMatch later changes one slot and recolours only
 * its pixels. AnalyzePicture counts a picture's pixels per listed colour, with the list supplied
 * by AnalyzeSourcePicture (unique colours) or AnalyzeRendered (table colours). ColourLayers splits
 * a picture into one layer per used colour.
 */
#include "analysis/sourceanalysis.h"

#include "core/progress.h"
#include "library/bricklibrary.h"
#include "picture/imaging.h"

#include <QHash>
#include <algorithm>

namespace tegulor {

Grid<int> SourceAnalysis::resultGrid() const
{
    Grid<int> grid(Analysed.width(), Analysed.height(), 0);
    for (int y = 0; y < Analysed.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(Analysed.constScanLine(y));
        for (int x = 0; x < Analysed.width(); ++x) {
            const int j = Unique.indexOfPixel(line[x]);
            // A pixel not found, or a unique colour left at -1 by a cancel, reads as table colour
            // 0.
            grid.at(x, y) = j >= 0 && static_cast<size_t>(j) < MatchedColour.size()
                                ? std::max(0, MatchedColour[static_cast<size_t>(j)][0])
                                : 0;
        }
    }
    return grid;
}

bool GenerateMosaicColourSpace(SourceAnalysis &analysis, const BrickLibrary &library,
                               const ColourSpaceTables &tables, MatchEngine engine, Progress &progress)
{
    // Recorded before matching, so they describe the analysis even when it is cancelled.
    analysis.Engine = engine;
    analysis.Space = tables.Space;
    const std::vector<std::uint32_t> &colours = analysis.Unique.colours();
    // Every slot starts at -1, which the painting and resultGrid treat as unmatched.
    analysis.MatchedColour.assign(colours.size(), RankedMatch{-1, -1, -1});
    for (size_t j = 0; j < colours.size(); ++j) {
        // True at j = 1023, 2047 and so on, giving one progress step and one cancel check per 1024
        // colours.
        if ((j & 1023u) == 1023u) {
            progress.step();
            if (!progress.active())
                return false;
        }
        analysis.MatchedColour[j] = MatchColour(engine, RgbOfColourValue(colours[j]), library, tables);
    }
    return true;
}

void PaintResult(SourceAnalysis &analysis, const BrickLibrary &library)
{
    // The colour of each unique colour's match, looked up once.
    std::vector<QRgb> paint(analysis.MatchedColour.size(), 0xFF000000u);
    // Entries whose match is -1 or past the table keep the opaque black they started with. Matched
    // entries are forced to opaque.
    for (size_t j = 0; j < paint.size(); ++j) {
        const int c = analysis.MatchedColour[j][0];
        if (c >= 0 && static_cast<size_t>(c) < library.colours.size())
            paint[j] = library.colours[static_cast<size_t>(c)].Colour32 | 0xFF000000u;
    }
    const int w = analysis.Analysed.width(), h = analysis.Analysed.height();
    // A result of this size that nobody else shares is painted over in
    // place (the window paints once per engine): a fresh 48 MB picture
    // costs more in page faults than the painting.
    QImage result = std::move(analysis.Result);
    // The old result is moved out first. It is reused only when its size and format fit and no
    // other QImage shares its data, since scanLine would otherwise copy it.
    if (result.size() != analysis.Analysed.size() || result.format() != QImage::Format_ARGB32
        || !result.isDetached())
        result = NewPicture(w, h);
    // A null picture here means none could be made, so the analysis is left without a result.
    if (result.isNull()) {
        analysis.Result = QImage();
        return;
    }
    const QRgb *colourOf = paint.data();
    const std::span<const std::int32_t> index = analysis.Unique.pixelIndex();
    // The counting's pixel index is used only when it has exactly one entry per pixel, in row
    // order.
    if (index.size() == static_cast<size_t>(w) * static_cast<size_t>(h)) {
        // The colour position of every pixel is known from the counting.
        const std::int32_t *j = index.data();
        for (int y = 0; y < h; ++y, j += w) {
            auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = colourOf[j[x]];
        }
        analysis.Result = std::move(result);
        return;
    }
    // Otherwise each pixel's unique colour is looked up again, and a pixel not found paints opaque
    // black.
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(analysis.Analysed.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int j = analysis.Unique.indexOfPixel(in[x]);
            out[x] = j >= 0 && static_cast<size_t>(j) < paint.size() ? paint[static_cast<size_t>(j)] : 0xFF000000u;
        }
    }
    analysis.Result = std::move(result);
}

bool AnalyzeColourMatches(SourceAnalysis &analysis, const BrickLibrary &library,
                          const ColourSpaceTables &tables, MatchEngine engine, Progress &progress)
{
    // Counted only when no unique colours are held and there is a picture, so a rerun with another
    // engine reuses them.
    if (analysis.Unique.empty() && !analysis.Analysed.isNull())
        analysis.Unique = UniqueColours::count(analysis.Analysed);
    // On cancel the result picture is not repainted and keeps what it held.
    if (!GenerateMosaicColourSpace(analysis, library, tables, engine, progress))
        return false;
    PaintResult(analysis, library);
    return true;
}

bool OverrideMatch(SourceAnalysis &analysis, const BrickLibrary &library, int j, int tableIndex)
{
    if (j < 0 || static_cast<size_t>(j) >= analysis.MatchedColour.size() || tableIndex < 0
        || static_cast<size_t>(tableIndex) >= library.colours.size())
        return false;
    // Only the first slot changes; the second and third keep their ranked matches.
    analysis.MatchedColour[static_cast<size_t>(j)][0] = tableIndex;
    // A result whose size differs from the analysed picture is repainted as a whole.
    if (analysis.Result.size() != analysis.Analysed.size()) {
        PaintResult(analysis, library);
        return true;
    }
    const QRgb paint = library.colours[static_cast<size_t>(tableIndex)].Colour32 | 0xFF000000u;
    const std::uint32_t wanted = analysis.Unique.colours()[static_cast<size_t>(j)];
    for (int y = 0; y < analysis.Analysed.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(analysis.Analysed.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(analysis.Result.scanLine(y));
        for (int x = 0; x < analysis.Analysed.width(); ++x)
            if (ColourValueOf(in[x]) == wanted)
                out[x] = paint;
    }
    return true;
}

PictureAnalysis AnalyzePicture(const QImage &picture, const std::vector<QRgb> &colours, int mode,
                               const BrickLibrary &library)
{
    PictureAnalysis a;
    a.Mode = mode;
    const int n = static_cast<int>(colours.size());
    // Sized for the larger of the two, so any table index or list position fits.
    const int size = std::max(library.ColourCount, n);
    a.BrickPlacement.resize(picture.width(), picture.height(), PlacementCell{});
    a.PlacedCount.resize(std::max(1, library.ShapeCount), size);
    a.Pixels.assign(static_cast<size_t>(size), 0);
    a.ColourValue.assign(static_cast<size_t>(size), 0);
    a.ColourUsed.assign(static_cast<size_t>(size), 0);

    // Colour -> m; with equal table colours the first one takes the pixels.
    QHash<QRgb, int> indexOf;
    // Lower indices are inserted last and overwrite, so equal colours at 2 and 5 map to 2.
    for (int m = n - 1; m >= 0; --m)
        indexOf.insert(colours[static_cast<size_t>(m)] | 0xFF000000u, m);
    const QImage image = MakeOpaque(picture);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const auto hit = indexOf.constFind(line[x] | 0xFF000000u);
            // Pixels of no listed colour stay uncounted and keep the default cell.
            if (hit == indexOf.constEnd())
                continue;
            const int m = *hit;
            a.BrickPlacement.at(x, y).ColourIndex = m;
            ++a.PlacedCount.at(0, m);
            ++a.Pixels[static_cast<size_t>(m)];
            // Stores the pixel's own value, made opaque, and ColourLayers compares pixels against
            // it.
            a.ColourValue[static_cast<size_t>(m)] = line[x] | 0xFF000000u;
            a.ColourUsed[static_cast<size_t>(m)] = 1;
        }
    }
    for (int m = 0; m < n; ++m) {
        if (!a.ColourUsed[static_cast<size_t>(m)])
            continue;
        const QRgb c = colours[static_cast<size_t>(m)];
        const long long pixels = a.Pixels[static_cast<size_t>(m)];
        a.LayerColours.push_back(m);
        // In mode 0, 120 pixels of pure red are named "120x 255-0-0". Mode 1 adds the table
        // colour's Name, left blank for m past the table's colour count.
        if (mode == 0)
            a.LayerNames << QStringLiteral("%1x %2-%3-%4").arg(pixels).arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
        else
            a.LayerNames << QStringLiteral("%1x %2 %3-%4-%5")
                                .arg(pixels)
                                .arg(m < library.ColourCount ? library.colours[static_cast<size_t>(m)].Name : QString())
                                .arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    }
    return a;
}

PictureAnalysis AnalyzeSourcePicture(const SourceAnalysis &analysis, const BrickLibrary &library)
{
    std::vector<QRgb> colours;
    colours.reserve(analysis.Unique.colours().size());
    for (std::uint32_t v : analysis.Unique.colours())
        colours.push_back(RgbOfColourValue(v));
    return AnalyzePicture(analysis.Analysed, colours, 0, library);
}

PictureAnalysis AnalyzeRendered(const SourceAnalysis &analysis, const BrickLibrary &library)
{
    std::vector<QRgb> colours;
    colours.reserve(library.colours.size());
    for (const LibraryColour &c : library.colours)
        colours.push_back(c.Colour32 | 0xFF000000u);
    return AnalyzePicture(analysis.Result, colours, 1, library);
}

std::vector<QImage> ColourLayers(const QImage &picture, const PictureAnalysis &pictureAnalysis)
{
    std::vector<QImage> layers;
    for (int m : pictureAnalysis.LayerColours) {
        QImage layer(picture.size(), QImage::Format_ARGB32);
        layer.fill(Qt::transparent);
        const QRgb colour = pictureAnalysis.ColourValue[static_cast<size_t>(m)];
        for (int y = 0; y < picture.height(); ++y) {
            auto *out = reinterpret_cast<QRgb *>(layer.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (pictureAnalysis.BrickPlacement.at(x, y).ColourIndex == m
                    && (picture.pixel(x, y) | 0xFF000000u) == colour)
                    out[x] = colour;
        }
        layers.push_back(layer);
    }
    return layers;
}

int ResultColourCount(const SourceAnalysis &analysis)
{
    // Recounts the result picture on every call.
    return UniqueColours::count(analysis.Result).size();
}

} // namespace tegulor
