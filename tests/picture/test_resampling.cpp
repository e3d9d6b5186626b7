// Resampling to the stud grid: the four filters, the four methods, the smart
// method's documented cells and fall-back, cancelling, and PreparePicture.
#include "picturetestutil.h"
#include "core/rounding.h"
#include "core/progress.h"
#include "picture/preparepicture.h"
#include "picture/resamplefilters.h"
#include "picture/resampling.h"
#include "picture/smartresample.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <random>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Rounded mean of the red, green and blue of the source block.
QRgb blockMean(const QImage &src, int x0, int x1, int y0, int y1)
{
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const QRgb p = src.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return qRgb(Round(double(r) / n), Round(double(g) / n), Round(double(b) / n));
}

// A progress that cancels itself after `limit` steps.
class CancelAfter : public Progress {
public:
    explicit CancelAfter(int limit) : m_limit(limit) {}
    // Counts the steps first, then cancels once the total reaches the limit. Tests that expect
    // done() to equal the limit exactly rely on the work taking no further steps after the cancel.
    void step(int count) override
    {
        Progress::step(count);
        if (done() >= m_limit)
            cancel();
    }

private:
    int m_limit;
};

} // namespace

TEST(ResampleFilters, SameSizeGivesTheSourceBack)
{
    QImage src = CoordinatePicture(31, 17);
    src.setPixel(4, 4, qRgba(1, 2, 3, 77));
    for (ResampleFilter f : {ResampleFilter::None, ResampleFilter::Nearest, ResampleFilter::FastLinear,
                             ResampleFilter::Bicubic}) {
        SCOPED_TRACE(static_cast<int>(f));
        // Every filter must hand back an image equal to the source when the size is unchanged,
        // including the pixel with alpha 77.
        EXPECT_EQ(Resample(src, 31, 17, f), src);
    }
}

TEST(ResampleFilters, PointSamplingPositions)
{
    const QImage src = CoordinatePicture(10, 10);
    const QImage none = Resample(src, 4, 4, ResampleFilter::None);
    const QImage nearest = Resample(src, 4, 4, ResampleFilter::Nearest);
    // None: x * 10 div 4 = 0, 2, 5, 7. Nearest: (2x + 1) * 10 div 8 = 1, 3, 6, 8.
    const int noneAt[] = {0, 2, 5, 7};
    const int nearestAt[] = {1, 3, 6, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(none.pixel(i, i), src.pixel(noneAt[i], noneAt[i]));
        // Nearest is checked along the anti-diagonal, so its row and column positions are tested
        // separately.
        EXPECT_EQ(nearest.pixel(i, 3 - i), src.pixel(nearestAt[i], nearestAt[3 - i]));
    }
}

