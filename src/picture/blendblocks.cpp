#include "picture/blendblocks.h"

#include "core/vectorclones.h"

#include <algorithm>
#include <vector>

namespace tegulor {

namespace {

constexpr int Block = 256;

// Branch-free forms of the smallest and largest of three: a < b ? a : b
// gives the same value as std::min for numbers (equal values only differ
// in the sign of a zero, which none of the steps below can tell apart).
inline double min2(double a, double b) { return b < a ? b : a; }
inline double max2(double a, double b) { return a < b ? b : a; }
inline double min3(double a, double b, double c) { return min2(min2(a, b), c); }
inline double max3(double a, double b, double c) { return max2(max2(a, b), c); }

inline double lum(double r, double g, double b) { return 0.3 * r + 0.59 * g + 0.11 * b; }

// One block of pixels on its way through an effect, channel by channel.
struct Lanes {
    std::uint32_t colour[Block]; // 0xRRGGBB
    double r[Block], g[Block], b[Block]; // the picture on 0..1
    double cr[Block], cg[Block], cb[Block]; // the effect's colour on 0..1
    double l[Block]; // the lightness SetLum moves it to
    std::int32_t fr[Block], fg[Block], fb[Block]; // the effect's colour on 0..255
};

// The filter's share of every effect, worked out once.
struct FilterParts {
    double r, g, b; // on 0..1
    double lum, sat;
    // SetSat on the filter: which channel ends smallest (0), in the middle
    // (1) and largest (2), as the three-way sort of SetSat leaves ties.
    int role[3];
    double midSpan, span; // middle - smallest, largest - smallest
    double lightness;     // Luminosity 2: HSL lightness
    std::int32_t luma;    // Stereo BW
};

FilterParts filterParts(std::uint32_t f)
{
    FilterParts p{};
    const int r8 = static_cast<int>((f >> 16) & 0xFF), g8 = static_cast<int>((f >> 8) & 0xFF),
              b8 = static_cast<int>(f & 0xFF);
    p.r = r8 / 255.0;
    p.g = g8 / 255.0;
    p.b = b8 / 255.0;
    p.lum = lum(p.r, p.g, p.b);
    p.sat = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
    const double v[3] = {p.r, p.g, p.b};
    int order[3] = {0, 1, 2};
    if (v[order[1]] < v[order[0]])
        std::swap(order[0], order[1]);
    if (v[order[2]] < v[order[1]]) {
        std::swap(order[1], order[2]);
        if (v[order[1]] < v[order[0]])
            std::swap(order[0], order[1]);
    }
    for (int k = 0; k < 3; ++k)
        p.role[order[k]] = k;
    p.midSpan = v[order[1]] - v[order[0]];
    p.span = v[order[2]] - v[order[0]];
    p.lightness = (std::max({r8, g8, b8}) + std::min({r8, g8, b8})) / 510.0;
    const int n = 299 * r8 + 587 * g8 + 114 * b8;
    p.luma = n / 1000 + ((2 * (n % 1000) > 1000) | ((2 * (n % 1000) == 1000) & (n / 1000)));
    return p;
}

// The picture's channels on 0..1 (the same division as everywhere else).
TEGULOR_VECTOR_CLONES void toUnits(Lanes &s, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = s.colour[i];
        s.r[i] = static_cast<double>(static_cast<std::int32_t>((c >> 16) & 0xFF)) / 255.0;
        s.g[i] = static_cast<double>(static_cast<std::int32_t>((c >> 8) & 0xFF)) / 255.0;
        s.b[i] = static_cast<double>(static_cast<std::int32_t>(c & 0xFF)) / 255.0;
    }
}

// Hue: SetSat(F, Sat(P)), to be moved to Lum(P).
TEGULOR_VECTOR_CLONES void hueStep(Lanes &s, int n, const FilterParts &f)
{
    double *out[3] = {s.cr, s.cg, s.cb};
    double *smallest = out[std::find(f.role, f.role + 3, 0) - f.role];
    double *middle = out[std::find(f.role, f.role + 3, 1) - f.role];
    double *largest = out[std::find(f.role, f.role + 3, 2) - f.role];
    const bool spread = f.span > 0;
    for (int i = 0; i < n; ++i) {
        const double sat = max3(s.r[i], s.g[i], s.b[i]) - min3(s.r[i], s.g[i], s.b[i]);
        const double mid = f.midSpan * sat / f.span;
        smallest[i] = 0;
        middle[i] = spread ? mid : 0.0;
        largest[i] = spread ? sat : 0.0;
        s.l[i] = lum(s.r[i], s.g[i], s.b[i]);
    }
}

// Saturation: SetSat(P, Sat(F)), to be moved to Lum(P). Of two channels
// equal to the largest, the later one (red, green, blue order) takes the
// saturation and the earlier one the middle value, as SetSat's sort leaves
// them; channels equal to the smallest all become 0.
TEGULOR_VECTOR_CLONES void saturationStep(Lanes &s, int n, const FilterParts &f)
{
    const double want = f.sat;
    for (int i = 0; i < n; ++i) {
        const double r = s.r[i], g = s.g[i], b = s.b[i];
        const double mn = min3(r, g, b), mx = max3(r, g, b);
        const double md = max2(min2(r, g), min2(max2(r, g), b));
        const bool spread = mx > mn;
        const double mid = spread ? (md - mn) * want / (mx - mn) : 0.0;
        const double top = spread ? want : 0.0;
        const bool bTop = b == mx;
        const bool gTop = g == mx && !bTop;
        const bool rTop = r == mx && !gTop && !bTop;
        s.cr[i] = rTop ? top : (r == mn ? 0.0 : mid);
        s.cg[i] = gTop ? top : (g == mn ? 0.0 : mid);
        s.cb[i] = bTop ? top : (b == mn ? 0.0 : mid);
        s.l[i] = lum(r, g, b);
    }
}

// Color: F, to be moved to Lum(P). Luminosity: P, to be moved to Lum(F).
TEGULOR_VECTOR_CLONES void colourStep(Lanes &s, int n, const FilterParts &f)
{
    for (int i = 0; i < n; ++i) {
        s.cr[i] = f.r;
        s.cg[i] = f.g;
        s.cb[i] = f.b;
        s.l[i] = lum(s.r[i], s.g[i], s.b[i]);
    }
}

TEGULOR_VECTOR_CLONES void luminosityStep(Lanes &s, int n, const FilterParts &f)
{
    for (int i = 0; i < n; ++i) {
        s.cr[i] = s.r[i];
        s.cg[i] = s.g[i];
        s.cb[i] = s.b[i];
        s.l[i] = f.lum;
    }
}

// SetLum(C, l) with ClipColor: shift to lightness l, then pull channels
// below 0 and above 1 back towards the lightness (both pulls worked out,
// the wanted one kept).
TEGULOR_VECTOR_CLONES void setLumStep(Lanes &s, int n)
{
    for (int i = 0; i < n; ++i) {
        const double d = s.l[i] - lum(s.cr[i], s.cg[i], s.cb[i]);
        double r = s.cr[i] + d, g = s.cg[i] + d, b = s.cb[i] + d;
        const double l = lum(r, g, b);
        const double mn = min3(r, g, b), mx = max3(r, g, b);
        const double kLow = l / (l - mn);
        const double rLow = l + (r - l) * kLow, gLow = l + (g - l) * kLow, bLow = l + (b - l) * kLow;
        const bool low = mn < 0;
        r = low ? rLow : r;
        g = low ? gLow : g;
        b = low ? bLow : b;
        const double kHigh = (1 - l) / (mx - l);
        const double rHigh = l + (r - l) * kHigh, gHigh = l + (g - l) * kHigh, bHigh = l + (b - l) * kHigh;
        const bool high = mx > 1;
        s.cr[i] = high ? rHigh : r;
        s.cg[i] = high ? gHigh : g;
        s.cb[i] = high ? bHigh : b;
    }
}

// Luminosity 2: the picture's HSL hue and saturation with the filter's
// lightness, back to RGB.
inline double hueToChannel(double p, double q, double t)
{
    const double up = t + 1;
    t = t < 0 ? up : t;
    const double down = t - 1;
    t = t > 1 ? down : t;
    const double rising = p + (q - p) * 6 * t;
    const double falling = p + (q - p) * (2.0 / 3 - t) * 6;
    return t < 1.0 / 6 ? rising : (t < 0.5 ? q : (t < 2.0 / 3 ? falling : p));
}

TEGULOR_VECTOR_CLONES void luminosity2Step(Lanes &s, int n, const FilterParts &f)
{
    const double fl = f.lightness;
    for (int i = 0; i < n; ++i) {
        const double r = s.r[i], g = s.g[i], b = s.b[i];
        const double mx = max3(r, g, b), mn = min3(r, g, b);
        const double l = (mx + mn) / 2;
        const double d = mx - mn;
        const double satLight = d / (2 - mx - mn);
        const double satDark = d / (mx + mn);
        const double sat = l > 0.5 ? satLight : satDark;
        const double hueRed = (g - b) / d + (g < b ? 6.0 : 0.0);
        const double hueGreen = (b - r) / d + 2;
        const double hueBlue = (r - g) / d + 4;
        const double h = (mx == r ? hueRed : (mx == g ? hueGreen : hueBlue)) / 6;
        const double qDark = fl * (1 + sat);
        const double qLight = fl + sat - fl * sat;
        const double q = fl < 0.5 ? qDark : qLight;
        const double p = 2 * fl - q;
        const double cr = hueToChannel(p, q, h + 1.0 / 3);
        const double cg = hueToChannel(p, q, h);
        const double cb = hueToChannel(p, q, h - 1.0 / 3);
        const bool grey = mx == mn;
        s.cr[i] = grey ? fl : cr;
        s.cg[i] = grey ? fl : cg;
        s.cb[i] = grey ? fl : cb;
    }
}

// Stereo Color Dubois: picture for the left eye, filter for the right.
TEGULOR_VECTOR_CLONES void duboisStep(Lanes &s, int n, const FilterParts &f)
{
    const double rr = f.r, rg = f.g, rb = f.b;
    for (int i = 0; i < n; ++i) {
        const double lr = s.r[i], lg = s.g[i], lb = s.b[i];
        s.cr[i] = 0.437 * lr + 0.449 * lg + 0.164 * lb - 0.011 * rr - 0.032 * rg - 0.007 * rb;
        s.cg[i] = -0.062 * lr - 0.062 * lg - 0.024 * lb + 0.377 * rr + 0.761 * rg + 0.009 * rb;
        s.cb[i] = -0.048 * lr - 0.050 * lg - 0.017 * lb - 0.026 * rr - 0.093 * rg + 1.234 * rb;
    }
}

// The largest whole number not above x, for 0 <= x < 2^51: adding and
// taking away 2^52 rounds to a whole number, one too high when it rounded up.
inline double floorOf(double x)
{
    constexpr double Shift = 4503599627370496.0; // 2^52
    const double nearest = (x + Shift) - Shift;
    const double below = nearest - 1.0;
    return nearest > x ? below : nearest;
}

// A 0..1 value back to 0..255, rounded halves to even (a value within 1e-9
// of a half counts as the half), clamped. Worked out in doubles (whole
// numbers below 256 are exact), so that every choice is a selection
// between lanes of one width.
inline double toChannel(double v)
{
    const bool low = !(v > 0);
    const bool high = v >= 1;
    const double inside = low || high ? 0.0 : v;
    const double scaled = inside * 255.0;
    const double whole = floorOf(scaled);
    const double fraction = scaled - whole;
    const double odd = whole - 2.0 * floorOf(whole * 0.5);
    const double off = fraction - 0.5;
    const bool half = (off < 0 ? -off : off) < 1e-9;
    const double up = fraction > 0.5 ? whole + 1.0 : whole;
    const double rounded = half ? whole + odd : up;
    return low ? 0.0 : (high ? 255.0 : rounded);
}

TEGULOR_VECTOR_CLONES void toChannels(Lanes &s, int n)
{
    for (int i = 0; i < n; ++i) {
        s.cr[i] = toChannel(s.cr[i]);
        s.cg[i] = toChannel(s.cg[i]);
        s.cb[i] = toChannel(s.cb[i]);
    }
    for (int i = 0; i < n; ++i) {
        s.fr[i] = static_cast<std::int32_t>(s.cr[i]);
        s.fg[i] = static_cast<std::int32_t>(s.cg[i]);
        s.fb[i] = static_cast<std::int32_t>(s.cb[i]);
    }
}

// Stereo BW: the picture's luma in red, the filter's in green and blue.
TEGULOR_VECTOR_CLONES void stereoBwStep(Lanes &s, int n, const FilterParts &f)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = s.colour[i];
        const auto v = static_cast<std::int32_t>(299 * ((c >> 16) & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF));
        const std::int32_t q = v / 1000;
        const std::int32_t twice = 2 * (v - q * 1000);
        s.fr[i] = q + ((twice > 1000) | ((twice == 1000) & q));
        s.fg[i] = f.luma;
        s.fb[i] = f.luma;
    }
}

