// Reading the BrickLink data files: the documented record layout and the
// tolerance for missing, empty, damaged and odd files.
#include "bricklink/bricklinkreader.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ScopedHome;
using tegulor::test::WriteAll;

namespace {

// Two catalogue records in the documented layout: the part id is an attribute, and every other
// field is a child element whose text is parsed by the rules for that field.
const QByteArray kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<catalogue>
  <part id="3001">
    <category>Brick</category>
    <catalogue>5</catalogue>
    <description>Brick 2 x 4</description>
    <width>2</width>
    <length>4</length>
    <height>1.0</height>
  </part>
  <part id="3024">
    <category>Plate</category>
    <catalogue>26</catalogue>
    <description>Plate 1 x 1</description>
    <width>1</width>
    <length>1</length>
    <height>0,333</height>
  </part>
</catalogue>
)";

// The higher colour number is listed first, which lets the test tell file order from sorted order.
const QByteArray kColours = R"(<?xml version="1.0" encoding="UTF-8"?>
<colours>
  <colour number="86">
    <name>Light Bluish Gray</name>
    <hex>AFB5C7</hex>
    <red>175</red>
    <green>181</green>
    <blue>199</blue>
  </colour>
  <colour number="5">
    <name>Red</name>
    <hex>B30006</hex>
    <red>179</red>
    <green>0</green>
    <blue>6</blue>
  </colour>
</colours>
)";

// Each part record pairs a part id with one colour number and an offered count, both read as whole
// numbers.
const QByteArray kParts = R"(<?xml version="1.0" encoding="UTF-8"?>
<parts>
  <part id="3001"><color>5</color><offered>120</offered></part>
  <part id="3024"><color>86</color><offered>7</offered></part>
</parts>
)";

// One price row whose twelve value fields all differ, so a field read into the wrong member shows
// up as a mismatch. Price fields, and even the colour, stay text in PriceRow.
const QByteArray kPrices = R"(<?xml version="1.0" encoding="UTF-8"?>
<prices>
  <part id="3001">
    <color>5</color>
    <usedlots>10</usedlots><newlots>20</newlots><usedqty>100</usedqty><newqty>200</newqty>
    <usedmin>0.01</usedmin><newmin>0.02</newmin><usedavg>0.03</usedavg><newavg>0.04</newavg>
    <usedqtyavg>0.05</usedqtyavg><newqtyavg>0.06</newqtyavg><usedmax>0.07</usedmax>
    <newmax>0.08</newmax>
  </part>
</prices>
)";

// Writes the bytes under the scoped home folder and returns the full path. A failed write marks
// the test failed through EXPECT but still returns the path, so the caller carries on.
QString WriteFile(const ScopedHome &home, const QString &name, const QByteArray &bytes)
{
    const QString path = home.file(name);
    EXPECT_TRUE(WriteAll(path, bytes));
    return path;
}

} // namespace

