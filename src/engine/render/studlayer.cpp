/*
 * Keeps a per-stud coverage grid and builds each pixel row of the stud layer on demand: the ground
 * pattern (empty pegs for beads, a two-tone checkerboard otherwise) is copied in first, then the
 * scaled stud tile over every covered stud. The constructor precomputes the ground rows, cover()
 * fills the grid during the pass, and the picture methods read it, so covering must be finished
 * before pictures are taken.
 */
#include "engine/render/studlayer.h"

#include "core/rounding.h"
#include "engine/render/rendersettings.h"
#include "engine/render/studdrawing.h"
#include "engine/render/studpictures.h"

#include <algorithm>
#include <cstring>

namespace tegulor
{

namespace
{

constexpr QRgb CheckerGrey = 0xFFE6E6E6; // RGB(230, 230, 230)

QImage scaledTile(const QImage &stud, int studPixels)
{
    return stud.scaled(studPixels, studPixels, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

StudLayer::StudLayer(const RenderSettings &s, const StudPictures &pictures, int gridWidth,
    int gridHeight, QSize size)
    : m_size(size)
    , m_studPixels(s.StudPixels)
    , m_columns(std::max(0, gridWidth))
    , m_rows(std::max(0, gridHeight))
{
    const int sp = m_studPixels;
    // A non-positive stud size or an empty picture leaves the layer with an empty size and no
    // ground rows.
    if (sp <= 0 || size.isEmpty()) {
        m_size = QSize();
        return;
    }
    m_covered.assign(static_cast<size_t>(m_columns) * m_rows, 0);
    // Beads take priority over Duplo; the tile is stretched to SP x SP and converted to ARGB32 so
    // its rows can be copied as QRgb.
    const QImage &stud = s.Beads ? pictures.Bead : (s.Duplo ? pictures.Dup : pictures.Nop);
    m_tile = scaledTile(stud, sp);

    const int width = size.width();
    if (s.Beads) {
        // An empty peg on every stud of the grid and one row and column past
        // it (clipped): each pixel row of a peg repeats across the picture.
        const QImage peg = scaledTile(pictures.Peg2, sp);
        m_pegs = true;
        m_groundPeriod = sp;
        m_groundHeight = (m_rows + 1) * sp;
        m_groundRows.assign(sp, std::vector<QRgb>(width));
        for (int r = 0; r < sp; ++r) {
            const QRgb *pegRow
                = peg.isNull() ? nullptr : reinterpret_cast<const QRgb *>(peg.constScanLine(r));
            for (int x = 0; x < width; ++x)
                m_groundRows[r][x] = pegRow ? pegRow[x % sp] : StudPictures::Ground;
        }
        return;
    }
    // Squares of side C at (s C, i C) for s = 0..2W, i = 0..2H, grey where
    // s and i differ in parity: two row patterns serve every row.
    const int c = CheckerSquarePixels(sp);
    if (c <= 0)
        return;
    m_groundPeriod = c;
    m_groundHeight = (2 * m_rows + 1) * c;
    // Only the first 2W + 1 squares get the pattern. With C = 11, pattern 1 is grey on columns
    // 0..10, pattern 0 on columns 11..21.
    const int coveredWidth = std::min(width, (2 * m_columns + 1) * c);
    m_groundRows.assign(2, std::vector<QRgb>(width, StudPictures::Ground));
    for (int parity = 0; parity < 2; ++parity)
        for (int x = 0; x < coveredWidth; ++x)
            if (((x / c) + parity) % 2 == 1)
                m_groundRows[parity][x] = CheckerGrey;
}

// Studs outside the grid are ignored; flags are stored row by row.
void StudLayer::cover(int x, int y)
{
    if (x >= 0 && y >= 0 && x < m_columns && y < m_rows)
        m_covered[static_cast<size_t>(y) * m_columns + x] = 1;
}

void StudLayer::groundRow(int y, QRgb *out) const
{
    const int width = m_size.width();
    // Rows below the patterned height, and layers without a pattern, are plain ground; out must
    // hold the layer's width.
    if (y >= m_groundHeight || m_groundRows.empty()) {
        std::fill(out, out + width, StudPictures::Ground);
        return;
    }
    // Pegs repeat every SP rows; the checkerboard switches pattern every C rows, so row 15 with C
    // = 11 uses pattern 1.
    const std::vector<QRgb> &ground
        = m_pegs ? m_groundRows[y % m_groundPeriod] : m_groundRows[(y / m_groundPeriod) % 2];
    std::memcpy(out, ground.data(), sizeof(QRgb) * width);
}

void StudLayer::row(int y, QRgb *out) const
{
    groundRow(y, out);
    const int sp = m_studPixels;
    const int sy = y / sp;
    if (sy >= m_rows || m_tile.isNull())
        return;
    const int width = m_size.width();
    // The tile row is the offset inside the stud row: y 25 with SP 20 reads tile row 5.
    const QRgb *tileRow = reinterpret_cast<const QRgb *>(m_tile.constScanLine(y - sy * sp));
    const quint8 *covered = m_covered.data() + static_cast<size_t>(sy) * m_columns;
    for (int sx = 0; sx < m_columns; ++sx) {
        if (!covered[sx])
            continue;
        const int x0 = sx * sp;
        // Later studs lie further right, so the loop stops here; the last stud is clipped to the
        // width.
        if (x0 >= width)
            break;
        std::memcpy(out + x0, tileRow, sizeof(QRgb) * std::min(sp, width - x0));
    }
}

QImage StudLayer::wholePicture(bool studs) const
{
    if (isNull())
        return QImage();
    QImage picture(m_size, QImage::Format_ARGB32);
    if (picture.isNull())
        return picture;
    uchar *bits = picture.bits();
    for (int y = 0; y < m_size.height(); ++y) {
        QRgb *line
            = reinterpret_cast<QRgb *>(bits + static_cast<qsizetype>(y) * picture.bytesPerLine());
        if (studs)
            row(y, line);
        else
            groundRow(y, line);
    }
    return picture;
}

QImage StudLayer::picture() const
{
    return wholePicture(true);
}

QImage StudLayer::ground() const
{
    return wholePicture(false);
}

QImage StudLayer::builderPicture() const
{
    const QImage layer = picture();
    // With no builder size set, the builder picture is the layer itself; otherwise it is resampled
    // smoothly.
    if (m_builderSize.isEmpty() || layer.isNull())
        return layer;
    return layer.scaled(m_builderSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace tegulor