// a + (f - a) alpha / 255, rounded; the pixel's colour bits into `mixed`.
inline std::int32_t mix(std::int32_t a, std::int32_t f, std::int32_t alpha)
{
    const std::int32_t n = 255 * a + (f - a) * alpha + 255 * 256;
    const std::int32_t q = n / 255;
    return q - 256 + (2 * (n - q * 255) > 255 ? 1 : 0);
}

TEGULOR_VECTOR_CLONES void mixStep(const Lanes &s, int n, std::int32_t alpha, std::uint32_t *mixed)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = s.colour[i];
        const auto r = mix(static_cast<std::int32_t>((c >> 16) & 0xFF), s.fr[i], alpha);
        const auto g = mix(static_cast<std::int32_t>((c >> 8) & 0xFF), s.fg[i], alpha);
        const auto b = mix(static_cast<std::int32_t>(c & 0xFF), s.fb[i], alpha);
        mixed[i] = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8)
                   | static_cast<std::uint32_t>(b);
    }
}

// The mixed colour bits of s.colour[0..n).
void blendBlock(Lanes &s, int n, BlendEffect effect, const FilterParts &f, std::int32_t alpha,
                std::uint32_t *mixed)
{
    if (effect == BlendEffect::StereoBW) {
        stereoBwStep(s, n, f);
        mixStep(s, n, alpha, mixed);
        return;
    }
    toUnits(s, n);
    switch (effect) {
    case BlendEffect::Hue: hueStep(s, n, f); break;
    case BlendEffect::Saturation: saturationStep(s, n, f); break;
    case BlendEffect::Color: colourStep(s, n, f); break;
    case BlendEffect::Luminosity: luminosityStep(s, n, f); break;
    case BlendEffect::StereoColorDubois: duboisStep(s, n, f); break;
    default: luminosity2Step(s, n, f); break;
    }
    if (effect == BlendEffect::Hue || effect == BlendEffect::Saturation || effect == BlendEffect::Color
        || effect == BlendEffect::Luminosity)
        setLumStep(s, n);
    toChannels(s, n);
    mixStep(s, n, alpha, mixed);
}

} // namespace