TEST(BrickLinkReader, ReadsAllFourFilesOfAFolder)
{
    ScopedHome home;
    WriteFile(home, QStringLiteral("Bricklink_Catalogue.xml"), kCatalogue);
    WriteFile(home, QStringLiteral("Bricklink_Colours.xml"), kColours);
    WriteFile(home, QStringLiteral("Bricklink_Parts.xml"), kParts);
    WriteFile(home, QStringLiteral("Bricklink_Prices.xml"), kPrices);

    // The report gets one status per file. allRead is true here because all four files exist and
    // parse.
    BrickLinkReadReport report;
    const BrickLinkData data = ReadBrickLinkData(home.path(), &report);
    EXPECT_TRUE(report.allRead());

    ASSERT_EQ(data.catalogue.size(), 2u);
    const CatalogueRecord &brick = data.catalogue[0];
    EXPECT_EQ(brick.PartId, QStringLiteral("3001"));
    EXPECT_EQ(brick.Category, QStringLiteral("Brick"));
    EXPECT_EQ(brick.CatalogueNumber, 5);
    EXPECT_EQ(brick.Description, QStringLiteral("Brick 2 x 4"));
    EXPECT_EQ(brick.Width, 2);
    EXPECT_EQ(brick.Length, 4);
    EXPECT_DOUBLE_EQ(brick.Height, 1.0);
    EXPECT_EQ(data.catalogue[1].PartId, QStringLiteral("3024"));
    EXPECT_DOUBLE_EQ(data.catalogue[1].Height, 0.333); // "," as decimal separator

    ASSERT_EQ(data.colours.size(), 2u);
    EXPECT_EQ(data.colours[0].Number, 86); // file order, not sorted
    EXPECT_EQ(data.colours[0].Name, QStringLiteral("Light Bluish Gray"));
    EXPECT_EQ(data.colours[0].Hex, QStringLiteral("AFB5C7"));
    EXPECT_EQ(data.colours[0].Red, 175);
    EXPECT_EQ(data.colours[0].Green, 181);
    EXPECT_EQ(data.colours[0].Blue, 199);
    EXPECT_EQ(data.colours[1].Number, 5);

    ASSERT_EQ(data.parts.size(), 2u);
    EXPECT_EQ(data.parts[1].PartId, QStringLiteral("3024"));
    EXPECT_EQ(data.parts[1].ColourNumber, 86);
    EXPECT_EQ(data.parts[1].Offered, 7);

    // Price values are compared as the exact strings from the file, so "0.01" must come back as
    // written, not as a reformatted number.
    ASSERT_EQ(data.prices.size(), 1u);
    const PriceRow &p = data.prices[0];
    EXPECT_EQ(p.PartId, QStringLiteral("3001"));
    EXPECT_EQ(p.Color, QStringLiteral("5"));
    EXPECT_EQ(p.UsedLots, QStringLiteral("10"));
    EXPECT_EQ(p.NewLots, QStringLiteral("20"));
    EXPECT_EQ(p.UsedQty, QStringLiteral("100"));
    EXPECT_EQ(p.NewQty, QStringLiteral("200"));
    EXPECT_EQ(p.UsedMin, QStringLiteral("0.01"));
    EXPECT_EQ(p.NewMin, QStringLiteral("0.02"));
    EXPECT_EQ(p.UsedAvg, QStringLiteral("0.03"));
    EXPECT_EQ(p.NewAvg, QStringLiteral("0.04"));
    EXPECT_EQ(p.UsedQtyAvg, QStringLiteral("0.05"));
    EXPECT_EQ(p.NewQtyAvg, QStringLiteral("0.06"));
    EXPECT_EQ(p.UsedMax, QStringLiteral("0.07"));
    EXPECT_EQ(p.NewMax, QStringLiteral("0.08"));
}

TEST(BrickLinkReader, MissingFolderAndFilesGiveEmptyLists)
{
    ScopedHome home;
    BrickLinkReadReport report;
    // A folder that does not exist gives every file the Missing status and an empty data set, not
    // an error.
    BrickLinkData data = ReadBrickLinkData(home.file(QStringLiteral("no-such-folder")), &report);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(report.catalogue, BrickLinkFileStatus::Missing);
    EXPECT_EQ(report.colours, BrickLinkFileStatus::Missing);
    EXPECT_EQ(report.parts, BrickLinkFileStatus::Missing);
    EXPECT_EQ(report.prices, BrickLinkFileStatus::Missing);

    // An empty folder path behaves like a missing folder.
    data = ReadBrickLinkData(QString(), &report);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(report.catalogue, BrickLinkFileStatus::Missing);

    // One file present: only its list fills; the others stay empty.
    WriteFile(home, QStringLiteral("Bricklink_Colours.xml"), kColours);
    // With only the colours file present, that file alone reports Read, and the missing ones leave
    // their lists empty.
    data = ReadBrickLinkData(home.path(), &report);
    EXPECT_EQ(report.colours, BrickLinkFileStatus::Read);
    EXPECT_EQ(report.catalogue, BrickLinkFileStatus::Missing);
    EXPECT_EQ(data.colours.size(), 2u);
    EXPECT_TRUE(data.catalogue.empty());
    EXPECT_TRUE(data.parts.empty());
    EXPECT_TRUE(data.prices.empty());
}

