/*
 * Pins the numeric helpers: Round breaks exact halves toward the even integer, Div and Trunc drop
 * the fraction toward zero, and Format fills printf-style patterns from a list of mixed string and
 * number arguments into a QString.
 */
#include "core/rounding.h"
#include "core/textformat.h"

#include <gtest/gtest.h>

using namespace tegulor;

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // Ties go even on both sides of zero (0.5 and -0.5 give 0, -2.5 gives -2); values just off the
    // half round to the nearer integer.
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {1.5, 2}, {127.5, 128}, {0.5, 0}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {0.0, 0}, {-3.7, -4},
    };
    // Streaming the input names the failing case in the message.
    for (const auto &c : cases)
        EXPECT_EQ(Round(c.in), c.out) << c.in;
}

TEST(Rounding, DivisionAndTruncationCutTowardZero)
{
    EXPECT_EQ(Div(7, 2), 3);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Trunc(-0.9), 0);
    EXPECT_EQ(Trunc(2.99), 2);
}

TEST(Format, DocumentedFormats)
{
    EXPECT_EQ(Format("%3.0f", {2.0}), QStringLiteral("  2"));
    EXPECT_EQ(Format("%2.1f", {38.4}), QStringLiteral("38.4"));
    // Precision on %d pads with zeros (7 becomes 0007), while a bare width such as %2d pads with
    // spaces.
    EXPECT_EQ(Format("%4.4d", {7}), QStringLiteral("0007"));
    EXPECT_EQ(Format("%s: %d", {QStringLiteral("Colours"), 12}), QStringLiteral("Colours: 12"));
    EXPECT_EQ(Format("%d x %d", {2, 4}), QStringLiteral("2 x 4"));
    EXPECT_EQ(Format("Source_%2.2d", {3}), QStringLiteral("Source_03"));
    EXPECT_EQ(Format("%s%3.3d", {QStringLiteral("Red"), 5}), QStringLiteral("Red005"));
    EXPECT_EQ(Format("%2d.  %s", {3, QStringLiteral("English")}), QStringLiteral(" 3.  English"));
    EXPECT_EQ(Format("%s%dx%d%s", {QStringLiteral("a "), 2, 4, QStringLiteral(" b")}),
              QStringLiteral("a 2x4 b"));
    // A doubled percent sign with no arguments gives one literal percent sign.
    EXPECT_EQ(Format("100%%", {}), QStringLiteral("100%"));
}

TEST(Format, UnicodeTextAndMissingArguments)
{
    EXPECT_EQ(Format("%s – %s", {QStringLiteral("Größe"), QStringLiteral("€")}),
              QStringLiteral("Größe – €"));
    // A %s with no argument left expands to nothing instead of failing.
    EXPECT_EQ(Format("%d and %s", {4}), QStringLiteral("4 and "));
}
