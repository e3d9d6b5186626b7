/*
 * Prepares the picture's colours before matching. ApplyColourMode picks one transform from the
 * colour box value. The choices are error diffusion toward ticked table colours blended over the
 * original by ditherMix, luma grey, black and white at an Otsu or triangle threshold of the grey
 * histogram, or Floyd-Steinberg dithering to black and white or a few grey levels. The result is
 * then saved as PNG in the temp folder and read back, and the read-back picture continues.
 * Failures are logged as E024.
 */
#include "engine/matching/colourmodes.h"

#include "core/errorlog.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "engine/matching/colourmatching.h"
#include "engine/matching/rgbcache.h"
#include "library/bricklibrary.h"

#include <QDir>
#include <algorithm>
#include <vector>

namespace tegulor {

namespace {

QImage asRgb32(const QImage &picture)
{
    // The same QImage comes back when it is already RGB32, so the writers below call copy() before
    // changing pixels.
    if (picture.format() == QImage::Format_RGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

int clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// num / den rounded to the nearest integer, halves to even (num, den >= 0).
long long roundDiv(long long num, long long den)
{
    // Example: roundDiv(12750, 100) gives q = 127 with rem2 = 100 = den, and 127 is odd, so the
    // result is 128.
    long long q = num / den;
    const long long rem2 = 2 * (num % den);
    if (rem2 > den || (rem2 == den && (q & 1)))
        ++q;
    return q;
}

// Floyd-Steinberg over a whole one-channel picture; quantise(v) gives the
// level a value becomes. Errors are kept as real numbers, as a picture kit
// would; the weights are 7/16, 3/16, 5/16 and 1/16, left to right.
template <typename Quantise>
QImage ditherGrey(const QImage &picture, Quantise quantise)
{
    const QImage source = asRgb32(picture);
    const int w = source.width();
    const int h = source.height();
    // Values are not clamped while error builds up, so a value may stray outside 0..255 until it
    // is quantised.
    std::vector<float> values(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < w; ++x)
            values[static_cast<size_t>(y) * w + x] = static_cast<float>(GreyLevel(line[x]));
    }
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float old = values[static_cast<size_t>(y) * w + x];
            // The error is measured against the clamped level, so an overshoot is carried on to
            // the neighbours.
            const int level = clamp255(quantise(old));
            line[x] = qRgb(level, level, level);
            const float error = old - static_cast<float>(level);
            auto spread = [&](int xx, int yy, float weight) {
                // yy never goes below y, so only the column and bottom-row bounds need checking.
                if (xx >= 0 && xx < w && yy < h)
                    values[static_cast<size_t>(yy) * w + xx] += error * weight;
            };
            spread(x + 1, y, 7.0f / 16.0f);
            spread(x - 1, y + 1, 3.0f / 16.0f);
            spread(x, y + 1, 5.0f / 16.0f);
            spread(x + 1, y + 1, 1.0f / 16.0f);
        }
    }
    return out;
}

} // namespace

int GreyLevel(QRgb pixel)
{
    // Integer luma with weights 299, 587 and 114 per thousand. Example: pure red gives 76245 /
    // 1000, which rounds to 76.
    return static_cast<int>(roundDiv(299LL * qRed(pixel) + 587LL * qGreen(pixel) + 114LL * qBlue(pixel), 1000));
}

QImage ToGrey(const QImage &picture)
{
    // copy() detaches from the source, so the caller's picture is not changed.
    QImage out = asRgb32(picture).copy();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = GreyLevel(line[x]);
            line[x] = qRgb(g, g, g);
        }
    }
    return out;
}

std::array<long long, 256> GreyHistogram(const QImage &picture)
{
    std::array<long long, 256> histogram{};
    const QImage source = asRgb32(picture);
    for (int y = 0; y < source.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            ++histogram[static_cast<size_t>(GreyLevel(line[x]))];
    }
    return histogram;
}

// A picture of one grey level has no automatic threshold; the middle serves.
static constexpr int MiddleThreshold = 127;

// With an empty histogram or a single grey level, no split has two classes and the result is 127.
int OtsuThreshold(const std::array<long long, 256> &histogram)
{
    long long total = 0;
    long long totalSum = 0;
    for (int i = 0; i < 256; ++i) {
        total += histogram[static_cast<size_t>(i)];
        totalSum += static_cast<long long>(i) * histogram[static_cast<size_t>(i)];
    }
    // Between-class variance of the split "<= t" / "> t", up to a constant:
    // (S0 N1 - S1 N0)^2 / (N0 N1). The first best t wins.
    long long n0 = 0;
    long long s0 = 0;
    double best = -1.0;
    int threshold = MiddleThreshold;
    // t stops at 254 because t = 255 would leave class 1 empty.
    for (int t = 0; t < 255; ++t) {
        n0 += histogram[static_cast<size_t>(t)];
        s0 += static_cast<long long>(t) * histogram[static_cast<size_t>(t)];
        const long long n1 = total - n0;
        if (n0 == 0 || n1 == 0)
            continue;
        const long long s1 = totalSum - s0;
        const double a = static_cast<double>(s0) * static_cast<double>(n1) - static_cast<double>(s1) * static_cast<double>(n0);
        // Dividing before multiplying keeps the value in double range. Example: 10 pixels at 50
        // and 10 at 200 give 2.25e6 for every t from 50 to 199, and t = 50 wins as the first.
        const double value = a / static_cast<double>(n0) * a / static_cast<double>(n1);
        if (value > best) {
            best = value;
            threshold = t;
        }
    }
    return threshold;
}