TEST(BrickLinkReader, FileWithoutRootGivesEmptyList)
{
    ScopedHome home;
    // status starts as Read, so the NoRoot result below must have been written by the call.
    BrickLinkFileStatus status = BrickLinkFileStatus::Read;
    const QString empty = WriteFile(home, QStringLiteral("empty.xml"), QByteArray());
    // A zero-byte file has no root element and reports NoRoot, not Damaged.
    EXPECT_TRUE(ReadCatalogueFile(empty, &status).empty());
    EXPECT_EQ(status, BrickLinkFileStatus::NoRoot);

    const QString declarationOnly = WriteFile(home, QStringLiteral("decl.xml"),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- nothing here -->\n"));
    // A declaration and a comment without any element also count as NoRoot.
    EXPECT_TRUE(ReadColoursFile(declarationOnly, &status).empty());
    EXPECT_EQ(status, BrickLinkFileStatus::NoRoot);

    // A root without children is read, and is empty.
    const QString bare = WriteFile(home, QStringLiteral("bare.xml"), QByteArray("<parts/>"));
    // status is still NoRoot from the previous call, so Read here proves this call set it.
    EXPECT_TRUE(ReadPartsFile(bare, &status).empty());
    EXPECT_EQ(status, BrickLinkFileStatus::Read);
}

TEST(BrickLinkReader, DamagedXmlGivesEmptyListNotAPartialOne)
{
    BrickLinkFileStatus status = BrickLinkFileStatus::Read;
    // Well-formed up to the last record, then cut off.
    const QByteArray cut = kCatalogue.left(kCatalogue.indexOf("<part id=\"3024\">") + 20);
    EXPECT_TRUE(ParseCatalogueXml(cut, &status).empty());
    EXPECT_EQ(status, BrickLinkFileStatus::Damaged);

    // A record still open when the root's end tag arrives is a mismatch, so the whole file counts
    // as Damaged.
    EXPECT_TRUE(ParsePricesXml(QByteArray("<prices><part id=\"1\"></prices>"), &status).empty());
    EXPECT_EQ(status, BrickLinkFileStatus::Damaged);

    // Plain text has no root element at all.
    EXPECT_TRUE(ParseColoursXml(QByteArray("not xml at all"), &status).empty());
    // Text with no element at all maps to NoRoot, the same as an empty file, not Damaged.
    EXPECT_EQ(status, BrickLinkFileStatus::NoRoot);

    // Two roots.
    EXPECT_TRUE(ParsePartsXml(QByteArray("<a><p id=\"1\"/></a><b/>"), &status).empty());
    // A second top-level element makes the file Damaged, and the record already read inside the
    // first root is not kept.
    EXPECT_EQ(status, BrickLinkFileStatus::Damaged);

    // Text outside the root.
    EXPECT_TRUE(ParsePartsXml(QByteArray("junk<a><p id=\"1\"/></a>"), &status).empty());
    // Stray text before or after the root only has to produce some status other than Read,
    // together with an empty list.
    EXPECT_NE(status, BrickLinkFileStatus::Read);
    EXPECT_TRUE(ParsePartsXml(QByteArray("<a><p id=\"1\"/></a>junk"), &status).empty());
    EXPECT_NE(status, BrickLinkFileStatus::Read);

    // The length is given explicitly so the embedded zero bytes stay in the array; a plain C
    // string would stop at the first one.
    const QByteArray binary("\x00\x01\x02\xff\xfe<x>\x00</x>", 12);
    EXPECT_TRUE(ParsePartsXml(binary, &status).empty());
    EXPECT_NE(status, BrickLinkFileStatus::Read);

    // Through the folder reader: the damaged file is empty, the others are read.
    ScopedHome home;
    // Only catalogue and parts are written. The damaged catalogue leaves its list empty while
    // parts still gives its two records.
    WriteFile(home, QStringLiteral("Bricklink_Catalogue.xml"), cut);
    WriteFile(home, QStringLiteral("Bricklink_Parts.xml"), kParts);
    BrickLinkReadReport report;
    const BrickLinkData data = ReadBrickLinkData(home.path(), &report);
    EXPECT_EQ(report.catalogue, BrickLinkFileStatus::Damaged);
    EXPECT_EQ(report.parts, BrickLinkFileStatus::Read);
    EXPECT_TRUE(data.catalogue.empty());
    EXPECT_EQ(data.parts.size(), 2u);
}

TEST(BrickLinkReader, UnreadablePathsAreReportedNotFatal)
{
    ScopedHome home;
    // A folder where the file should be.
    QDir(home.path()).mkpath(QStringLiteral("Bricklink_Prices.xml"));
    BrickLinkReadReport report;
    const BrickLinkData data = ReadBrickLinkData(home.path(), &report);
    EXPECT_EQ(report.prices, BrickLinkFileStatus::Unreadable);
    EXPECT_TRUE(data.prices.empty());

    // A file without read permission (root can read it anyway).
    const QString locked = WriteFile(home, QStringLiteral("locked.xml"), kParts);
    // Only the owner's write permission is left. A process that can still read the file gets Read
    // and both records, so both outcomes are accepted.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // status starts as Missing, which neither accepted outcome uses, so the result must come from
    // the call.
    BrickLinkFileStatus status = BrickLinkFileStatus::Missing;
    const auto parts = ReadPartsFile(locked, &status);
    if (status == BrickLinkFileStatus::Unreadable)
        EXPECT_TRUE(parts.empty());
    else
        EXPECT_EQ(parts.size(), 2u);
}

TEST(BrickLinkReader, NumbersAreReadTolerantly)
{
    // Five records, each covering ways a number can fail to parse. A field that fails reads as 0,
    // and the file as a whole is still Read.
    const QByteArray xml = R"(<catalogue>
  <part id="odd">
    <category>Brick</category>
    <catalogue>five</catalogue>
    <description>odd values</description>
    <width> 2 </width>
    <length>4.5</length>
    <height>abc</height>
  </part>
  <part id="big">
    <catalogue>99999999999</catalogue>
    <width>0x10</width>
    <length>1,000</length>
    <height>1.2.3</height>
  </part>
  <part id="signs">
    <catalogue>-3</catalogue>
    <width>+7</width>
    <height> -0.5 </height>
  </part>
  <part id="specials">
    <height>inf</height>
    <width>1e2</width>
    <length>2e0</length>
  </part>
  <part id="exp">
    <height>1e-1</height>
  </part>
</catalogue>)";
    BrickLinkFileStatus status = BrickLinkFileStatus::Missing;
    const auto list = ParseCatalogueXml(xml, &status);
    EXPECT_EQ(status, BrickLinkFileStatus::Read);
    // Bad values do not drop records: all five parts remain.
    ASSERT_EQ(list.size(), 5u);

    EXPECT_EQ(list[0].CatalogueNumber, 0); // "five"
    EXPECT_EQ(list[0].Width, 2); // surrounding blanks are ignored
    EXPECT_EQ(list[0].Length, 0); // not a whole number
    EXPECT_DOUBLE_EQ(list[0].Height, 0.0); // "abc"

    EXPECT_EQ(list[1].CatalogueNumber, 0); // does not fit 32 bits
    EXPECT_EQ(list[1].Width, 0); // no hexadecimal
    EXPECT_EQ(list[1].Length, 0); // no group separators
    EXPECT_DOUBLE_EQ(list[1].Height, 0.0); // two separators

    // A leading minus or plus sign is accepted, and blanks around a decimal are trimmed just as
    // for whole numbers.
    EXPECT_EQ(list[2].CatalogueNumber, -3);
    EXPECT_EQ(list[2].Width, 7);
    EXPECT_DOUBLE_EQ(list[2].Height, -0.5);
    EXPECT_TRUE(list[2].Category.isEmpty()); // missing elements read empty
    EXPECT_EQ(list[2].Length, 0);

    EXPECT_DOUBLE_EQ(list[3].Height, 0.0); // no infinity
    // Exponent notation is refused for whole numbers, so 1e2 and 2e0 both read 0.
    EXPECT_EQ(list[3].Width, 0);
    EXPECT_EQ(list[3].Length, 0);

    // A decimal does accept an exponent: 1e-1 reads 0.1.
    EXPECT_DOUBLE_EQ(list[4].Height, 0.1);
}

