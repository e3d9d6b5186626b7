/*
 * Lays one flat filter colour over a picture with one of the 44 blend effects. ApplyPhotoFilter
 * converts the input to ARGB32, turns the strength into an alpha and then takes one of two paths.
 * Per-channel effects and the Stereo Even/Odd row effects are folded into three 256-entry lookup
 * tables. All other effects go to BlendPerPixel. BlendPixel is the single-pixel formula: it sends
 * mixed-channel effects to the W3C helpers, luminosity2 and dubois, and falls back to BlendChannel
 * on each channel. BlendEffectNames and BlendEffectFromText map list texts and numbers to the
 * enum's indices.
 */
#include "picture/photofilter.h"

#include "core/options.h"
#include "core/rounding.h"
#include "picture/blendblocks.h"
#include "picture/imaging.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace tegulor {

namespace {

// divide returns these for n / 0. toChannel turns +infinity into 255 and -infinity into 0, so
// infinite results never reach the integer cast.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// n / d with a zero divisor counted as infinitely large for n > 0 and as 0
// for n = 0, so black and white filters never fault.
inline double divide(double n, double d)
{
    // For example, Color Edge with a filter channel of 255 gives y = 1, so this is divide(x, 0).
    // That yields 255 for any picture channel above 0, and 0 for a black one.
    if (d == 0)
        return n > 0 ? kInfinity : (n < 0 ? -kInfinity : 0.0);
    return n / d;
}

// A 0..1 value back to 0..255: rounded halves to even and clamped. Values
// within 1e-9 of a half count as the half: every rational effect value has
// a small denominator, so that only absorbs the error of the double.
// The scaled value is positive, so truncation is the floor; rounding to
// nearest is done by hand (no call into the maths library per channel).
[[gnu::always_inline]] inline int toChannel(double v)
{
    // Written as !(v > 0) so that a NaN also lands here and gives 0.
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    const double scaled = v * 255.0;
    // Example: v = 0.5 scales to 127.5, so f = 127 and the fraction is 0.5. f is odd, so the
    // result is 128; a scaled 126.5 would stay 126.
    const int f = static_cast<int>(scaled);
    const double fraction = scaled - f;
    if (std::fabs(fraction - 0.5) < 1e-9)
        return f + (f & 1);
    return fraction > 0.5 ? f + 1 : f;
}

// a + (f - a) alpha / 255, rounded (255 is odd, so no value is a half).
[[gnu::always_inline]] inline int mix(int a, int f, int alpha)
{
    // Adding 255 x 256 keeps n positive even at the lowest (f - a) alpha of -255 x 255, because
    // integer division truncates towards zero and would round negative n the wrong way. The 256 is
    // taken off after dividing. Example: a = 100, f = 200, alpha = 128 gives n = 103580, q = 406,
    // r = 50, so the result is 150.
    const int n = 255 * a + (f - a) * alpha + 255 * 256; // kept non-negative
    const int q = n / 255;
    const int r = n - q * 255;
    // 2r > 255 means the remainder is more than half of 255, so the quotient rounds up.
    return q - 256 + (2 * r > 255 ? 1 : 0);
}

// Channels of a 0xRRGGBB value. The top byte is ignored here, and rgb() leaves it zero, so callers
// put the alpha back themselves.
inline int red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
inline std::uint32_t rgb(int r, int g, int b)
{
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8)
           | static_cast<std::uint32_t>(b);
}

inline int luma(std::uint32_t c)
{
    // Luma with the 0.299, 0.587 and 0.114 weights in integer thousandths. Stereo BW uses it for
    // both eyes.
    return static_cast<int>(RoundRatio(299 * red(c) + 587 * green(c) + 114 * blue(c), 1000));
}

// The non-separable modes of the W3C compositing rules on 0..1 colours.
struct Colour {
    double r, g, b;
};

