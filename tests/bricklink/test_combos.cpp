// Round-plate combinations on a small hand-made BrickLink catalogue: the
// names and their one split, exact prices, the pictures, the table built
// from them, pricing again on load, and the menu command's questions.
#include "app/appstate.h"
#include "app/combolibrary.h"
#include "app/tableloading.h"
#include "bricklink/bricklinkcatalogue.h"
#include "bricklink/comboimages.h"
#include "bricklink/combocreation.h"
#include "bricklink/combonames.h"
#include "bricklink/combopricing.h"
#include "core/errorlog.h"
#include "core/recordingdialogs.h"
#include "engine/mosaicresult.h"
#include "library/librarytestutil.h"
#include "output/pdf/pdfblueprintwriter.h"
#include "output/spreadsheet/spreadsheetwriters.h"
#include "output/wantedlistwriter.h"
#include "support/pdfreaders.h"
#include "support/testhome.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Each row holds a BrickLink colour number, its name and its six-digit hex text.
struct Colour {
    int number;
    const char *name;
    const char *hex;
};

// White, Red, Black and a see-through colour; "Blue+Green" cannot be part
// of a picture name; "Bright Red" has Red's hex. Black has no 3024 price.
const Colour Colours[] = {{1, "White", "FFFFFF"},      {5, "Red", "FF0000"},       {11, "Black", "212121"},
                          {12, "Trans-Clear", "EEEEEE"}, {20, "Blue+Green", "2080A0"}, {21, "Bright Red", "FF0000"}};

// A prices row for one part and colour. An empty usedAvg stands for a missing price.
struct Price {
    const char *part;
    int colour;
    const char *usedAvg;
};
// Part 3024 is the square plate and 4073 the round plate of a combination. Colour 11 has an empty
// used average for 3024. Colours 5 and 21 carry identical prices.
const Price Prices[] = {{"3024", 1, "0.0190"}, {"3024", 5, "0.0150"},  {"3024", 11, ""},       {"3024", 12, "0.0300"},
                        {"3024", 20, "0.01"},  {"3024", 21, "0.0150"}, {"4073", 1, "0.0245"}, {"4073", 5, "0.0100"},
                        {"4073", 11, "0.0350"}, {"4073", 12, "0.0555"}, {"4073", 20, "0.02"}, {"4073", 21, "0.0100"}};

// Writes the four files; `withRound` false leaves part 4073 out of the catalogue.
void writeCatalogue(const QString &folder, bool withRound = true)
{
    // Three items are written, all in category Plate. 3001 gets width 2 and length 4; the other
    // two are 1 by 1.
    QByteArray catalogue = "<catalogue>\n";
    for (const char *part : {"3001", "3024", "4073"}) {
        if (!withRound && QByteArray(part) == "4073")
            continue;
        const bool brick = QByteArray(part) == "3001";
        catalogue += QByteArray("<item ID=\"") + part + "\"><category>Plate</category><catalogue>1</catalogue>"
                     + "<description>x</description><width>" + (brick ? "2" : "1") + "</width><length>"
                     + (brick ? "4" : "1") + "</length><height>0.4</height></item>\n";
    }
    catalogue += "</catalogue>\n";
    QByteArray colours = "<colours>\n";
    for (const Colour &c : Colours) {
        // The red, green and blue fields are derived from the hex text, so the two always agree.
        const QRgb rgb = ColourFromHex(QString::fromLatin1(c.hex), 0, 0, 0);
        colours += QStringLiteral("<colour number=\"%1\"><name>%2</name><hex>%3</hex><red>%4</red><green>%5</green>"
                                  "<blue>%6</blue></colour>\n")
                       .arg(c.number)
                       .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.hex))
                       .arg(qRed(rgb))
                       .arg(qGreen(rgb))
                       .arg(qBlue(rgb))
                       .toUtf8();
    }
    colours += "</colours>\n";
    QByteArray parts = "<parts>\n";
    QByteArray prices = "<prices>\n";
    // Each Price row adds one parts entry and one prices entry for the same part and colour. Only
    // usedavg varies. newavg is 0.5 everywhere, and the NewAverage repricing test relies on that.
    for (const Price &p : Prices) {
        parts += QStringLiteral("<item ID=\"%1\"><color>%2</color><offered>3</offered></item>\n")
                     .arg(QString::fromLatin1(p.part))
                     .arg(p.colour)
                     .toUtf8();
        prices += QStringLiteral("<item ID=\"%1\"><color>%2</color><usedlots>1</usedlots><newlots>1</newlots>"
                                 "<usedqty>40</usedqty><newqty>40</newqty><usedmin>0.01</usedmin><newmin>0.01</newmin>"
                                 "<usedavg>%3</usedavg><newavg>0.5</newavg><usedqtyavg>0.01</usedqtyavg>"
                                 "<newqtyavg>0.01</newqtyavg><usedmax>0.1</usedmax><newmax>0.1</newmax></item>\n")
                      .arg(QString::fromLatin1(p.part))
                      .arg(p.colour)
                      .arg(QString::fromLatin1(p.usedAvg))
                      .toUtf8();
    }
    parts += "</parts>\n";
    prices += "</prices>\n";
    // ASSERT_TRUE in a void helper only returns from this helper. A failed write marks the test
    // failed, but the caller carries on.
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/Bricklink_Catalogue.xml"), catalogue));
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/Bricklink_Colours.xml"), colours));
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/Bricklink_Parts.xml"), parts));
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/Bricklink_Prices.xml"), prices));
}

