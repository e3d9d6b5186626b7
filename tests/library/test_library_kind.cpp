// Telling the kind, the type label and its override order, the even-width
// rule, and the duplicate shape and identical colour checks.
#include "librarytestutil.h"

#include "library/librarykind.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Tests how a library's kind and type label are decided, and the checks run on its shapes and
// colours. shapesLibrary builds a library from (ID, width, height) shapes with no colours. The
// KindLabels table runs TellLibraryKind with a small catalogue that maps shape IDs to categories,
// then compares the returned label, the warnings shown and TypeLabelFor. Other tests call
// ClassifyShapes directly for its flags, check that even-sided tables force an even automatic
// width, and cover the warning for turned duplicate shapes and the capped listing of identical
// colours.
BrickLibrary shapesLibrary(const std::vector<std::tuple<QString, int, int>> &shapes,
                           const QString &kind = QStringLiteral("Lego"))
{
    BrickLibrary lib;
    lib.resize(static_cast<int>(shapes.size()), 0);
    lib.KindName = kind;
    for (size_t i = 0; i < shapes.size(); ++i) {
        lib.shapes[i].Id = std::get<0>(shapes[i]);
        lib.shapes[i].Width = std::get<1>(shapes[i]);
        lib.shapes[i].Height = std::get<2>(shapes[i]);
    }
    return lib;
}

// One case: test name, shapes, KindName, the IsBeads flag, catalogue pairs of shape ID and
// category, the expected label and the expected warning texts.
struct KindCase {
    const char *name;
    std::vector<std::tuple<QString, int, int>> shapes;
    QString kind;
    bool beads;
    std::vector<std::pair<QString, QString>> catalogue;
    QString label;
    QStringList warnings;
};

// Short names for the two catalogue categories used in the table below.
const QString D = QStringLiteral("Duplo");
const QString P = QStringLiteral("Plate");

std::vector<KindCase> kindCases()
{
    const QString lego = QStringLiteral("Lego");
    // An empty table is labelled Duplo. A catalogue marking only some shapes as Duplo or Plate
    // shows one T345 warning per such category and falls back to a size label. Plates becomes Lego
    // 1+ when the table holds only 1x1 plates. IDs match case-sensitively, so 3070B is not the
    // catalogue's 3070b. IsBeads and the Ministeck kind override the size-based labels.
    return {
        {"empty_table", {}, lego, false, {}, QStringLiteral("Duplo"), {}},
        {"bricks", {{QStringLiteral("3005"), 1, 1}, {QStringLiteral("3004"), 1, 2}}, lego, false,
         {{QStringLiteral("3005"), QStringLiteral("Brick")}}, QStringLiteral("Lego"), {}},
        {"one_and_two_by_three", {{QStringLiteral("a"), 1, 1}, {QStringLiteral("b"), 2, 3}}, lego, false, {},
         QStringLiteral("Lego 1+"), {}},
        {"even_sides", {{QStringLiteral("a"), 2, 2}, {QStringLiteral("b"), 2, 4}, {QStringLiteral("c"), 2, 3}}, lego,
         false, {}, QStringLiteral("Lego 2+"), {}},
        {"duplo", {{QStringLiteral("3437"), 2, 2}, {QStringLiteral("3011"), 2, 4}}, lego, false,
         {{QStringLiteral("3437"), D}, {QStringLiteral("3011"), D}}, QStringLiteral("Duplo"), {}},
        {"duplo_mixed", {{QStringLiteral("3437"), 2, 2}, {QStringLiteral("3001"), 2, 4}}, lego, false,
         {{QStringLiteral("3437"), D}}, QStringLiteral("Lego 2+"), {QStringLiteral("T345")}},
        {"plates", {{QStringLiteral("3024"), 1, 1}, {QStringLiteral("3023"), 1, 2}}, lego, false,
         {{QStringLiteral("3024"), P}, {QStringLiteral("3023"), P}}, QStringLiteral("Plates"), {}},
        {"one_by_one_plates_are_lego_1_plus", {{QStringLiteral("3024"), 1, 1}}, lego, false,
         {{QStringLiteral("3024"), P}}, QStringLiteral("Lego 1+"), {}},
        {"plates_mixed", {{QStringLiteral("3024"), 1, 1}, {QStringLiteral("3004"), 1, 2}}, lego, false,
         {{QStringLiteral("3024"), P}}, QStringLiteral("Lego"), {QStringLiteral("T345")}},
        {"duplo_and_plates_mixed",
         {{QStringLiteral("3437"), 2, 2}, {QStringLiteral("3024"), 1, 1}, {QStringLiteral("x"), 1, 2}}, lego, false,
         {{QStringLiteral("3437"), D}, {QStringLiteral("3024"), P}}, QStringLiteral("Lego"),
         {QStringLiteral("T345"), QStringLiteral("T345")}},
        {"ministeck", {{QStringLiteral("1x1"), 1, 1}, {QStringLiteral("1x2"), 1, 2}}, QStringLiteral("Ministeck"),
         false, {}, QStringLiteral("Ministeck"), {}},
        {"beads", {{QStringLiteral("1 x 1"), 1, 1}}, lego, true, {}, QStringLiteral("Beads"), {}},
        {"catalogue_ids_are_case_sensitive", {{QStringLiteral("3070B"), 1, 1}, {QStringLiteral("3023"), 1, 2}}, lego,
         false, {{QStringLiteral("3070b"), P}, {QStringLiteral("3023"), P}}, QStringLiteral("Lego"),
         {QStringLiteral("T345")}},
    };
}

