#pragma once
// The stud layer of the three-dimensional drawing, described instead of
// stored: the ground (a checkerboard, or empty pegs for beads) with the stud
// tile on every covered stud. Any row of it is made on demand, so the stud
// pass multiplies it into the drawing row by row without a second full-size
// picture, and the builder window and the work files get the whole picture
// only when they ask for it.
#include "core/grid.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <vector>

namespace tegulor
{

struct MosaicState;
struct RenderSettings;
struct StudPictures;

class StudLayer
{
public:
    StudLayer() = default;
    // The ground and tiles for a drawing of `size` pixels; no stud is
    // covered yet.
    StudLayer(const RenderSettings &settings, const StudPictures &pictures, int gridWidth,
        int gridHeight, QSize size);

    // Puts a stud on the grid cell (x, y); cells outside the grid are ignored.
    void cover(int x, int y);

    bool isNull() const { return m_size.isEmpty(); }
    QSize size() const { return m_size; }
    int studPixels() const { return m_studPixels; }

    // Pixel row y (0 <= y < height) into out[0 .. width - 1]: the ground
    // alone, or the ground with the studs.
    void groundRow(int y, QRgb *out) const;
    void row(int y, QRgb *out) const;

    // The whole layer ("studs~"), the ground alone ("cstuds~").
    QImage picture() const;
    QImage ground() const;

    // The builder's stud picture: the layer itself, or resampled smoothly to
    // builderSize when one was set.
    void setBuilderSize(QSize builderSize) { m_builderSize = builderSize; }
    QImage builderPicture() const;
    // The size of builderPicture() without making it.
    QSize builderSize() const { return m_builderSize.isEmpty() ? m_size : m_builderSize; }
    // The stud every covered stud shows, studPixels() square (null for an
    // empty layer). The layer repeats it stud by stud, so the builder can
    // take one stud at its own size instead of resampling the whole layer.
    const QImage &tile() const { return m_tile; }

private:
    QImage wholePicture(bool studs) const;

    QSize m_size;
    int m_studPixels = 0;
    int m_columns = 0; // grid cells that can hold a stud
    int m_rows = 0;
    std::vector<quint8> m_covered; // m_columns x m_rows, row-major
    QImage m_tile; // one stud, studPixels square
    // Rows of the ground: for a checkerboard its two row patterns (used
    // for the first m_groundHeight rows, by (y / m_groundPeriod) % 2);
    // for beads one row per pixel row of a peg (by y % m_groundPeriod).
    std::vector<std::vector<QRgb>> m_groundRows;
    bool m_pegs = false;
    int m_groundPeriod = 1;
    int m_groundHeight = 0;
    QSize m_builderSize; // empty: the builder uses the layer as it is
};

} // namespace tegulor