// Counts the steps, which Progress::finish would round up.
struct StepCount : Progress {
    int steps = 0;
    // Steps are counted as received, before any rounding by finish. The call is then passed to the
    // base so the progress still advances.
    void step(int count = 1) override
    {
        steps += count;
        Progress::step(count);
    }
};

class Combos : public ::testing::Test {
protected:
    // Every test starts from the six-colour catalogue written and loaded from data/. A wrong count
    // stops the test here.
    void SetUp() override
    {
        writeCatalogue(m_dir.filePath(QStringLiteral("data")));
        data = LoadBrickLinkCatalogue(m_dir.filePath(QStringLiteral("data"))).data;
        ASSERT_EQ(data.colours.size(), 6u);
        matrix = BrickLinkMatrix(data);
    }

    // The result is indexed by position in data.colours, not by BrickLink number. colourIndexOf
    // turns each number into its row.
    std::vector<bool> picks(std::initializer_list<int> numbers) const
    {
        std::vector<bool> rows(data.colours.size(), false);
        for (int n : numbers)
            rows[static_cast<std::size_t>(data.colourIndexOf(n))] = true;
        return rows;
    }

    // Pictures go to out/<name>/, as the "Trio/..." paths below show.
    ComboPicturesRequest request(const QString &name) const
    {
        ComboPicturesRequest r;
        r.Folder = m_dir.filePath(QStringLiteral("out"));
        r.Name = name;
        return r;
    }

    // An empty relative path gives the out folder itself, which the tests use as TablesFolder.
    QString out(const QString &relative) const { return m_dir.filePath(QStringLiteral("out/") + relative); }

    ScopedHome m_home;
    QTemporaryDir m_dir;
    BrickLinkData data;
    BrickLinkMatrix matrix;
};

} // namespace