int TriangleThreshold(const std::array<long long, 256> &histogram)
{
    // Zack's triangle method: a line from the highest bin to the far end of
    // the longer tail; the threshold is the bin farthest below that line.
    constexpr int N = 256;
    int left = -1;
    int right = -1;
    for (int i = 0; i < N; ++i) {
        if (histogram[static_cast<size_t>(i)] > 0) {
            left = i;
            break;
        }
    }
    for (int i = N - 1; i >= 0; --i) {
        if (histogram[static_cast<size_t>(i)] > 0) {
            right = i;
            break;
        }
    }
    // No pixels, or only one grey level, gives no triangle.
    if (left < 0 || left == right)
        return MiddleThreshold;
    // The ends are widened by one empty bin each so that the line starts at zero height.
    if (left > 0)
        --left;
    if (right < N - 1)
        ++right;
    // Strict greater-than picks the first of equal highest bins.
    int peak = 0;
    for (int i = 1; i < N; ++i) {
        if (histogram[static_cast<size_t>(i)] > histogram[static_cast<size_t>(peak)])
            peak = i;
    }
    std::array<long long, N> hist = histogram;
    bool flipped = false;
    // When the left tail is shorter, the histogram is mirrored so the longer tail always lies left
    // of the peak. right is not needed after this.
    if (peak - left < right - peak) {
        flipped = true;
        std::reverse(hist.begin(), hist.end());
        left = N - 1 - right;
        peak = N - 1 - peak;
    }
    int threshold = left;
    const long long a = hist[static_cast<size_t>(peak)];
    const long long b = left - peak;
    long long distance = 0;
    for (int i = left + 1; i <= peak; ++i) {
        // With the line from (left, 0) to (peak, a), a x i + b x h grows with the distance of bin
        // i, height h, below it. The constant term is dropped because it does not change which bin
        // is farthest.
        const long long d = a * i + b * hist[static_cast<size_t>(i)];
        if (d > distance) {
            distance = d;
            threshold = i;
        }
    }
    // The result moves one bin toward the tail, and is mirrored back when the histogram was
    // flipped.
    --threshold;
    if (flipped)
        threshold = N - 1 - threshold;
    return std::clamp(threshold, 0, 255);
}

QImage ToBlackWhite(const QImage &picture, int threshold)
{
    QImage out = asRgb32(picture).copy();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = GreyLevel(line[x]) <= threshold ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return out;
}

QImage ToDitheredBlackWhite(const QImage &picture)
{
    return ditherGrey(picture, [](float v) { return v < 128.0f ? 0 : 255; });
}

QImage ToDitheredGrey(const QImage &picture, int levels)
{
    // Example: levels = 4 gives steps = 3 and step = 85, so 100 becomes Round(1.18) x 85 = 85.
    // Levels of 1 or fewer behave like 2.
    const int steps = std::max(1, levels - 1);
    const float step = 255.0f / static_cast<float>(steps);
    return ditherGrey(picture, [step](float v) {
        return Round(static_cast<double>(Round(static_cast<double>(v / step)) * step));
    });
}