TEST(BrickLinkReader, ColourNumbersAndChannelsAreTolerant)
{
    // The first colour has an unparsable number and out-of-range or non-numeric channels. The
    // second has a number padded with blanks and only a red channel.
    const QByteArray xml = R"(<colours>
  <colour number="x"><name>Bad key</name><red>300</red><green>-4</green><blue>b</blue></colour>
  <colour number=" 12 "><name>Trans-Clear</name><hex>EEEEEE</hex><red>238</red></colour>
</colours>)";
    const auto list = ParseColoursXml(xml);
    ASSERT_EQ(list.size(), 2u);
    // An unparsable colour number reads 0, and the record is still kept.
    EXPECT_EQ(list[0].Number, 0);
    EXPECT_EQ(list[0].Red, 255); // clamped to a byte
    // A negative channel and a non-numeric one both end up as 0.
    EXPECT_EQ(list[0].Green, 0);
    EXPECT_EQ(list[0].Blue, 0);
    EXPECT_TRUE(list[0].Hex.isEmpty());
    // The blanks around the number attribute are trimmed, giving 12, and the missing green channel
    // reads 0.
    EXPECT_EQ(list[1].Number, 12);
    EXPECT_EQ(list[1].Red, 238);
    EXPECT_EQ(list[1].Green, 0);
}