// A picture name is Square+Round_squareNumber+roundNumber_Combo.bmp. Splitting looks only at the
// file name, so a folder containing "+" and "_" does not confuse it. RoundIndex is Red's position
// in data.colours, which is 1.
TEST(ComboNames, BuildAndSplitAgreeAndOnlyWholeKnownNumbersSplit)
{
    BrickLinkData data;
    data.colours = {{1, QStringLiteral("White"), {}, 255, 255, 255}, {5, QStringLiteral("Red"), {}, 255, 0, 0}};
    const QString built = ComboPictureName(QStringLiteral("White"), QStringLiteral("Red"), 1, 5);
    EXPECT_EQ(built, QStringLiteral("White+Red_1+5_Combo.bmp"));
    const std::optional<ComboSplit> split = SplitCombo(QStringLiteral("my+folder_x/") + built, data);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->Square.Name, QStringLiteral("White"));
    EXPECT_EQ(split->RoundIndex, 1);

    // The numbers column only needs the "_a+b_Combo" part to hold two whole numbers. The splits
    // column also needs both numbers to be known colours. Swapped numbers still split, while 999
    // parses but is unknown.
    const struct {
        const char *file;
        bool numbers; // two whole numbers
        bool splits;  // ... of known colours
    } cases[] = {
        {"White+Red_5+1_Combo.bmp", true, true},
        {"WhiteRed.bmp", false, false},
        {"White+Red_1.5+5_Combo.bmp", false, false},
        {"White+Red_1+x_Combo.bmp", false, false},
        {"White+Red_1+999_Combo.bmp", true, false},
        {"White+Red_1+5.bmp", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ComboNumbersOf(QString::fromLatin1(c.file)).has_value(), c.numbers);
        EXPECT_EQ(SplitCombo(QString::fromLatin1(c.file), data).has_value(), c.splits);
    }
}

TEST(ComboNames, NamesThatWouldNotSplitBackOrLeaveTheFolderAreRefused)
{
    // Refused names include a "+" or "_" that would break the split, a path separator, "..", a
    // control character and an empty name.
    for (const char *bad : {"Blue+Green", "Dark_Red", "A/B", "A\\B", "..", "Tab\tName", ""})
        EXPECT_FALSE(ComboColourNameProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
    for (const char *good : {"Trans-Clear", "Light Bluish Gray", "Pearl Gold"})
        EXPECT_TRUE(ComboColourNameProblem(QString::fromLatin1(good)).isEmpty()) << good;
    // The see-through master goes with "trans" in any case.
    for (const char *see : {"Trans-Clear", "TRANS-RED", "Glitter trans-Purple"})
        EXPECT_TRUE(IsTransparentColourName(QString::fromLatin1(see))) << see;
    EXPECT_FALSE(IsTransparentColourName(QStringLiteral("Red")));
}

TEST(ComboCost, ExactDecimalsRoundHalvesToEvenAndMissingPricesCountZero)
{
    const struct {
        const char *square;
        const char *round;
        int unity;
        int cost;
    } cases[] = {
        {"0.0190", "0.0245", 100, 4},   // 4.35
        {"0.015", "0.010", 100, 2},     // 2.5 exactly: to even
        {"0.025", "0.010", 100, 4},     // 3.5 exactly: to even
        {"0.1", "0.2", 10, 3},          // 0.1 + 0.2 is 0.3 here, not a binary neighbour
        {"", "0.0350", 100, 4},         // no square price: the round one alone
        {"n/a", "0,0350", 1000, 35},    // not a number; "," as decimal point
        {"1e-2", "0.005", 1000, 15},    // exponent texts still read
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.square) + " + " + c.round);
        EXPECT_EQ(ComboCost(QString::fromLatin1(c.square), QString::fromLatin1(c.round), c.unity), c.cost);
    }
}