// The compositing rules' luminosity weights, which differ from luma() above.
[[gnu::always_inline]] inline double lum(const Colour &c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// Pulls out-of-range channels back into 0..1 by scaling their distance from the luminosity l, so l
// itself stays the same. Example: (1.2, 0.5, 0.5) has l = 0.71 and k = 0.29 / 0.49, which gives
// (1.0, 0.586, 0.586).
[[gnu::always_inline]] inline Colour clipColour(Colour c)
{
    const double l = lum(c);
    const double n = std::min({c.r, c.g, c.b});
    const double x = std::max({c.r, c.g, c.b});
    if (n < 0) {
        const double k = l / (l - n);
        c = {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
    }
    if (x > 1) {
        const double k = (1 - l) / (x - l);
        c = {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
    }
    return c;
}

[[gnu::always_inline]] inline Colour setLum(const Colour &c, double l)
{
    // All three channels move by the same d, so hue and saturation stay; clipping then repairs any
    // channel pushed outside 0..1.
    const double d = l - lum(c);
    return clipColour({c.r + d, c.g + d, c.b + d});
}

[[gnu::always_inline]] inline double sat(const Colour &c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

[[gnu::always_inline]] inline Colour setSat(Colour c, double s)
{
    // The three channels ordered smallest to largest (ties keep r, g, b).
    double *ch[3] = {&c.r, &c.g, &c.b};
    // A three-element sort through pointers, so the results can be written back into c. Example:
    // (0.2, 0.9, 0.5) orders as r, b, g.
    if (*ch[1] < *ch[0])
        std::swap(ch[0], ch[1]);
    if (*ch[2] < *ch[1]) {
        std::swap(ch[1], ch[2]);
        if (*ch[1] < *ch[0])
            std::swap(ch[0], ch[1]);
    }
    double &mn = *ch[0];
    double &md = *ch[1];
    double &mx = *ch[2];
    // The order of these writes matters. md is computed while mn and mx still hold their old
    // values, and mn is zeroed last. With the example and s = 0.4, the result is (0, 0.4, 0.171).
    // A grey colour has no hue, so it becomes all zero.
    if (mx > mn) {
        md = (md - mn) * s / (mx - mn);
        mx = s;
    } else {
        md = 0;
        mx = 0;
    }
    mn = 0;
    return c;
}

// v / 255 for every channel value: the same doubles as the division, read
// from a table.
struct UnitTable {
    // A const global, filled once when the program starts.
    double v[256];
    UnitTable()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = i / 255.0;
    }
};
const UnitTable kUnit;

[[gnu::always_inline]] inline Colour unit(std::uint32_t c) { return {kUnit.v[red(c)], kUnit.v[green(c)], kUnit.v[blue(c)]}; }
[[gnu::always_inline]] inline std::uint32_t fromUnit(const Colour &c) { return rgb(toChannel(c.r), toChannel(c.g), toChannel(c.b)); }

// The usual HSL-to-RGB helper. A single wrap of t is enough because callers pass h plus or minus
// 1/3 with h in 0..1.
double hueToChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// The picture's HSL hue and saturation with the filter's HSL lightness.
std::uint32_t luminosity2(std::uint32_t picture, std::uint32_t filter)
{
    const Colour c = unit(picture);
    // The filter's HSL lightness: (max + min) / 2 over 255, hence the division by 510.
    const double fl = (std::max({red(filter), green(filter), blue(filter)})
                       + std::min({red(filter), green(filter), blue(filter)}))
                      / 510.0;
    const double mx = std::max({c.r, c.g, c.b});
    const double mn = std::min({c.r, c.g, c.b});
    // A grey picture pixel has no hue, so it becomes grey at the filter's lightness.
    if (mx == mn)
        return fromUnit({fl, fl, fl});
    const double l = (mx + mn) / 2;
    const double d = mx - mn;
    // HSL saturation. Its denominator changes at the midpoint of lightness.
    const double s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    double h;
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    h /= 6;
    // Builds the colour back from the picture's h and s and the filter's lightness fl.
    const double q = fl < 0.5 ? fl * (1 + s) : fl + s - fl * s;
    const double p = 2 * fl - q;
    return fromUnit({hueToChannel(p, q, h + 1.0 / 3), hueToChannel(p, q, h), hueToChannel(p, q, h - 1.0 / 3)});
}

// Red-cyan anaglyph by least squares (Dubois): picture for the left eye,
// filter for the right.
std::uint32_t dubois(std::uint32_t left, std::uint32_t right)
{
    const Colour l = unit(left);
    const Colour r = unit(right);
    // Each output channel weighs both eyes. Results below 0 or above 1 are clamped by toChannel.
    const double outR = 0.437 * l.r + 0.449 * l.g + 0.164 * l.b - 0.011 * r.r - 0.032 * r.g - 0.007 * r.b;
    const double outG = -0.062 * l.r - 0.062 * l.g - 0.024 * l.b + 0.377 * r.r + 0.761 * r.g + 0.009 * r.b;
    const double outB = -0.048 * l.r - 0.050 * l.g - 0.017 * l.b - 0.026 * r.r - 0.093 * r.g + 1.234 * r.b;
    return fromUnit({outR, outG, outB});
}

bool perChannel(BlendEffect e)
{
    // Relies on the enum order: everything up to Blue, plus Stereo Color, computes each output
    // channel only from the same channel of the picture and the filter. Those effects are the only
    // ones that can be tabulated by one picture channel.
    return static_cast<int>(e) <= static_cast<int>(BlendEffect::Blue) || e == BlendEffect::StereoColor;
}

} // namespace

const QStringList &BlendEffectNames()
{
    // Built once on first call. The position in the list is the BlendEffect value, and the 44
    // entries match BlendEffectCount.
    static const QStringList names{
        QStringLiteral("Normal"), QStringLiteral("Additive"), QStringLiteral("Difference"),
        QStringLiteral("Divide"), QStringLiteral("Multiply"), QStringLiteral("OR"), QStringLiteral("AND"),
        QStringLiteral("XOR"), QStringLiteral("Lighten"), QStringLiteral("Darken"),
        QStringLiteral("Average "), QStringLiteral("Screen"), QStringLiteral("Negation"),
        QStringLiteral("Exclusion"), QStringLiteral("Overlay"), QStringLiteral("Hard Light"),
        QStringLiteral("Soft Light"), QStringLiteral("XFader"), QStringLiteral("Color Edge"),
        QStringLiteral("Color Burn"), QStringLiteral("Inverse Color Dodge"),
        QStringLiteral("Inverse Color Burn"), QStringLiteral("Soft Dodge"), QStringLiteral("Soft Burn"),
        QStringLiteral("Reflect"), QStringLiteral("Glow"), QStringLiteral("Freeze"), QStringLiteral("Eat"),
        QStringLiteral("Subtractive"), QStringLiteral("Interpolation"), QStringLiteral("Stamp"),
        QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue"), QStringLiteral("Hue"),
        QStringLiteral("Saturation"), QStringLiteral("Color"), QStringLiteral("Luminosity"),
        QStringLiteral("Stereo BW"), QStringLiteral("Stereo Color"), QStringLiteral("Stereo Color Dubois"),
        QStringLiteral("Stereo Even"), QStringLiteral("Stereo Odd"), QStringLiteral("Luminosity 2"),
    };
    return names;
}

int BlendEffectFromText(const QString &text)
{
    // Example: "Soft-Light" and "softlight" both squeeze to "softlight", and "Average " squeezes
    // to "average".
    auto squeeze = [](QString s) {
        s = s.toLower();
        s.remove(QLatin1Char(' '));
        s.remove(QLatin1Char('-'));
        s.remove(QLatin1Char('_'));
        return s;
    };
    bool isNumber = false;
    // Numbers are tried first and never fall back to names. "17" gives 17, while "44" gives -1.
    const int number = text.trimmed().toInt(&isNumber);
    if (isNumber)
        return number >= 0 && number < BlendEffectCount ? number : -1;
    const QString wanted = squeeze(text);
    // Text made only of blanks or separators gives -1 before any name is compared.
    if (wanted.isEmpty())
        return -1;
    const QStringList &names = BlendEffectNames();
    for (int i = 0; i < names.size(); ++i)
        if (squeeze(names[i]) == wanted)
            return i;
    return -1;
}

PhotoFilterSettings PhotoFilterSettings::from(const Options &o)
{
    // The mask drops the top byte of FilterShape, leaving 0xRRGGBB.
    return PhotoFilterSettings{o.CBFilter, o.FilterShape & 0xFFFFFFu, o.FilterBar, o.FilterFXBox};
}

int FilterAlpha(int strength)
{
    // The clamp means -5 gives alpha 0 and 150 gives 255.
    return static_cast<int>(RoundRatio(255LL * std::clamp(strength, 0, 100), 100));
}

int BlendChannel(BlendEffect effect, int a, int b)
{
    // x and y are the 0..1 channels. The bitwise and min/max effects return their exact integer
    // results and skip toChannel.
    const double x = a / 255.0;
    const double y = b / 255.0;
    double v = 0;
    switch (effect) {
    case BlendEffect::Normal:
    case BlendEffect::XFader:
        // The layer is the filter channel itself; the crossfade comes from the strength alpha
        // mixed in afterwards.
        return b;
    case BlendEffect::Additive: v = x + y; break;
    case BlendEffect::Difference: return std::abs(a - b);
    case BlendEffect::Divide: v = divide(x, y); break;
    case BlendEffect::Multiply: v = x * y; break;
    case BlendEffect::Or: return a | b;
    case BlendEffect::And: return a & b;
    case BlendEffect::Xor: return a ^ b;
    case BlendEffect::Lighten: return std::max(a, b);
    case BlendEffect::Darken: return std::min(a, b);
    case BlendEffect::Average: v = (x + y) / 2; break;
    case BlendEffect::Screen: v = 1 - (1 - x) * (1 - y); break;
    case BlendEffect::Negation: v = 1 - std::fabs(1 - x - y); break;
    case BlendEffect::Exclusion: v = x + y - 2 * x * y; break;
    // Overlay tests the picture channel (a up to 127), while Hard Light below tests the filter
    // channel.
    case BlendEffect::Overlay: v = 2 * a < 255 ? 2 * x * y : 1 - 2 * (1 - x) * (1 - y); break;
    case BlendEffect::HardLight: v = 2 * b < 255 ? 2 * x * y : 1 - 2 * (1 - x) * (1 - y); break;
    case BlendEffect::SoftLight: v = (1 - 2 * y) * x * x + 2 * x * y; break;
    case BlendEffect::ColorEdge: v = divide(x, 1 - y); break;
    // Example: a = 128, b = 64 gives 1 - 0.498 / 0.251, about -0.98, which clamps to 0.
    case BlendEffect::ColorBurn: v = 1 - divide(1 - x, y); break;
    case BlendEffect::InverseColorDodge: v = divide(y, 1 - x); break;
    case BlendEffect::InverseColorBurn: v = 1 - divide(1 - y, x); break;
    // The branch is chosen by the integer sum a + b, not by x and y.
    case BlendEffect::SoftDodge: v = a + b < 255 ? divide(x, 2 - 2 * y) : 1 - divide(1 - y, 2 * x); break;
    case BlendEffect::SoftBurn: v = a + b < 255 ? divide(y, 2 - 2 * x) : 1 - divide(1 - x, 2 * y); break;
    case BlendEffect::Reflect: v = divide(x * x, 1 - y); break;
    case BlendEffect::Glow: v = divide(y * y, 1 - x); break;
    case BlendEffect::Freeze: v = 1 - divide((1 - x) * (1 - x), y); break;
    case BlendEffect::Eat: v = 1 - divide((1 - y) * (1 - y), x); break;
    // Negative results clamp to 0 in toChannel.
    case BlendEffect::Subtractive: v = x + y - 1; break;
    case BlendEffect::Interpolation:
        // Both channels 0 give 0, both 255 give 1, and one of each gives 0.5.
        v = (2 - std::cos(std::numbers::pi * x) - std::cos(std::numbers::pi * y)) / 4;
        break;
    case BlendEffect::Stamp: v = x + 2 * y - 1; break;
    // Any effect without a channel formula keeps the picture's channel.
    default: return a;
    }
    return toChannel(v);
}

std::uint32_t BlendPixel(BlendEffect effect, std::uint32_t picture, std::uint32_t filter, int row)
{
    // The alpha is stripped so every result is 0xRRGGBB. ApplyPhotoFilter's table path ORs the
    // picture's alpha back in.
    picture &= 0xFFFFFFu;
    filter &= 0xFFFFFFu;
    switch (effect) {
    case BlendEffect::Red: return (filter & 0xFF0000u) | (picture & 0x00FFFFu);
    case BlendEffect::Green: return (filter & 0x00FF00u) | (picture & 0xFF00FFu);
    case BlendEffect::Blue: return (filter & 0x0000FFu) | (picture & 0xFFFF00u);
    case BlendEffect::Hue: {
        const Colour b = unit(picture);
        // Hue takes the filter's hue with the picture's saturation and luminosity. The Saturation
        // case below swaps in only the filter's saturation.
        return fromUnit(setLum(setSat(unit(filter), sat(b)), lum(b)));
    }
    case BlendEffect::Saturation: {
        const Colour b = unit(picture);
        return fromUnit(setLum(setSat(b, sat(unit(filter))), lum(b)));
    }
    case BlendEffect::Color: return fromUnit(setLum(unit(filter), lum(unit(picture))));
    case BlendEffect::Luminosity: return fromUnit(setLum(unit(picture), lum(unit(filter))));
    case BlendEffect::StereoBW: {
        const int f = luma(filter);
        // The picture's grey goes into red and the filter's grey into green and blue.
        return rgb(luma(picture), f, f);
    }
    case BlendEffect::StereoColor: return (picture & 0xFF0000u) | (filter & 0x00FFFFu);
    case BlendEffect::StereoColorDubois: return dubois(picture, filter);
    // Even rows take the filter and odd rows keep the picture; Stereo Odd does the reverse.
    case BlendEffect::StereoEven: return row % 2 == 0 ? filter : picture;
    case BlendEffect::StereoOdd: return row % 2 != 0 ? filter : picture;
    case BlendEffect::Luminosity2: return luminosity2(picture, filter);
    default:
        return rgb(BlendChannel(effect, red(picture), red(filter)),
                   BlendChannel(effect, green(picture), green(filter)),
                   BlendChannel(effect, blue(picture), blue(filter)));
    }
}

QImage ApplyPhotoFilter(const QImage &input, std::uint32_t filterRgb, int strength, int effectIndex)
{
    const QImage picture = ToArgb32(input);
    const int alpha = FilterAlpha(strength);
    // These early returns still give the ARGB32 copy, so the output format is always the same.
    if (picture.isNull() || alpha == 0 || effectIndex < 0 || effectIndex >= BlendEffectCount)
        return picture;
    const auto effect = static_cast<BlendEffect>(effectIndex);
    filterRgb &= 0xFFFFFFu;
    QImage out = NewPicture(picture.width(), picture.height());
    // A failed allocation gives a null image.
    if (out.isNull())
        return {};
    const int w = picture.width();

    const bool rows = effect == BlendEffect::StereoEven || effect == BlendEffect::StereoOdd;
    if (perChannel(effect) || rows) {
        // One table per channel: the result of every picture value against
        // the filter's value of that channel.
        std::array<std::array<std::uint32_t, 256>, 3> table{};
        // The Stereo row effects tabulate Normal, which is the filter colour mixed at alpha. Rows
        // that do not get it are copied below.
        const BlendEffect tableEffect = rows ? BlendEffect::Normal : effect;
        for (int v = 0; v < 256; ++v) {
            // A grey pixel v, v, v gives each channel's result for picture value v in one
            // BlendPixel call. This holds only because these effects treat the channels
            // independently. Example: Multiply with filter red 128 and v = 255 gives red 128,
            // which is then mixed with 255 at the strength alpha.
            const std::uint32_t grey = rgb(v, v, v);
            const std::uint32_t f = BlendPixel(tableEffect, grey, filterRgb, 0);
            // Each entry is stored already shifted into its channel's position, so a pixel needs
            // three lookups ORed together.
            table[0][static_cast<size_t>(v)] = static_cast<std::uint32_t>(mix(v, red(f), alpha)) << 16;
            table[1][static_cast<size_t>(v)] = static_cast<std::uint32_t>(mix(v, green(f), alpha)) << 8;
            table[2][static_cast<size_t>(v)] = static_cast<std::uint32_t>(mix(v, blue(f), alpha));
        }
        for (int y = 0; y < picture.height(); ++y) {
            const auto *in = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y));
            auto *line = reinterpret_cast<std::uint32_t *>(out.scanLine(y));
            // Example: Stereo Even at y = 1 compares false with true, which differ, so the row is
            // copied unfiltered.
            if (rows && (y % 2 == 0) != (effect == BlendEffect::StereoEven)) {
                std::copy(in, in + w, line);
                continue;
            }
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = in[x];
                // The picture's own alpha byte is kept.
                line[x] = (p & 0xFF000000u) | table[0][(p >> 16) & 0xFF] | table[1][(p >> 8) & 0xFF]
                          | table[2][p & 0xFF];
            }
        }
        return out;
    }

    // The remaining effects mix channels, so they get no tables; BlendPerPixel receives the same
    // effect, filter and alpha.
    BlendPerPixel(picture, out, effect, filterRgb, alpha);
    return out;
}

} // namespace tegulor