TEST(BrickLinkReader, RecordsAreRootChildrenInOrderWhateverTheirNames)
{
    // The root and record names differ from the usual ones, and comments, a processing instruction
    // and loose text sit between the records. Only element children of the root become records.
    const QByteArray xml = R"(<?xml version="1.0"?>
<!-- a comment before the root -->
<Whatever version="9.9">
  text between records is ignored
  <a key="first"><COLOR>1</COLOR><Offered>10</Offered></a>
  <!-- a comment between records -->
  <?pi also ignored?>
  <b other="second" more="ignored"><color>2</color><offered>20</offered><color>99</color></b>
  <c><color>3</color></c>
  <a id="fourth"><nested><color>77</color></nested><offered>x</offered></a>
</Whatever>)";
    const auto list = ParsePartsXml(xml);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].PartId, QStringLiteral("first"));
    EXPECT_EQ(list[0].ColourNumber, 1); // element names compare without case
    EXPECT_EQ(list[0].Offered, 10);
    EXPECT_EQ(list[1].PartId, QStringLiteral("second")); // first attribute, any name
    EXPECT_EQ(list[1].ColourNumber, 2); // the first element of a name
    EXPECT_EQ(list[1].Offered, 20);
    EXPECT_TRUE(list[2].PartId.isEmpty()); // no attribute: empty key
    EXPECT_EQ(list[2].ColourNumber, 3);
    EXPECT_EQ(list[3].PartId, QStringLiteral("fourth"));
    EXPECT_EQ(list[3].ColourNumber, 0); // only direct children count
    // Offered "x" reads 0, like any unparsable whole number.
    EXPECT_EQ(list[3].Offered, 0);
}

