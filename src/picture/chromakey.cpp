/*
 * Makes pictures transparent where their colour is near a picked key colour, with an optional soft
 * edge. ChromaKeyMask first marks each pixel as keyed (distance 0) or not (feather + 1). It then
 * replaces those marks with the chessboard distance to the nearest keyed pixel, capped at feather
 * + 1, and turns the distances into alpha through FeatherAlpha. ApplyAlphaMask lowers each pixel's
 * alpha to the mask value. ChromaKey ties these together by taking the key from one picture and
 * applying its mask to another of the same size. ComposeOverGrey flattens a result over a grey
 * background for preview.
 */
#include "picture/chromakey.h"

#include "core/options.h"
#include "core/rounding.h"
#include "picture/imaging.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tegulor {

ChromaKeySettings ChromaKeySettings::from(const Options &o, QPoint keyPoint)
{
    return ChromaKeySettings{o.CBTrans, keyPoint, o.TolBar, o.FeathBar};
}

bool KeyedColour(std::uint32_t colour, std::uint32_t key, int tolerance)
{
    const int dr = std::abs(static_cast<int>((colour >> 16) & 0xFF) - static_cast<int>((key >> 16) & 0xFF));
    const int dg = std::abs(static_cast<int>((colour >> 8) & 0xFF) - static_cast<int>((key >> 8) & 0xFF));
    const int db = std::abs(static_cast<int>(colour & 0xFF) - static_cast<int>(key & 0xFF));
    // Cross-multiplied to stay in integers. Tolerance 10 gives 2550, so a largest channel
    // difference up to 25 is keyed; the mask's limit 255 x 10 / 100 = 25 gives the same test.
    return 100 * std::max({dr, dg, db}) <= 255 * tolerance;
}

int FeatherAlpha(int distance, int feather)
{
    // Keyed pixels are fully transparent and pixels farther than the feather fully opaque. In
    // between, with feather 3, a distance of 1 gives RoundRatio(255, 4) from 63.75, so alpha rises
    // in feather + 1 steps.
    if (distance <= 0)
        return 0;
    if (distance > feather)
        return 255;
    return static_cast<int>(RoundRatio(255LL * distance, feather + 1));
}

QImage ChromaKeyMask(const QImage &input, std::uint32_t key, int tolerance, int feather)
{
    const QImage picture = ToArgb32(input);
    if (picture.isNull())
        return {};
    // Clamped before use, so out-of-range slider values still index the 256-entry tables below.
    tolerance = std::clamp(tolerance, 0, ToleranceLimit);
    feather = std::clamp(feather, 0, FeatherLimit);
    const int w = picture.width();
    const int h = picture.height();
    QImage mask = NewPicture(w, h, QImage::Format_Grayscale8);
    if (mask.isNull())
        return {};

    // The largest difference still keyed, per channel of the key.
    const int limit = 255 * tolerance / 100;
    const int kr = static_cast<int>((key >> 16) & 0xFF);
    const int kg = static_cast<int>((key >> 8) & 0xFF);
    const int kb = static_cast<int>(key & 0xFF);
    // A channel value is near when |v - k| <= limit: one table per channel.
    std::uint8_t nearR[256], nearG[256], nearB[256];
    // A pixel is keyed only when all three channels are near, which is the same as the largest
    // difference being within the limit.
    for (int v = 0; v < 256; ++v) {
        nearR[v] = std::abs(v - kr) <= limit;
        nearG[v] = std::abs(v - kg) <= limit;
        nearB[v] = std::abs(v - kb) <= limit;
    }

    // Distance to the keyed area, capped at feather + 1 (then untouched).
    const std::uint8_t far = static_cast<std::uint8_t>(feather + 1);
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y));
        std::uint8_t *out = mask.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = in[x];
            // Every pixel starts at 0 or feather + 1, so later passes only need to lower values.
            out[x] = (nearR[(p >> 16) & 0xFF] & nearG[(p >> 8) & 0xFF] & nearB[p & 0xFF]) ? 0 : far;
        }
    }
    // Distances never exceed feather + 1, so one lookup per pixel replaces the FeatherAlpha call.
    std::uint8_t alphaOf[256];
    for (int d = 0; d < 256; ++d)
        alphaOf[d] = static_cast<std::uint8_t>(FeatherAlpha(d, feather));
    const auto toAlpha = [&](int y) {
        std::uint8_t *row = mask.scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = alphaOf[row[x]];
    };
    if (feather > 0) {
        // The chessboard distance is separable: first the distance to the
        // nearest keyed pixel of the same column (a pass down and a pass
        // up), then per row the least max(|dx|, column distance at x + dx)
        // for |dx| <= feather. Every loop runs along a row with no
        // dependency between neighbours, so it becomes vector code; values
        // stay capped at feather + 1.
        for (int y = 1; y < h; ++y) {
            std::uint8_t *row = mask.scanLine(y);
            const std::uint8_t *up = mask.constScanLine(y - 1);
            for (int x = 0; x < w; ++x)
                row[x] = static_cast<std::uint8_t>(std::min<int>(row[x], up[x] + 1));
        }
        // After the downward pass, the upward pass makes each value the vertical distance to the
        // nearest keyed pixel above or below.
        for (int y = h - 2; y >= 0; --y) {
            std::uint8_t *row = mask.scanLine(y);
            const std::uint8_t *down = mask.constScanLine(y + 1);
            for (int x = 0; x < w; ++x)
                row[x] = static_cast<std::uint8_t>(std::min<int>(row[x], down[x] + 1));
        }
        std::vector<std::uint8_t> column(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            std::uint8_t *row = mask.scanLine(y);
            // The row is copied first so that every comparison reads column distances, not values
            // this row pass has already lowered.
            std::copy(row, row + w, column.begin());
            const std::uint8_t *dv = column.data();
            for (int dx = 1; dx <= feather && dx < w; ++dx) {
                const auto step = static_cast<std::uint8_t>(dx);
                for (int x = 0; x + dx < w; ++x)
                    row[x] = std::min(row[x], std::max(step, dv[x + dx]));
                for (int x = dx; x < w; ++x)
                    row[x] = std::min(row[x], std::max(step, dv[x - dx]));
            }
            // Converted as soon as the row is final. Later rows copy only their own values, so
            // this does not disturb them.
            toAlpha(y);
        }
    } else {
        for (int y = 0; y < h; ++y)
            toAlpha(y);
    }
    return mask;
}