// White, Black and Trans-Clear make 3 × 3 pictures: every square colour with every round colour,
// itself included.
TEST_F(Combos, ThreeColoursMakeNinePicturesAndATableOfNineCombinations)
{
    StepCount progress;
    const ComboPicturesResult made = CreateComboPictures(matrix, picks({1, 11, 12}), request(QStringLiteral("Trio")), progress);
    ASSERT_EQ(made.Status, ComboStatus::Made) << made.Message.toStdString();
    ASSERT_EQ(made.Pictures.size(), 9u);
    EXPECT_EQ(progress.total(), 6);
    // The progress total is 6, yet only 3 steps are reported.
    EXPECT_EQ(progress.steps, 3); // once per square colour

    const QRgb white = qRgb(255, 255, 255), black = ColourFromHex(QStringLiteral("212121"), 0, 0, 0);
    const QImage whiteOnBlack(out(QStringLiteral("Trio/Black+White_11+1_Combo.bmp")));
    ASSERT_FALSE(whiteOnBlack.isNull());
    // The picture is a square colour with a round one on top. Points near the corners show the
    // square (Black), and the centre shows the round plate (White).
    EXPECT_TRUE(whiteOnBlack.width() >= 60 && whiteOnBlack.width() <= 119);
    EXPECT_EQ(whiteOnBlack.pixel(4, 4), black);
    EXPECT_EQ(whiteOnBlack.pixel(whiteOnBlack.width() - 5, whiteOnBlack.height() - 5), black);
    EXPECT_EQ(whiteOnBlack.pixel(whiteOnBlack.width() / 2, whiteOnBlack.height() / 2), white);
    // "Trans" in the round colour's name: the square shows through its centre.
    const QImage clearOnBlack(out(QStringLiteral("Trio/Black+Trans-Clear_11+12_Combo.bmp")));
    // A see-through round plate blends with the square. Its red lies strictly between Black's 0x21
    // and Trans-Clear's 0xEE.
    const QRgb centre = clearOnBlack.pixel(clearOnBlack.width() / 2, clearOnBlack.height() / 2);
    EXPECT_GT(qRed(centre), 0x21);
    EXPECT_LT(qRed(centre), 0xEE);

    // Black has no 3024 price: its combinations cost the round plate alone.
    for (const ComboPicture &p : made.Pictures) {
        if (p.File == QStringLiteral("Black+White_11+1_Combo.bmp")) {
            EXPECT_EQ(p.Cost, 2); // round(0.0245 x 100)
        } else if (p.File == QStringLiteral("White+Black_1+11_Combo.bmp")) {
            EXPECT_EQ(p.Cost, 5); // round((0.0190 + 0.0350) x 100) = round(5.4)
        }
    }

    ComboTableRequest table;
    table.PictureFolder = made.PictureFolder;
    table.Name = QStringLiteral("Trio");
    table.TablesFolder = out(QString());
    table.Pictures = made.Pictures;
    const ComboTableResult built = BuildComboTable(table, data, progress);
    ASSERT_EQ(built.Status, ComboTableStatus::Written) << built.Message.toStdString();
    const BrickLibrary &lib = built.Library;
    // Each combination becomes one colour of a single shape. Each colour's picture must be one of
    // those just made, with the same cost. The colour's name is the file name up to the first "_",
    // such as "Black+White".
    ASSERT_EQ(lib.ColourCount, 9);
    ASSERT_EQ(lib.ShapeCount, 1);
    EXPECT_TRUE(lib.HasCombos);
    EXPECT_TRUE(lib.UsesBrickLink);
    for (int c = 0; c < lib.ColourCount; ++c) {
        const QString file = lib.pictureFile(c, 1, 1);
        const auto p = std::find_if(made.Pictures.begin(), made.Pictures.end(),
                                    [&](const ComboPicture &m) { return m.File == file; });
        ASSERT_NE(p, made.Pictures.end()) << file.toStdString();
        EXPECT_EQ(lib.entry(0, c).Cost, p->Cost) << file.toStdString();
        EXPECT_EQ(lib.colours[static_cast<std::size_t>(c)].Name, file.left(file.indexOf(QLatin1Char('_'))));
    }
    // The written table marks itself as a combination and BrickLink table.
    const QByteArray xml = ReadAll(built.Path);
    EXPECT_TRUE(xml.contains("<combo>True</combo>"));
    EXPECT_TRUE(xml.contains("<bricklink>True</bricklink>"));
}

