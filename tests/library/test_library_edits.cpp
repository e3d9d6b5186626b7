// The unity edit and "Reset colors".
#include "librarytestutil.h"

#include "library/libraryedits.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Tests ChangeUnity, which parses a text into the library's Unity and reports an outcome, and
// ResetColours. Each UnityCase gives the input text, the expected UnityEdit, the Unity afterwards
// and the exact dialog texts. A rejected input leaves Unity at 100. A non-number raises an error;
// a value that rounds to zero or below raises a warning.
struct UnityCase {
    const char *text;
    UnityEdit outcome;
    int unity; // Unity afterwards (it starts at 100)
    QStringList messages;
};

class Unity : public ::testing::TestWithParam<UnityCase> {};

TEST_P(Unity, Edit)
{
    const UnityCase &c = GetParam();
    BrickLibrary lib;
    lib.Unity = 100;
    RecordingDialogs dialogs;
    EXPECT_EQ(ChangeUnity(QString::fromUtf8(c.text), lib, NumberedTexts(), dialogs), c.outcome);
    EXPECT_EQ(lib.Unity, c.unity);
    EXPECT_EQ(dialogs.texts(), c.messages);
    if (c.outcome == UnityEdit::NotANumber) {
        EXPECT_EQ(dialogs.messages.front().kind, MessageKind::Error);
    }
    if (c.outcome == UnityEdit::NotPositive) {
        EXPECT_EQ(dialogs.messages.front().kind, MessageKind::Warning);
    }
}

const QStringList kNotANumber{QStringLiteral("T224")};
// Two texts joined by a carriage return into one message.
const QStringList kNotPositive{QStringLiteral("T226\rT460")};

// Fractions round half to even: 2.5 gives 2, 3.5 gives 4 and 99.6 gives 100. 0.4 rounds to 0 and
// is refused as not positive. Surrounding spaces and exponent notation are accepted. 1e20 is
// refused as not a number, as are empty text, trailing words and nan.
INSTANTIATE_TEST_SUITE_P(
    Texts, Unity,
    ::testing::Values(UnityCase{"1000", UnityEdit::Changed, 1000, {}},
                      UnityCase{" 250 ", UnityEdit::Changed, 250, {}},
                      UnityCase{"2.5", UnityEdit::Changed, 2, {}},   // halves to even
                      UnityCase{"3.5", UnityEdit::Changed, 4, {}},
                      UnityCase{"99.6", UnityEdit::Changed, 100, {}},
                      UnityCase{"1e3", UnityEdit::Changed, 1000, {}},
                      UnityCase{"abc", UnityEdit::NotANumber, 100, kNotANumber},
                      UnityCase{"", UnityEdit::NotANumber, 100, kNotANumber},
                      UnityCase{"12 cents", UnityEdit::NotANumber, 100, kNotANumber},
                      UnityCase{"nan", UnityEdit::NotANumber, 100, kNotANumber},
                      UnityCase{"1e20", UnityEdit::NotANumber, 100, kNotANumber},
                      UnityCase{"0", UnityEdit::NotPositive, 100, kNotPositive},
                      UnityCase{"-5", UnityEdit::NotPositive, 100, kNotPositive},
                      UnityCase{"0.4", UnityEdit::NotPositive, 100, kNotPositive}));

TEST(ResetColours, TicksEveryActiveColourBack)
{
    BrickLibrary lib;
    lib.resize(0, 3);
    lib.colours[0].Active = true;
    lib.colours[1].Active = true;
    lib.colours[2].Active = false;
    Options options;
    options.RBMosaic = true;

    // With the third argument true, nothing is ticked and done stays false. With it false, every
    // active colour is ticked and the inactive one is left unticked.
    ResetColoursResult r = ResetColours(lib, options, true);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(lib.colours[0].Ticked);

    r = ResetColours(lib, options, false);
    EXPECT_TRUE(r.done);
    // RBUsePictEnabled follows options.RBMosaic, as the last call, made with RBMosaic off, shows.
    EXPECT_TRUE(r.RBUsePictEnabled);
    EXPECT_TRUE(lib.colours[0].Ticked);
    EXPECT_TRUE(lib.colours[1].Ticked);
    EXPECT_FALSE(lib.colours[2].Ticked);

    options.RBMosaic = false;
    EXPECT_FALSE(ResetColours(lib, options, false).RBUsePictEnabled);
}

} // namespace