class KindLabels : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindLabels, LabelAndWarnings)
{
    const KindCase &c = GetParam();
    BrickLibrary lib = shapesLibrary(c.shapes, c.kind);
    lib.IsBeads = c.beads;
    Options options;
    RecordingDialogs dialogs;
    // TypeLabelFor gets only the library yet must give the same label as TellLibraryKind,
    // including labels that depend on the catalogue. The classification therefore has to be left
    // in the library by TellLibraryKind.
    EXPECT_EQ(TellLibraryKind(lib, Catalogue(c.catalogue), options, NumberedTexts(), dialogs), c.label);
    EXPECT_EQ(dialogs.texts(), c.warnings);
    EXPECT_EQ(TypeLabelFor(lib), c.label);
}

INSTANTIATE_TEST_SUITE_P(Table, KindLabels, ::testing::ValuesIn(kindCases()),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

TEST(LibraryKind, EmptyTableIsDuploAndPlates)
{
    BrickLibrary lib;
    lib.KindName = QStringLiteral("Lego");
    // With no shapes every flag holds, which is why an empty table is labelled Duplo.
    ClassifyShapes(lib, BrickLinkData());
    EXPECT_TRUE(lib.IsDuplo);
    EXPECT_TRUE(lib.IsPlates);
    EXPECT_TRUE(lib.IsOnePlus);
    EXPECT_TRUE(lib.IsTwoPlus);
}

TEST(LibraryKind, TwoByThreeIsIgnoredByBothSizeTests)
{
    BrickLibrary lib = shapesLibrary({{QStringLiteral("a"), 2, 3}});
    ClassifyShapes(lib, BrickLinkData());
    EXPECT_TRUE(lib.IsOnePlus);
    EXPECT_TRUE(lib.IsTwoPlus);
    // Turned to 3 x 2, the same shape fails both tests, so only the 2 x 3 orientation is exempt.
    lib = shapesLibrary({{QStringLiteral("a"), 3, 2}});
    ClassifyShapes(lib, BrickLinkData());
    EXPECT_FALSE(lib.IsOnePlus);
    EXPECT_FALSE(lib.IsTwoPlus);
}

TEST(LibraryKind, EvenSidedTablesForceAnEvenWidth)
{
    BrickLibrary lib = shapesLibrary({{QStringLiteral("a"), 2, 2}, {QStringLiteral("b"), 2, 4}});
    Options options;
    options.CBAutoSize = false;
    // 47 is odd, so the even-sided table raises it to 48 and turns automatic sizing on. A second
    // call keeps 48 rather than moving on.
    options.HorSize = 47;
    RecordingDialogs dialogs;
    TellLibraryKind(lib, BrickLinkData(), options, NumberedTexts(), dialogs);
    EXPECT_TRUE(options.CBAutoSize);
    EXPECT_EQ(options.HorSize, 48);
    TellLibraryKind(lib, BrickLinkData(), options, NumberedTexts(), dialogs);
    EXPECT_EQ(options.HorSize, 48);

    // Other tables leave the size alone.
    lib = shapesLibrary({{QStringLiteral("a"), 1, 1}});
    options.CBAutoSize = false;
    options.HorSize = 47;
    TellLibraryKind(lib, BrickLinkData(), options, NumberedTexts(), dialogs);
    // A 1x1 table leaves both the width and the auto-size flag as they were.
    EXPECT_FALSE(options.CBAutoSize);
    EXPECT_EQ(options.HorSize, 47);
}

struct DuplicateCase {
    const char *name;
    std::vector<std::tuple<QString, int, int>> shapes;
    QStringList warnings;
};

class DuplicateShapes : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateShapes, Warning)
{
    const BrickLibrary lib = shapesLibrary(GetParam().shapes);
    RecordingDialogs dialogs;
    // The return value is true exactly when a warning was shown.
    EXPECT_EQ(CheckDuplicateShapes(lib, NumberedTexts(), dialogs), !GetParam().warnings.isEmpty());
    EXPECT_EQ(dialogs.texts(), GetParam().warnings);
}