// Blue+Green fails the name check, so only Red and Bright Red remain, giving 2 × 2 pictures. The
// skipped entry starts with the name and number.
TEST_F(Combos, ColoursThatCannotBeNamedAreLeftOutAndTwoColoursOfOneHexStayApart)
{
    Progress progress;
    const ComboPicturesResult made =
        CreateComboPictures(matrix, picks({5, 20, 21}), request(QStringLiteral("Reds")), progress);
    ASSERT_EQ(made.Status, ComboStatus::Made);
    EXPECT_EQ(made.Pictures.size(), 4u);
    ASSERT_EQ(made.Skipped.size(), 1);
    EXPECT_TRUE(made.Skipped.first().startsWith(QStringLiteral("Blue+Green (20)")));

    // No Pictures are given here, so the table is built from the picture folder's contents.
    ComboTableRequest table;
    table.PictureFolder = made.PictureFolder;
    table.Name = QStringLiteral("Reds");
    table.TablesFolder = out(QString());
    const ComboTableResult built = BuildComboTable(table, data, progress);
    ASSERT_EQ(built.Status, ComboTableStatus::Written);
    // Red and Bright Red look alike, but every picture keeps its own colour.
    ASSERT_EQ(built.Library.ColourCount, 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(built.Library.pictureFile(c, 1, 1).startsWith(built.Library.colours[std::size_t(c)].Name + QLatin1Char('_')));
}

TEST_F(Combos, RefusalsAndFailuresMakeNoTable)
{
    Progress progress;
    // A picture path taken by a folder cannot be saved: logged, the rest goes on.
    ASSERT_TRUE(QDir().mkpath(out(QStringLiteral("Blocked/White+White_1+1_Combo.bmp"))));
    ErrorLog::instance().reset();
    ComboPicturesResult made = CreateComboPictures(matrix, picks({1, 5}), request(QStringLiteral("Blocked")), progress);
    EXPECT_EQ(made.Status, ComboStatus::Made);
    EXPECT_EQ(made.Pictures.size(), 3u);
    EXPECT_EQ(made.Failed, QStringList{QStringLiteral("White+White_1+1_Combo.bmp")});
    EXPECT_TRUE(ErrorLog::instance().lines().join(QLatin1Char('\n')).contains(QLatin1String("Error E016")));

    // Older combination pictures: refused unless replacing, then removed.
    made = CreateComboPictures(matrix, picks({1}), request(QStringLiteral("Blocked")), progress);
    EXPECT_EQ(made.Status, ComboStatus::OldPictures);
    EXPECT_EQ(made.OldPictures.size(), 3);
    ComboPicturesRequest replace = request(QStringLiteral("Blocked"));
    replace.Replace = true;
    // The blocking folder is removed first so the replacing run can save White+White. Afterwards
    // only the new picture remains.
    QDir(out(QStringLiteral("Blocked"))).rmdir(QStringLiteral("White+White_1+1_Combo.bmp"));
    made = CreateComboPictures(matrix, picks({1}), replace, progress);
    EXPECT_EQ(made.Status, ComboStatus::Made);
    EXPECT_EQ(ListedPictures(out(QStringLiteral("Blocked"))), QStringList{QStringLiteral("White+White_1+1_Combo.bmp")});

    // One picture of the folder that does not split: no table.
    ASSERT_TRUE(QFile::copy(out(QStringLiteral("Blocked/White+White_1+1_Combo.bmp")),
                            out(QStringLiteral("Blocked/Sky_01.bmp"))));
    ComboTableRequest table;
    table.PictureFolder = out(QStringLiteral("Blocked"));
    table.Name = QStringLiteral("Blocked");
    table.TablesFolder = out(QString());
    const ComboTableResult built = BuildComboTable(table, data, progress);
    EXPECT_EQ(built.Status, ComboTableStatus::NotCombinations);
    EXPECT_EQ(built.NotCombinations, QStringList{QStringLiteral("Sky_01.bmp")});
    EXPECT_FALSE(QFileInfo::exists(built.Path));
    // ... and foreign pictures are never deleted to make room.
    EXPECT_EQ(CreateComboPictures(matrix, picks({1}), replace, progress).Status, ComboStatus::OtherPictures);
    EXPECT_TRUE(QFileInfo::exists(out(QStringLiteral("Blocked/Sky_01.bmp"))));

    // Names that would leave the folder, and a catalogue without 4073.
    EXPECT_EQ(CreateComboPictures(matrix, picks({1}), request(QStringLiteral("../up")), progress).Status,
              ComboStatus::BadName);
    // This catalogue has the same colours but no 4073. The picks built from the fixture's colour
    // order still match, and the run stops before creating any folder.
    writeCatalogue(m_dir.filePath(QStringLiteral("noround")), false);
    const BrickLinkData noRound = LoadBrickLinkCatalogue(m_dir.filePath(QStringLiteral("noround"))).data;
    const BrickLinkMatrix noRoundMatrix(noRound);
    made = CreateComboPictures(noRoundMatrix, picks({1, 5}), request(QStringLiteral("None")), progress);
    EXPECT_EQ(made.Status, ComboStatus::MissingPart);
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("None"))));
}