TEST(BrickLinkReader, TextsKeepUnicodeAndEntities)
{
    // The name mixes an entity, a UTF-8 multibyte character and a numeric character reference, and
    // the hex field is a CDATA section. All of them must come back as plain text.
    const QByteArray xml = "\xEF\xBB\xBF" // byte order mark
                           "<c><x n=\"42\"><name>Blau &amp; Gr\xC3\xBCn &#x263A;</name>"
                           "<hex><![CDATA[0A0B0C]]></hex></x></c>";
    const auto list = ParseColoursXml(xml);
    ASSERT_EQ(list.size(), 1u);
    // The number comes from the first attribute, named "n" here, just as part ids come from the
    // first attribute whatever its name.
    EXPECT_EQ(list[0].Number, 42);
    EXPECT_EQ(list[0].Name, QStringLiteral("Blau & Gr\u00FCn \u263A"));
    EXPECT_EQ(list[0].Hex, QStringLiteral("0A0B0C"));
}

TEST(BrickLinkReader, Utf16FilesAreRead)
{
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><p><i id=\"3001\"><color>5</color>"
        "<offered>3</offered></i></p>");
    // A UTF-16 byte order mark followed by the string's raw 16-bit code units, two bytes per
    // character, so the parser has to detect the encoding from the bytes alone.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const auto list = ParsePartsXml(bytes);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].PartId, QStringLiteral("3001"));
    EXPECT_EQ(list[0].Offered, 3);
}

TEST(BrickLinkReader, HostileInputDoesNotCrash)
{
    BrickLinkFileStatus status = BrickLinkFileStatus::Missing;
    // Deep nesting.
    QByteArray deep;
    // 200000 levels of nesting inside one record. The record must still be read with status Read,
    // so depth alone must not fail the parse.
    const int depth = 200000;
    // Each level adds 7 bytes: 3 for "<a>" and 4 for "</a>".
    deep.reserve(depth * 7 + 16);
    deep += "<r><p id=\"1\">";
    for (int i = 0; i < depth; ++i)
        deep += "<a>";
    for (int i = 0; i < depth; ++i)
        deep += "</a>";
    deep += "</p></r>";
    const auto nested = ParsePartsXml(deep, &status);
    EXPECT_EQ(status, BrickLinkFileStatus::Read);
    EXPECT_EQ(nested.size(), 1u);

    // Entity definitions are not expanded (no billion laughs).
    const QByteArray entities = R"(<?xml version="1.0"?>
<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<r><p id="&b;"><color>1</color></p></r>)";
    const auto expanded = ParsePartsXml(entities, &status);
    // Either outcome is accepted. If the file reads, the one id must not be the 100 characters
    // that ten references to a ten-character entity would expand to. If it does not read, there
    // must be no records.
    if (status == BrickLinkFileStatus::Read) {
        ASSERT_EQ(expanded.size(), 1u);
        EXPECT_LE(expanded[0].PartId.size(), 8);
    } else {
        EXPECT_TRUE(expanded.empty());
    }

    // Many records with many unknown children.
    QByteArray wide = "<r>";
    // 2000 records, each with 20 unknown empty elements before offered. The unknown ones are
    // skipped and offered is still found, so record 1999 reads 1999.
    for (int i = 0; i < 2000; ++i) {
        wide += "<p id=\"" + QByteArray::number(i) + "\">";
        for (int j = 0; j < 20; ++j)
            wide += "<junk" + QByteArray::number(j) + "/>";
        wide += "<offered>" + QByteArray::number(i) + "</offered></p>";
    }
    wide += "</r>";
    const auto many = ParsePartsXml(wide, &status);
    ASSERT_EQ(many.size(), 2000u);
    EXPECT_EQ(many[1999].Offered, 1999);
}