TEST(ResampleFilters, LinearInterpolatesBetweenTwoPixels)
{
    // 2 x 1: black and white. Enlarged to 4 x 1, centres map to
    // -0.25, 0.25, 0.75, 1.25: 0, 64 (63.75), 191 (191.25), 255.
    QImage src(2, 1, QImage::Format_ARGB32);
    src.setPixel(0, 0, qRgb(0, 0, 0));
    src.setPixel(1, 0, qRgb(255, 255, 255));
    const QImage out = Resample(src, 4, 1, ResampleFilter::FastLinear);
    EXPECT_EQ(qRed(out.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(out.pixel(1, 0)), 64);
    EXPECT_EQ(qRed(out.pixel(2, 0)), 191);
    EXPECT_EQ(qRed(out.pixel(3, 0)), 255);
    // Halving a 4-pixel ramp samples between pixel pairs: (0 + 100) / 2, (200 + 250) / 2.
    QImage ramp(4, 1, QImage::Format_ARGB32);
    const int values[] = {0, 100, 200, 250};
    for (int x = 0; x < 4; ++x)
        ramp.setPixel(x, 0, qRgb(values[x], values[x], values[x]));
    // Linear halving of the 4-pixel ramp 0, 100, 200, 250 is expected to give 50 and 225.
    const QImage half = Resample(ramp, 2, 1, ResampleFilter::FastLinear);
    EXPECT_EQ(qGreen(half.pixel(0, 0)), 50);
    EXPECT_EQ(qGreen(half.pixel(1, 0)), 225);
}

TEST(ResampleFilters, BicubicIsCatmullRomAndClamped)
{
    // A step 0, 0, 255, 255 doubled: the Catmull-Rom kernel overshoots,
    // results stay in 0..255, and a flat picture stays flat.
    QImage step(4, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x)
        step.setPixel(x, 0, x < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QImage out = Resample(step, 8, 1, ResampleFilter::Bicubic);
    // Centre of target 3 maps to 1.25: weights for 0, 1, 2, 3 at t = 0.25
    // are -0.0703125, 0.8671875, 0.2265625, -0.0234375 -> 255 x 0.203125 = 51.8.
    EXPECT_EQ(qRed(out.pixel(3, 0)), 52);
    EXPECT_EQ(qRed(out.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(out.pixel(7, 0)), 255);
    // Overshoot is clamped: the pixel after the step at 2.25 would exceed 255.
    EXPECT_EQ(qRed(out.pixel(5, 0)), 255);

    // The cubic weights add up to one, so a flat picture must stay exactly flat at any
    // enlargement.
    QImage flat(13, 9, QImage::Format_ARGB32);
    flat.fill(qRgb(10, 200, 77));
    const QImage big = Resample(flat, 40, 31, ResampleFilter::Bicubic);
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(big.pixel(x, y), qRgb(10, 200, 77));
}

namespace {

// The filters written the plain way, straight from their definition.
QImage referenceConvolution(const QImage &src, int tw, int th, bool cubic)
{
    const auto kernel = [cubic](double d) {
        d = std::fabs(d);
        if (!cubic)
            return d < 1.0 ? 1.0 - d : 0.0;
        // Catmull-Rom with a = -0.5. At d = 0.25 the first branch gives (1.5 x 0.25 - 2.5) x
        // 0.0625 + 1 = 0.8671875.
        const double a = -0.5;
        if (d <= 1.0)
            return ((a + 2.0) * d - (a + 3.0)) * d * d + 1.0;
        if (d < 2.0)
            return ((a * d - 5.0 * a) * d + 8.0 * a) * d - 4.0 * a;
        return 0.0;
    };
    const int n = cubic ? 4 : 2;
    const int first = cubic ? -1 : 0;
    QImage out(tw, th, QImage::Format_ARGB32);
    for (int y = 0; y < th; ++y) {
        const double py = (y + 0.5) * src.height() / th - 0.5;
        const int y0 = int(std::floor(py));
        for (int x = 0; x < tw; ++x) {
            const double px = (x + 0.5) * src.width() / tw - 0.5;
            const int x0 = int(std::floor(px));
            double sum[4] = {0, 0, 0, 0};
            for (int r = 0; r < n; ++r) {
                const int sy = std::clamp(y0 + first + r, 0, src.height() - 1);
                double row[4] = {0, 0, 0, 0};
                for (int k = 0; k < n; ++k) {
                    const int sx = std::clamp(x0 + first + k, 0, src.width() - 1);
                    const QRgb p = src.pixel(sx, sy);
                    const double w = cubic ? kernel(px - x0 - (first + k)) : (k == 0 ? 1.0 - (px - x0) : px - x0);
                    row[0] += w * qBlue(p);
                    row[1] += w * qGreen(p);
                    row[2] += w * qRed(p);
                    row[3] += w * qAlpha(p);
                }
                const double wy = cubic ? kernel(py - y0 - (first + r)) : (r == 0 ? 1.0 - (py - y0) : py - y0);
                for (int c = 0; c < 4; ++c)
                    sum[c] += wy * row[c];
            }
            int v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = std::clamp(Round(sum[c]), 0, 255);
            out.setPixel(x, y, qRgba(v[2], v[1], v[0], v[3]));
        }
    }
    return out;
}

} // namespace

TEST(ResampleFilters, MatchTheirPlainDefinition)
{
    std::mt19937 random(5);
    QImage src(57, 43, QImage::Format_ARGB32);
    for (int y = 0; y < 43; ++y)
        for (int x = 0; x < 57; ++x)
            src.setPixel(x, y, random());
    // The targets mix shrinking and enlarging per axis, down to a single pixel, and each must
    // match the reference exactly.
    for (const QSize target : {QSize(20, 15), QSize(57, 10), QSize(130, 97), QSize(1, 1), QSize(3, 80)}) {
        SCOPED_TRACE(std::to_string(target.width()) + "x" + std::to_string(target.height()));
        EXPECT_EQ(Resample(src, target.width(), target.height(), ResampleFilter::FastLinear),
                  referenceConvolution(src, target.width(), target.height(), false));
        EXPECT_EQ(Resample(src, target.width(), target.height(), ResampleFilter::Bicubic),
                  referenceConvolution(src, target.width(), target.height(), true));
    }
}

TEST(ResampleFilters, BadArgumentsGiveNull)
{
    EXPECT_TRUE(Resample(QImage(), 4, 4, ResampleFilter::None).isNull());
    // A null source and a zero width both give a null image.
    EXPECT_TRUE(Resample(CoordinatePicture(4, 4), 0, 4, ResampleFilter::Bicubic).isNull());
}

TEST(SmartResample, DocumentedCells)
{
    const QImage src = CoordinatePicture(480, 360);
    Progress progress;
    // The scale is 10. Each cell averages the 3 x 3 source block around (10x, 10y), clipped at the
    // edge, so cell (0, 0) covers only 0..1. One progress step is counted per output row, which
    // gives 36.
    const QImage out = SmartResample(src, 48, 36, progress);
    ASSERT_EQ(out.size(), QSize(48, 36));
    EXPECT_EQ(progress.done(), 36);
    EXPECT_EQ(out.pixel(0, 0), blockMean(src, 0, 1, 0, 1));
    EXPECT_EQ(out.pixel(1, 0), blockMean(src, 9, 11, 0, 1));
    EXPECT_EQ(out.pixel(5, 7), blockMean(src, 49, 51, 69, 71));
    EXPECT_EQ(out.pixel(47, 35), blockMean(src, 469, 471, 349, 351));
}

TEST(SmartResample, FallsBackToUnfilteredSampling)
{
    struct Case {
        int w0, h0, tw, th;
    };
    // Enlarging from 40 x 30, and shrinking by 1.5, are both expected to give exactly the
    // unfiltered point sampling.
    for (const Case c : {Case{40, 30, 48, 36}, Case{150, 75, 100, 50}}) {
        SCOPED_TRACE(std::to_string(c.w0) + "x" + std::to_string(c.h0));
        const QImage src = CoordinatePicture(c.w0, c.h0);
        EXPECT_EQ(SmartResample(src, c.tw, c.th), Resample(src, c.tw, c.th, ResampleFilter::None));
    }
}

TEST(SmartResample, OnlyOpaquePixelsCountAndAlphaIsLinear)
{
    QImage src(30, 30, QImage::Format_ARGB32);
    src.fill(qRgb(100, 100, 100));
    // Around target (1, 1) (centre 10, 10): one transparent white pixel.
    src.setPixel(10, 10, qRgba(255, 255, 255, 0));
    // Around target (2, 2) (centre 20, 20): all transparent.
    for (int y = 19; y <= 21; ++y)
        for (int x = 19; x <= 21; ++x)
            src.setPixel(x, y, qRgba(200, 0, 0, 0));
    const QImage out = SmartResample(src, 3, 3);
    // The transparent white pixel is left out of the mean, so the red stays 100. A block with no
    // opaque pixel comes out black. The expected alpha is the linear filter's alpha.
    EXPECT_EQ(qRed(out.pixel(1, 1)), 100);
    EXPECT_EQ(qRgb(qRed(out.pixel(2, 2)), qGreen(out.pixel(2, 2)), qBlue(out.pixel(2, 2))), qRgb(0, 0, 0));
    const QImage alpha = Resample(src, 3, 3, ResampleFilter::FastLinear);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(qAlpha(out.pixel(x, y)), qAlpha(alpha.pixel(x, y)));
}

TEST(SmartResample, HorizontalScaleOnBothAxes)
{
    // A source wider than the mosaic's shape: rows are taken at the
    // horizontal scale, so rows below the picture come out black.
    QImage src(100, 20, QImage::Format_ARGB32);
    src.fill(qRgb(50, 60, 70));
    // The horizontal scale of 10 is used for rows too, so row y centres on source row 10y. Row 2
    // centres on row 20, and its 3-row block has only row 19 inside the picture. Row 3 centres on
    // row 30, which has no rows at all, so it is black.
    const QImage out = SmartResample(src, 10, 10);
    EXPECT_EQ(out.pixel(0, 0), qRgb(50, 60, 70));
    EXPECT_EQ(out.pixel(0, 2), qRgb(50, 60, 70)); // sy = 20: row 19 only
    EXPECT_EQ(qRed(out.pixel(0, 3)), 0);          // sy = 30: no rows
}

TEST(ResizeMethods, IndexMappingAndNames)
{
    EXPECT_EQ(ResizeMethodFromIndex(0), ResizeMethod::Smooth);
    EXPECT_EQ(ResizeMethodFromIndex(1), ResizeMethod::Sharp);
    EXPECT_EQ(ResizeMethodFromIndex(2), ResizeMethod::Balanced);
    EXPECT_EQ(ResizeMethodFromIndex(3), ResizeMethod::Smart);
    // An index outside 0..3 falls back to Smooth. The filter name list has 14 entries, and the two
    // filters used here sit at 9 and 11.
    EXPECT_EQ(ResizeMethodFromIndex(9), ResizeMethod::Smooth);
    EXPECT_EQ(ResizeMethodNames().at(1), QStringLiteral("Sharp (nearest neighbor)"));
    EXPECT_EQ(ResampleFilterNames().size(), 14);
    EXPECT_EQ(ResampleFilterNames().at(9), QStringLiteral("rfFastLinear"));
    EXPECT_EQ(ResampleFilterNames().at(11), QStringLiteral("rfBicubic"));
}

TEST(ResizeMethods, SharpKeepsPureSourceColours)
{
    // Three pure colours in stripes: the Sharp result may contain only these colours, so it must
    // never blend neighbours.
    const QImage src = PictureFrom(333, 250, [](int x, int y) {
        return ((x / 7 + y / 5) % 3 == 0) ? qRgb(255, 0, 0) : ((x / 3) % 2 ? qRgb(0, 0, 255) : qRgb(0, 255, 0));
    });
    Progress progress;
    const QImage out = ResampleByMethod(src, 48, 36, ResizeMethod::Sharp, progress);
    QSet<QRgb> allowed = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)};
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_TRUE(allowed.contains(out.pixel(x, y)));
}

TEST(ResizeMethods, CancelStopsTheWork)
{
    // Each method is cancelled after 10 steps of a 1296 x 1296 to 1000 x 1000 resize. It must
    // return null and take no step past the cancel.
    const QImage src = CoordinatePicture(1296, 1296);
    for (ResizeMethod m : {ResizeMethod::Smooth, ResizeMethod::Sharp, ResizeMethod::Balanced, ResizeMethod::Smart}) {
        SCOPED_TRACE(static_cast<int>(m));
        CancelAfter progress(10);
        EXPECT_TRUE(ResampleByMethod(src, 1000, 1000, m, progress).isNull());
        EXPECT_EQ(progress.done(), 10);
    }
}

TEST(PreparePicture, CropsResamplesAndMakesOpaque)
{
    SizingFixture f;
    // A 480 x 480 picture for a 48 x 36 grid is cropped to 4:3. 480 x 36 / 48 = 360 rows, centred
    // from row 60. The pixel made transparent at (0, 100) must come out opaque like every other
    // stud.
    f.setPicture(480, 480);
    f.source.Working = CoordinatePicture(480, 480);
    f.source.Working.setPixel(0, 100, qRgba(1, 1, 1, 0));
    f.options.HorSize = 48;
    f.options.VerSize = 36;
    f.options.ResizeBox = 3; // Smart
    Progress progress;
    const QImage studs = PreparePicture(f.source, f.options, 48, 36, progress);
    ASSERT_EQ(studs.size(), QSize(48, 36));
    EXPECT_EQ(studs.format(), QImage::Format_ARGB32);
    EXPECT_EQ(progress.done(), 36);
    // The crop keeps rows 60..419; target (1, 0) is the mean of (9..11, 60..61).
    EXPECT_EQ(studs.pixel(1, 0), blockMean(f.source.Working, 9, 11, 60, 61));
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(qAlpha(studs.pixel(x, y)), 255);
    // The expected values show that the selection stores right and bottom edges (60 + 360 = 420),
    // while LastCrop holds a width and a height.
    EXPECT_EQ(f.source.Selection, (PictureSelection{0, 60, 480, 420}));
    EXPECT_EQ(f.source.LastCrop, QRect(0, 60, 480, 360));
    EXPECT_TRUE(f.source.PreparedPictureValid);
}

TEST(PreparePicture, WallModeStretchesTheWholePicture)
{
    SizingFixture f;
    f.setPicture(100, 100);
    f.source.Working = CoordinatePicture(100, 100);
    f.options.HorSize = 10;
    f.options.VerSize = 5;
    // CBSideways stretches the whole picture with no crop. Stud (0, 4) is expected from row 4 x
    // 100 / 5 = 80. The selection stays empty and LastCrop null.
    f.options.CBSideways = true;
    f.options.ResizeBox = 1; // Sharp
    Progress progress;
    const QImage studs = PreparePicture(f.source, f.options, 10, 5, progress);
    ASSERT_EQ(studs.size(), QSize(10, 5));
    EXPECT_EQ(studs.pixel(0, 4), f.source.Working.pixel(0, 80));
    EXPECT_EQ(f.source.Selection, PictureSelection());
    EXPECT_TRUE(f.source.LastCrop.isNull());
}

TEST(PreparePicture, BeadTablesRememberTheCrop)
{
    SizingFixture f;
    f.setPicture(100, 100);
    f.options.HorSize = 10;
    f.options.VerSize = 5;
    Progress progress;
    // With the extra argument true, the cropped original is kept: a 2:1 crop of 100 x 100, which
    // gives 100 x 50.
    ASSERT_FALSE(PreparePicture(f.source, f.options, 10, 5, progress, true).isNull());
    EXPECT_EQ(f.source.CroppedOriginal.size(), QSize(100, 50));
}

TEST(PreparePicture, NothingWithoutAPictureOrWhenCancelled)
{
    SizingFixture f;
    Progress progress;
    EXPECT_TRUE(PreparePicture(f.source, f.options, 10, 10, progress).isNull());
    f.setPicture(50, 50);
    // A progress cancelled before the call also gives a null picture, even though a picture is
    // present.
    progress.cancel();
    EXPECT_TRUE(PreparePicture(f.source, f.options, 10, 10, progress).isNull());
}

TEST(PrepareTransparencyMask, CutLikeThePictureAndScaled)
{
    SizingFixture f;
    f.setPicture(100, 100);
    // Left half transparent, right half opaque. The mask, taken after PreparePicture with the same
    // crop and scale, must be black over the transparent part and white over the opaque part.
    f.source.WithAlpha = PictureFrom(100, 100, [](int x, int) { return x < 50 ? qRgba(5, 5, 5, 0) : qRgb(5, 5, 5); });
    f.source.HasTransparency = true;
    f.options.HorSize = 10;
    f.options.VerSize = 5;
    f.options.ResizeBox = 1;
    Progress progress;
    ASSERT_FALSE(PreparePicture(f.source, f.options, 10, 5, progress).isNull());
    const QImage mask = PrepareTransparencyMask(f.source, f.options, 10, 5, progress);
    ASSERT_EQ(mask.size(), QSize(10, 5));
    EXPECT_EQ(mask.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mask.pixel(9, 4), qRgb(255, 255, 255));
}