bool IsPerPixelBlend(BlendEffect effect)
{
    switch (effect) {
    case BlendEffect::Hue:
    case BlendEffect::Saturation:
    case BlendEffect::Color:
    case BlendEffect::Luminosity:
    case BlendEffect::StereoBW:
    case BlendEffect::StereoColorDubois:
    case BlendEffect::Luminosity2:
        return true;
    default:
        return false;
    }
}

void BlendPerPixel(const QImage &picture, QImage &out, BlendEffect effect, std::uint32_t filterRgb, int alpha)
{
    const FilterParts f = filterParts(filterRgb & 0xFFFFFFu);
    const int w = picture.width();
    // None of these effects looks at the row, so the mixed colour of a
    // picture colour can be remembered in a direct-mapped memo: a photo
    // repeats its colours many times over. Where most look-ups miss (noise,
    // where hardly a colour comes twice) the memo costs more than it saves,
    // so after a row of mostly misses the next rows go without it, with
    // every 32nd row trying it again.
    constexpr int MemoBits = 16;
    constexpr int RowsWithoutMemo = 32;
    constexpr std::uint64_t EmptySlot = 0xFFFFFFFF00000000ull; // no colour has these key bits
    std::vector<std::uint64_t> memo(std::size_t(1) << MemoBits, EmptySlot);
    auto slotOf = [](std::uint32_t colour) { return (colour * 0x9E3779B1u) >> (32 - MemoBits); };
    int rowsUntilMemo = 0;
    Lanes lanes;
    std::uint32_t mixed[Block];
    std::int32_t missAt[Block];
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y));
        auto *line = reinterpret_cast<std::uint32_t *>(out.scanLine(y));
        const bool useMemo = rowsUntilMemo == 0;
        long misses = 0;
        for (int x0 = 0; x0 < w; x0 += Block) {
            const int n = std::min(Block, w - x0);
            const std::uint32_t *p = in + x0;
            std::uint32_t *o = line + x0;
            if (!useMemo) {
                for (int i = 0; i < n; ++i)
                    lanes.colour[i] = p[i] & 0xFFFFFFu;
                blendBlock(lanes, n, effect, f, alpha, mixed);
                for (int i = 0; i < n; ++i)
                    o[i] = (p[i] & 0xFF000000u) | mixed[i];
                continue;
            }
            // Remembered colours are written at once, the others gathered
            // into one block and worked out together.
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const std::uint32_t colour = p[i] & 0xFFFFFFu;
                const std::uint64_t slot = memo[slotOf(colour)];
                if (static_cast<std::uint32_t>(slot >> 32) == colour) {
                    o[i] = (p[i] & 0xFF000000u) | static_cast<std::uint32_t>(slot & 0xFFFFFFu);
                } else {
                    lanes.colour[m] = colour;
                    missAt[m++] = i;
                }
            }
            if (m == 0)
                continue;
            blendBlock(lanes, m, effect, f, alpha, mixed);
            for (int j = 0; j < m; ++j) {
                memo[slotOf(lanes.colour[j])] = (static_cast<std::uint64_t>(lanes.colour[j]) << 32) | mixed[j];
                o[missAt[j]] = (p[missAt[j]] & 0xFF000000u) | mixed[j];
            }
            misses += m;
        }
        if (useMemo)
            rowsUntilMemo = 2 * misses > w ? RowsWithoutMemo : 0;
        else
            --rowsUntilMemo;
    }
}

} // namespace tegulor