TEST_F(Combos, OpeningATableRepricesItFromTheCurrentPrices)
{
    Progress progress;
    const ComboPicturesResult made = CreateComboPictures(matrix, picks({1, 5}), request(QStringLiteral("Duo")), progress);
    ComboTableRequest table;
    table.PictureFolder = made.PictureFolder;
    table.Name = QStringLiteral("Duo");
    table.TablesFolder = out(QString());
    table.Pictures = made.Pictures;
    const ComboTableResult built = BuildComboTable(table, data, progress);
    ASSERT_EQ(built.Status, ComboTableStatus::Written);

    // Each load uses a fresh state holding the given data and price kind, and dialogs with no
    // prepared answers.
    const auto load = [&](const BrickLinkData &prices, int kind) {
        AppState state;
        state.texts = NumberedTexts();
        state.bricklink = prices;
        state.BrickLinkPriceKind = kind;
        RecordingDialogs dialogs;
        LoadTableFile(state, built.Path, dialogs);
        return state.library;
    };
    // The same prices: the costs made at creation stand.
    BrickLibrary lib = load(data, DefaultPriceKind);
    ASSERT_EQ(lib.ColourCount, 4);
    EXPECT_TRUE(lib.HasCombos);
    EXPECT_TRUE(lib.UsesBrickLink);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(lib.entry(0, c).Cost, built.Library.entry(0, c).Cost);
    // Another price kind: every combination costs 0.5 + 0.5 new average.
    lib = load(data, static_cast<int>(PriceKind::NewAverage));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(lib.entry(0, c).Cost, 100);
    // A colour the data no longer know: not every colour splits.
    BrickLinkData withoutRed = data;
    // Without Red, the combinations that name Red no longer split. The table then loads as neither
    // a combination table nor a BrickLink table.
    withoutRed.colours.erase(withoutRed.colours.begin() + data.colourIndexOf(5));
    lib = load(withoutRed, DefaultPriceKind);
    EXPECT_FALSE(lib.HasCombos);
    EXPECT_FALSE(lib.UsesBrickLink);
}

