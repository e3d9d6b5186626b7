/*
 * Turns BrickLink price texts into exact integer billionths and combines two of them into a
 * whole-unit cost, rounding halves to even. The product with unity is taken in 128 bits before
 * dividing. ComboCostOf looks up both plates' price rows for a split, and ComboPricingHooks plugs
 * that into the picture rebuild, so a reloaded table is priced along the same path as at creation.
 */
#include "bricklink/combopricing.h"

#include "bricklink/bricklinkreader.h"

#include <cmath>

namespace tegulor {

namespace {

constexpr qint64 Billion = 1000000000;

// n / d rounded to the nearest whole number, halves to even (d > 0).
qint64 divideHalfEven(__int128 n, qint64 d)
{
    // C++ division truncates toward zero, so a negative remainder is moved into 0..d-1 by lowering
    // the quotient, which makes q the floor.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        r += d;
        q -= 1;
    }
    // Example: 0.0435 at unity 100 is 4,350,000,000 over a billion, so q is 4 and 2r is below d,
    // giving 4. 2.5 billion stays 2 because q is even, and 3.5 billion becomes 4.
    if (2 * r > d || (2 * r == d && (q % 2) != 0))
        q += 1;
    return static_cast<qint64>(q);
}

} // namespace

std::optional<qint64> DecimalBillionths(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    // The comma is accepted as a decimal point. Only the first point splits the text, so a second
    // one lands in the fraction and fails the digit check.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    const auto digitsOnly = [](const QString &s) {
        for (const QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // The nine-digit limits keep whole * Billion and the padded fraction within qint64. A lone "."
    // has both parts empty and goes to the general parser.
    if ((whole.isEmpty() && fraction.isEmpty()) || !digitsOnly(whole) || !digitsOnly(fraction)
        || whole.size() > 9 || fraction.size() > 9) {
        // Exponents, long fractions and huge values: the general rules.
        const std::optional<double> value = ParseBrickLinkDecimal(text);
        // Values beyond 9e9 are refused so that multiplying by Billion stays within qint64.
        if (!value || std::fabs(*value) > 9e9)
            return std::nullopt;
        return static_cast<qint64>(std::llround(*value * Billion));
    }
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong() * Billion;
    if (!fraction.isEmpty())
        value += (fraction + QString(9 - fraction.size(), QLatin1Char('0'))).toLongLong();
    return negative ? -value : value;
}

int ComboCost(const QString &squarePrice, const QString &roundPrice, int unity)
{
    const qint64 sum = DecimalBillionths(squarePrice).value_or(0) + DecimalBillionths(roundPrice).value_or(0);
    return static_cast<int>(divideHalfEven(static_cast<__int128>(sum) * unity, Billion));
}

QString PlatePriceText(const BrickLinkData &data, const QString &partId, int colourNumber, int priceKind)
{
    const PriceRow *row = data.findPriceRow(partId, colourNumber);
    return row ? row->priceText(priceKind) : QString();
}

int ComboCostOf(const BrickLinkData &data, const ComboSplit &split, int priceKind, int unity)
{
    return ComboCost(PlatePriceText(data, QLatin1String(SquarePlatePart), split.Square.Number, priceKind),
                     PlatePriceText(data, QLatin1String(RoundPlatePart), split.Round.Number, priceKind), unity);
}

PictureRebuildHooks ComboPricingHooks(const BrickLinkData &data, int priceKind)
{
    PictureRebuildHooks hooks;
    hooks.priceCombination = [&data, priceKind](BrickLibrary &library, const PictureRecord &picture, int shape,
                                                int colour, bool &priced) {
        const std::optional<ComboSplit> split = SplitCombo(picture.File, data);
        priced = split.has_value();
        // The cost goes to the entry the picture is filed under and uses the library's own unity,
        // not a request's.
        if (split)
            library.entry(shape, colour).Cost = ComboCostOf(data, *split, priceKind, library.Unity);
        return split.has_value();
    };
    return hooks;
}

} // namespace tegulor