TEST(BrickLinkReader, FileNamesMatchWithoutRegardToCase)
{
    ScopedHome home;
    // File names that differ from the expected ones only in case are still found and read.
    WriteFile(home, QStringLiteral("BRICKLINK_catalogue.XML"), kCatalogue);
    WriteFile(home, QStringLiteral("bricklink_prices.xml"), kPrices);
    BrickLinkReadReport report;
    const BrickLinkData data = ReadBrickLinkData(home.path(), &report);
    EXPECT_EQ(report.catalogue, BrickLinkFileStatus::Read);
    EXPECT_EQ(report.prices, BrickLinkFileStatus::Read);
    EXPECT_EQ(data.catalogue.size(), 2u);
    EXPECT_EQ(data.prices.size(), 1u);

    // The exact name wins over another spelling.
    WriteFile(
        home, QStringLiteral("Bricklink_Catalogue.xml"), QByteArray("<c><p id=\"exact\"/></c>"));
    const BrickLinkData again = ReadBrickLinkData(home.path());
    ASSERT_EQ(again.catalogue.size(), 1u);
    EXPECT_EQ(again.catalogue[0].PartId, QStringLiteral("exact"));
    EXPECT_EQ(BrickLinkDataFilePath(home.path(), QStringLiteral("Bricklink_Catalogue.xml")),
        home.file(QStringLiteral("Bricklink_Catalogue.xml")));
}

TEST(BrickLinkReader, ValueRules)
{
    // Whole numbers accept surrounding blanks and a sign and must fit a signed 32-bit int:
    // 2147483647 is accepted and one more fails.
    EXPECT_EQ(ParseBrickLinkWholeNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(ParseBrickLinkWholeNumber(QStringLiteral(" -7 ")), -7);
    EXPECT_EQ(ParseBrickLinkWholeNumber(QStringLiteral("2147483647")), 2147483647);
    // A failed parse gives an empty optional, which EXPECT_FALSE checks. Empty text, a decimal
    // point, inner blanks and a lone sign each fail the same way.
    EXPECT_FALSE(ParseBrickLinkWholeNumber(QStringLiteral("2147483648")));
    EXPECT_FALSE(ParseBrickLinkWholeNumber(QStringLiteral("")));
    EXPECT_FALSE(ParseBrickLinkWholeNumber(QStringLiteral("1.0")));
    EXPECT_FALSE(ParseBrickLinkWholeNumber(QStringLiteral("1 2")));
    EXPECT_FALSE(ParseBrickLinkWholeNumber(QStringLiteral("-")));
    EXPECT_FALSE(ParseBrickLinkWholeNumber(QStringLiteral("\u0661"))); // Arabic-Indic one

    // Decimals take either a point or a comma as separator and may leave out the leading digit.
    // These are expected to succeed, so the optional is dereferenced directly.
    EXPECT_DOUBLE_EQ(*ParseBrickLinkDecimal(QStringLiteral("0.0712")), 0.0712);
    EXPECT_DOUBLE_EQ(*ParseBrickLinkDecimal(QStringLiteral("0,0712")), 0.0712);
    EXPECT_DOUBLE_EQ(*ParseBrickLinkDecimal(QStringLiteral("3")), 3.0);
    EXPECT_DOUBLE_EQ(*ParseBrickLinkDecimal(QStringLiteral(".5")), 0.5);
    EXPECT_FALSE(ParseBrickLinkDecimal(QStringLiteral("")));
    EXPECT_FALSE(ParseBrickLinkDecimal(QStringLiteral("N/A")));
    // "nan" and the overflowing 1e999 are refused, as are a group separator combined with a point
    // and a currency sign.
    EXPECT_FALSE(ParseBrickLinkDecimal(QStringLiteral("nan")));
    EXPECT_FALSE(ParseBrickLinkDecimal(QStringLiteral("1e999")));
    EXPECT_FALSE(ParseBrickLinkDecimal(QStringLiteral("1,234.5")));
    EXPECT_FALSE(ParseBrickLinkDecimal(QStringLiteral("$0.10")));
}