// The command asks for a folder through the file dialog, then a name through the text dialog, then
// yes/no questions. Each block prepares answers for one run.
TEST_F(Combos, TheMenuCommandAsksAndReportsOnlyWhatHappened)
{
    AppState state;
    state.texts = NumberedTexts();
    state.folders = AppFolders::resolve();
    state.folders.createAll();
    state.bricklink = data;
    const BrickLinkMatrix m(state.bricklink);
    BrickLinkPicks p = BrickLinkPicks::none(m);
    p.colours = picks({1, 5});
    const QString success = QStringLiteral("New table successfully created");
    Progress progress;

    {
        SCOPED_TRACE("cancelled name");
        RecordingDialogs dialogs;
        dialogs.fileAnswers = {out(QString())};
        // Cancelling the name question declines before anything is written.
        dialogs.textAnswers = {std::nullopt};
        EXPECT_EQ(CreateCombos(state, m, p, DefaultPriceKind, dialogs, progress).outcome,
                  ComboLibraryOutcome::Declined);
        EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("Duo"))));
    }
    {
        SCOPED_TRACE("every picture fails");
        // All four picture paths of White and Red are taken by folders. defaultYesNo answers every
        // question Yes. The run ends with NoPictures and four failures, and shows an error naming
        // the count instead of the success message.
        for (const char *file : {"White+White_1+1_Combo.bmp", "White+Red_1+5_Combo.bmp", "Red+White_5+1_Combo.bmp",
                                 "Red+Red_5+5_Combo.bmp"})
            ASSERT_TRUE(QDir().mkpath(out(QStringLiteral("Stuck/")) + QLatin1String(file)));
        RecordingDialogs dialogs;
        dialogs.fileAnswers = {out(QString())};
        dialogs.textAnswers = {QStringLiteral("Stuck")};
        dialogs.defaultYesNo = true;
        const ComboLibraryResult r = CreateCombos(state, m, p, DefaultPriceKind, dialogs, progress);
        EXPECT_EQ(r.outcome, ComboLibraryOutcome::NoPictures);
        EXPECT_EQ(r.failed, 4);
        EXPECT_FALSE(dialogs.texts().contains(success));
        EXPECT_TRUE(dialogs.textsOf(MessageKind::Error).join(QString()).contains(QLatin1String("4 pictures")));
    }
    {
        SCOPED_TRACE("made and loaded");
        RecordingDialogs dialogs;
        dialogs.fileAnswers = {out(QString())};
        dialogs.textAnswers = {QStringLiteral("Duo")};
        dialogs.yesNoAnswers = {true};
        // A made table becomes the current data file, and the previous one moves to OldDataFile.
        // The bricks folder then points at the new pictures.
        const QString before = state.DataFile;
        const ComboLibraryResult r = CreateCombos(state, m, p, DefaultPriceKind, dialogs, progress);
        EXPECT_EQ(r.outcome, ComboLibraryOutcome::Created);
        EXPECT_TRUE(dialogs.questions.contains(QStringLiteral("Do you want to continue with automated library creation?")));
        EXPECT_TRUE(dialogs.texts().contains(success));
        EXPECT_EQ(state.DataFile, r.tablePath);
        EXPECT_EQ(state.OldDataFile, before);
        EXPECT_EQ(state.library.ColourCount, 4);
        EXPECT_TRUE(state.library.HasCombos);
        EXPECT_EQ(QDir(state.folders.BricksFolder), QDir(out(QStringLiteral("Duo"))));
    }
    {
        SCOPED_TRACE("again: older pictures are replaced only after a Yes");
        RecordingDialogs dialogs;
        dialogs.fileAnswers = {out(QString())};
        dialogs.textAnswers = {QStringLiteral("Duo")};
        // The same name again asks about the four older pictures and the existing Duo.xml. A No
        // declines and leaves the pictures in place.
        dialogs.yesNoAnswers = {false};
        EXPECT_EQ(CreateCombos(state, m, p, DefaultPriceKind, dialogs, progress).outcome,
                  ComboLibraryOutcome::Declined);
        // Folder, name, then the one Yes/No about what would be replaced.
        ASSERT_EQ(dialogs.questions.size(), 3);
        EXPECT_TRUE(dialogs.questions.last().contains(QLatin1String("4 older pictures")));
        EXPECT_TRUE(dialogs.questions.last().contains(QLatin1String("Duo.xml exists")));
        EXPECT_TRUE(QFileInfo::exists(out(QStringLiteral("Duo/Red+Red_5+5_Combo.bmp"))));
    }
}