QImage ErrorDiffuse(const QImage &picture, const BrickLibrary &library, Progress &progress)
{
    const QImage source = asRgb32(picture);
    const int w = source.width();
    const int h = source.height();
    // The working copy carries the diffused error; red, green, blue per pixel.
    std::vector<int> work(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int *p = &work[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = qRed(line[x]);
            p[1] = qGreen(line[x]);
            p[2] = qBlue(line[x]);
        }
    }
    // A cancel or a picture thinner than 3 pixels leaves the unprocessed pixels as the source
    // colours.
    QImage out = source.copy();
    RgbCache<QRgb> nearest(1 << 12);
    // One step per interior row, which is h - 2 rows.
    progress.start(std::max(0, h - 2), QStringLiteral("Dithering"));
    for (int y = 1; y < h - 1; ++y) {
        if (!progress.active())
            break;
        auto *outLine = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 1; x < w - 1; ++x) {
            int *p = &work[(static_cast<size_t>(y) * w + x) * 3];
            // Each channel is clamped to 0..255 when it receives error, so the key is always a
            // valid RGB.
            const QRgb key = qRgb(p[0], p[1], p[2]);
            QRgb q;
            if (const QRgb *known = nearest.find(key)) {
                q = *known;
            } else {
                q = NearestEnabledColour(library, p[0], p[1], p[2]);
                nearest.insert(key, q);
            }
            const int target[3] = {qRed(q), qGreen(q), qBlue(q)};
            int *right = p + 3;
            int *lowerLeft = &work[(static_cast<size_t>(y + 1) * w + (x - 1)) * 3];
            int *lower = lowerLeft + 3;
            int *lowerRight = lowerLeft + 6;
            for (int ch = 0; ch < 3; ++ch) { // red, green, blue
                const int error = p[ch] - target[ch];
                p[ch] = target[ch];
                // The weights are 7/16, 3/16, 5/16 and 1/16 as decimals, and each share is rounded
                // separately.
                right[ch] = clamp255(right[ch] + Round(error * 0.4375));
                lowerLeft[ch] = clamp255(lowerLeft[ch] + Round(error * 0.1875));
                lower[ch] = clamp255(lower[ch] + Round(error * 0.3125));
                lowerRight[ch] = clamp255(lowerRight[ch] + Round(error * 0.0625));
            }
            // Only pixels inside the frame are written: the frame receives
            // error in the working copy but keeps its own colours.
            outLine[x] = qRgb(p[0], p[1], p[2]);
        }
        progress.step();
    }
    progress.finish();
    return out;
}

QImage MixDithered(const QImage &dithered, const QImage &undithered, int ditherMix)
{
    // Round(DithMix x 2.55) in exact decimal arithmetic (2.55 has no exact
    // binary form: 50 x 2.55 must give 127.5 -> 128, not 127.4999... -> 127).
    const int alpha = static_cast<int>(std::clamp<long long>(roundDiv(std::max(0, ditherMix) * 255LL, 100), 0, 255));
    const QImage top = asRgb32(dithered);
    QImage out = asRgb32(undithered).copy();
    // Outside the common area, the undithered pixels stay as they are.
    const int w = std::min(top.width(), out.width());
    const int h = std::min(top.height(), out.height());
    auto mix = [alpha](int t, int b) {
        // Per channel (t x alpha + b x (255 - alpha)) / 255, rounded with halves to even.
        return static_cast<int>(roundDiv(static_cast<long long>(t) * alpha + static_cast<long long>(b) * (255 - alpha), 255));
    };
    for (int y = 0; y < h; ++y) {
        const auto *t = reinterpret_cast<const QRgb *>(top.constScanLine(y));
        auto *b = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            b[x] = qRgb(mix(qRed(t[x]), qRed(b[x])), mix(qGreen(t[x]), qGreen(b[x])),
                        mix(qBlue(t[x]), qBlue(b[x])));
        }
    }
    return out;
}

void ApplyColourMode(QImage &picture, int colourBox, int ditherMix, const BrickLibrary &library,
                     const QString &tempFolder, Progress &progress)
{
    // Values outside this range leave the picture untouched and skip the work file.
    if (colourBox < ColourDithered || colourBox > GrayscaleDithered)
        return;
    try {
        switch (colourBox) {
        case ColourDithered: {
            const QImage dithered = ErrorDiffuse(picture, library, progress);
            // The dithered picture goes on top, so ditherMix is the dithered share.
            picture = MixDithered(dithered, picture, ditherMix);
            break;
        }
        case Grayscale:
            picture = ToGrey(picture);
            break;
        case BlackWhiteAuto:
            picture = ToBlackWhite(picture, OtsuThreshold(GreyHistogram(picture)));
            break;
        case BlackWhiteMax:
            picture = ToBlackWhite(picture, TriangleThreshold(GreyHistogram(picture)));
            break;
        case BlackWhiteDithered:
            picture = ToDitheredBlackWhite(picture);
            break;
        case GrayscaleDithered:
            picture = ToDitheredGrey(picture);
            break;
        default:
            break;
        }
    } catch (...) {
        // The transform failed; the picture keeps whatever value it last held, and the work file
        // is skipped.
        WriteLog(LogCode::E024);
        return;
    }
    // The round trip through the work file: the picture continues as the
    // plain RGB picture read back from it.
    bool ok = false;
    try {
        const QString path = QDir(tempFolder).filePath(ColourModeTempName());
        // An empty temp folder, a failed save or load, or a size change counts as failure.
        if (!tempFolder.isEmpty() && picture.save(path, "PNG")) {
            QImage back;
            if (back.load(path, "PNG") && back.size() == picture.size()) {
                picture = back.convertToFormat(QImage::Format_RGB32);
                ok = true;
            }
        }
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        WriteLog(LogCode::E024);
        // On failure the transformed picture stays in memory, converted to RGB32.
        picture = asRgb32(picture);
    }
}

} // namespace tegulor