// A shape that is another turned, such as 2x4 against 4x2, gives one warning that names the size.
// An L-shape sharing 2x2 with a plain shape, two equal shapes with the same ID, and different
// sizes give none. With two turned pairs only one warning is shown, naming 3x1.
INSTANTIATE_TEST_SUITE_P(
    Table, DuplicateShapes,
    ::testing::Values(
        DuplicateCase{"turned", {{QStringLiteral("A"), 2, 4}, {QStringLiteral("B"), 4, 2}},
                      {QStringLiteral("T3892x4T390\rT391")}},
        DuplicateCase{"l_shape", {{QStringLiteral("2x2"), 2, 2}, {QStringLiteral("L-shape"), 2, 2}}, {}},
        DuplicateCase{"same_id", {{QStringLiteral("A"), 2, 2}, {QStringLiteral("A"), 2, 2}}, {}},
        DuplicateCase{"different_sizes", {{QStringLiteral("A"), 1, 2}, {QStringLiteral("B"), 1, 3}}, {}},
        DuplicateCase{"last_pair_wins",
                      {{QStringLiteral("A"), 1, 2}, {QStringLiteral("B"), 3, 1}, {QStringLiteral("C"), 2, 1},
                       {QStringLiteral("D"), 1, 3}},
                      {QStringLiteral("T3893x1T390\rT391")}}),
    [](const ::testing::TestParamInfo<DuplicateCase> &info) { return std::string(info.param.name); });