TEST(ComboOutputs, AColourWithoutPlatesLeavesNoFileAndLogsItsError)
{
    // A finished 2 x 1 mosaic of a combination table whose colours did not
    // split (no plates): no output may list half of it.
    MosaicResult r;
    // HasCombos is set, but Combos is empty, so neither cell's colour can be split into plates.
    r.valid = true;
    r.HasCombos = true;
    r.GridWidth = 2;
    r.GridHeight = 1;
    r.Colours.resize(1);
    r.Placement = Grid<PlacementCell>(2, 1);
    r.Placement.at(0, 0) = {0, 1, 1};
    r.Placement.at(1, 0) = {0, 1, 1};
    QTemporaryDir dir;
    WantedListWriter wanted;
    XlsWriter xls;
    XlsxWriter xlsx;
    const struct {
        MosaicWriter *writer;
        const char *code;
    } cases[] = {{&wanted, nullptr}, {&xls, "Error E013"}, {&xlsx, "Error E013"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.writer->name().toStdString());
        ErrorLog::instance().reset();
        const QString path = dir.filePath(QStringLiteral("out.") + c.writer->defaultExtension());
        // Each writer must fail with the plates message and leave no file at the path.
        EXPECT_FALSE(c.writer->writeFile(r, path));
        EXPECT_TRUE(c.writer->errorString().contains(QLatin1String("two stacked plates")));
        EXPECT_FALSE(QFileInfo::exists(path));
        if (c.code) {
            EXPECT_TRUE(ErrorLog::instance().lines().join(QLatin1Char('\n')).contains(QLatin1String(c.code)));
        }
    }
    ErrorLog::instance().reset();
    QString error;
    EXPECT_FALSE(WritePdfBlueprint(r, dir.filePath(QStringLiteral("out.pdf")), NumberedTexts(), {}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("two stacked plates")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.pdf"))));
    EXPECT_TRUE(ErrorLog::instance().lines().join(QLatin1Char('\n')).contains(QLatin1String("Error E014")));
}

TEST(ComboOutputs, PdfPagesAreCountedAsDrawnWhenPlateListsRunOver)
{
    // 180 combinations of 360 distinct plate colours in a 60 x 3 mosaic: the
    // plate lists run over onto further pages on the summary and sections.
    MosaicResult r;
    r.valid = true;
    r.HasCombos = true;
    r.GridWidth = 60;
    r.GridHeight = 3;
    r.PicturePath = QStringLiteral("many.png");
    r.Placement = Grid<PlacementCell>(60, 3);
    // Colour i splits into square plate i and round plate 180 + i. That makes 360 distinct plates
    // with numbers 1–180 and 200–379, laid out row by row in the 60 × 3 grid.
    for (int i = 0; i < 180; ++i) {
        LibraryColour colour;
        colour.Name = QStringLiteral("C%1").arg(i);
        colour.setRgb(i, 255 - i, 128);
        r.Colours.push_back(colour);
        ComboSplit split;
        split.SquareIndex = i;
        split.RoundIndex = 180 + i;
        split.Square = {i + 1, QStringLiteral("Square %1").arg(i), QStringLiteral("102030"), 16, 32, 48};
        split.Round = {i + 200, QStringLiteral("Round %1").arg(i), QStringLiteral("A0B0C0"), 160, 176, 192};
        r.Combos.push_back(split);
        r.Placement.at(i % 60, i / 60) = {i, 1, 1};
    }
    r.ColoursUsed.assign(180, 1);
    QTemporaryDir dir;
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        PdfBlueprintOptions options;
        options.Type = type;
        const QString path = dir.filePath(QStringLiteral("many%1.pdf").arg(type));
        QString error;
        ASSERT_TRUE(WritePdfBlueprint(r, path, NumberedTexts(), options, &error)) << error.toStdString();
        // The page count stored in the PDF must equal the one predicted without drawing.
        const int pages = PdfInfoField(path, QStringLiteral("Pages")).toInt();
        EXPECT_EQ(pages, PdfBlueprintPageCount(r, options));
        EXPECT_GT(pages, 2 + 2 + 5); // more than summary, sections and legend alone
        // Colours are listed from 1, so index 179 appears as entry 180.
        EXPECT_TRUE(PdfText(path).contains(QLatin1String("180 = 3024 Square 179 + 4073 Round 179")));
    }
}