QImage ApplyAlphaMask(const QImage &input, const QImage &mask)
{
    const QImage picture = ToArgb32(input);
    // A mask of another size leaves the picture unchanged, as a copy.
    if (picture.isNull() || mask.size() != picture.size())
        return picture.copy();
    // Written straight into a new picture: one pass, no copy first.
    QImage out = NewPicture(picture.width(), picture.height());
    if (out.isNull())
        return {};
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y));
        auto *line = reinterpret_cast<std::uint32_t *>(out.scanLine(y));
        const std::uint8_t *m = mask.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Taking the smaller alpha means keying never makes an already transparent pixel more
            // opaque.
            const std::uint32_t a = std::min<std::uint32_t>(in[x] >> 24, m[x]);
            line[x] = (in[x] & 0xFFFFFFu) | (a << 24);
        }
    }
    return out;
}

QImage ChromaKey(const QImage &target, const QImage &picked, QPoint point, int tolerance, int feather)
{
    if (picked.isNull() || !picked.rect().contains(point) || target.size() != picked.size())
        return {};
    // Only the colour bits count; the key is read from `picked`, whose mask is applied to
    // `target`.
    const std::uint32_t key = picked.pixel(point) & 0xFFFFFFu;
    return ApplyAlphaMask(target, ChromaKeyMask(picked, key, tolerance, feather));
}

int PreviewGrey(int back)
{
    // Maps the background slider range 0..BackgroundLimit onto grey levels 0..255.
    return static_cast<int>(RoundRatio(255LL * std::clamp(back, 0, BackgroundLimit), BackgroundLimit));
}

QImage ComposeOverGrey(const QImage &input, int grey)
{
    const QImage picture = ToArgb32(input);
    QImage out = NewPicture(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y));
        auto *line = reinterpret_cast<std::uint32_t *>(out.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int a = static_cast<int>(in[x] >> 24);
            auto over = [&](int v) {
                // Standard over-compositing on a flat grey: for alpha 128, white over black gives
                // RoundRatio(255 x 128, 255) = 128. qRgb makes the result opaque.
                return static_cast<int>(RoundRatio(v * a + grey * (255 - a), 255));
            };
            line[x] = qRgb(over(qRed(in[x])), over(qGreen(in[x])), over(qBlue(in[x])));
        }
    }
    return out;
}

} // namespace tegulor