TEST(LibraryKind, IdenticalColours)
{
    Loader l;
    l.load(TableXml(SimpleTable({{1, QStringLiteral("A"), 10, 20, 30},
                                 {2, QStringLiteral("B"), 10, 20, 31},
                                 {3, QStringLiteral("C"), 10, 20, 30},
                                 {4, QStringLiteral("D"), 10, 20, 30}},
                                {{1, 1}})));
    // Pairs are listed in index order. Identity is not plain equality: B differs from A by one in
    // blue and is not listed, while BlackAndAlmostBlackAreIdentical lists 0,0,0 and 1,1,1 as
    // identical.
    EXPECT_EQ(IdenticalColourLines(l.library),
              (QStringList{QStringLiteral("A = C"), QStringLiteral("A = D"), QStringLiteral("C = D")}));
    // Loading runs the check. One message puts the pair lines between the two texts, separated by
    // carriage returns, and the clipboard gets the same lines ending in newlines.
    EXPECT_EQ(l.dialogs.texts(), QStringList{QStringLiteral("T339:\r\rA = C\rA = D\rC = D\rT421")});
    EXPECT_EQ(l.dialogs.clipboard, QStringLiteral("A = C\nA = D\nC = D\n"));

    // No pair: the clipboard is emptied, nothing is shown.
    Loader m;
    // A stale clipboard value shows that a load with no identical pairs still sets the clipboard,
    // to empty.
    m.dialogs.clipboard = QStringLiteral("something");
    m.load(TableXml(SimpleTable({{1, QStringLiteral("A"), 1, 2, 3}, {2, QStringLiteral("B"), 3, 2, 1}}, {{1, 1}})));
    EXPECT_TRUE(m.dialogs.clipboardSet);
    EXPECT_TRUE(m.dialogs.clipboard.isEmpty());
    EXPECT_TRUE(m.dialogs.messages.empty());
}

TEST(LibraryKind, BlackAndAlmostBlackAreIdentical)
{
    Loader l;
    l.load(TableXml(SimpleTable({{1, QStringLiteral("Black"), 0, 0, 0}, {2, QStringLiteral("Near"), 1, 1, 1}}, {{1, 1}})));
    EXPECT_EQ(IdenticalColourLines(l.library), QStringList{QStringLiteral("Black = Near")});
}

TEST(LibraryKind, ManyIdenticalColoursAreListedInAFewLinesAndCounted)
{
    BrickLibrary lib;
    lib.resize(1, 2025);
    for (int c = 0; c < 2025; ++c) {
        lib.colours[c].Name = QStringLiteral("N%1").arg(c);
        // 25 colours share one value; the others are all different.
        lib.colours[c].setRgb(c < 25 ? 7 : c % 256, c < 25 ? 7 : c / 256, c < 25 ? 7 : 200);
    }
    const QStringList all = IdenticalColourLines(lib);
    // 25 x 24 / 2 = 300 pairs, ordered by first index, then second. N0 pairs with N1 to N24, which
    // fills indices 0 to 23, so index 24 holds the first pair of N1.
    ASSERT_EQ(all.size(), 300); // 25 x 24 / 2 pairs, in pair order
    EXPECT_EQ(all.first(), QStringLiteral("N0 = N1"));
    EXPECT_EQ(all[24], QStringLiteral("N1 = N2"));
    EXPECT_EQ(all.last(), QStringLiteral("N23 = N24"));
    // With the cap, the leading pairs are kept plus one count line. 280 more out of 300 means the
    // cap here is 20.
    const QStringList capped = IdenticalColourLines(lib, MaxListedIdenticalColours);
    ASSERT_EQ(capped.size(), MaxListedIdenticalColours + 1);
    EXPECT_EQ(capped.mid(0, MaxListedIdenticalColours), all.mid(0, MaxListedIdenticalColours));
    EXPECT_EQ(capped.last(), QStringLiteral("... and 280 more"));

    RecordingDialogs dialogs;
    CheckIdenticalColours(lib, NumberedTexts(), dialogs);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The message has the capped lines plus the count line, counted by carriage returns, with two
    // more from the surrounding texts. The clipboard gets one newline per listed line.
    EXPECT_EQ(dialogs.texts().first().count(QLatin1Char('\r')), MaxListedIdenticalColours + 1 + 2);
    EXPECT_EQ(dialogs.clipboard.count(QLatin1Char('\n')), MaxListedIdenticalColours + 1);
}

} // namespace
