/*
 * Builds a fixed built-in colour table as XML bytes and writes it to a file. Colours and Stones
 * hold the data. buildText writes the header and every colour, then for each stone one entry per
 * colour, with its cost from the parallel costs array, amount "0" and file "No file".
 * EmergencyTableBytes formats the text once and caches it, and WriteEmergencyTable writes those
 * bytes atomically.
 */
#include "library/emergencytable.h"

#include "core/atomicfile.h"
#include "library/datasetwriter.h"
#include "library/xmltextbuilder.h"

#include <array>

namespace tegulor {

namespace {

struct EmergencyColour {
    int number;
    const char *name;
    int red, green, blue;
};

constexpr int ColourCount = 16;

// The order here fixes the index that every stone's costs array follows.
constexpr std::array<EmergencyColour, ColourCount> Colours = {{
    {1, "White", 255, 255, 255},
    {9, "Light Gray", 156, 156, 156},
    {85, "Dark Bluish\nGray", 89, 93, 96},
    {11, "Black", 33, 33, 33},
    {5, "Red", 179, 0, 6},
    {8, "Brown", 83, 33, 21},
    {2, "Tan", 222, 198, 156},
    {4, "Orange", 255, 126, 20},
    {3, "Yellow", 247, 209, 23},
    {34, "Lime", 166, 202, 85},
    {6, "Green", 0, 100, 46},
    {7, "Blue", 0, 87, 166},
    {42, "Medium Blue", 97, 175, 255},
    {89, "Dark Purple", 95, 38, 131},
    {71, "Magenta", 181, 41, 82},
    {104, "Bright Pink", 255, 187, 255},
}};

struct EmergencyStone {
    const char *id;
    int width, height;
    // costs[c] belongs to Colours[c], so reordering Colours means reordering every costs array as
    // well.
    std::array<int, ColourCount> costs; // in the colour order above
};

constexpr std::array<EmergencyStone, 5> Stones = {{
    {"3001", 2, 4, {9, 17, 13, 11, 8, 14, 12, 9, 8, 12, 9, 8, 10, 25, 46, 13}},
    {"3002", 2, 3, {6, 11, 7, 6, 5, 19, 8, 5, 4, 5, 5, 4, 8, 20, 19, 7}},
    {"3003", 2, 2, {5, 9, 6, 5, 5, 9, 6, 4, 4, 4, 5, 4, 7, 18, 14, 10}},
    {"3004", 1, 2, {4, 9, 6, 4, 5, 8, 7, 6, 4, 3, 3, 4, 5, 10, 7, 6}},
    {"3005", 1, 1, {4, 7, 4, 6, 4, 15, 6, 3, 3, 3, 3, 3, 5, 10, 6, 7}},
}};

QString buildText()
{
    XmlTextBuilder xml;
    xml.open("dataset");
    // The folder is empty and no combo element is written; catalogue is given so the header
    // carries one.
    AppendDatasetHeader(xml, {QStringLiteral("100"), QStringLiteral("Lego"), QString(),
                              QStringLiteral("True"), QStringLiteral("1.7.12.1"), std::nullopt});
    xml.open("set", {{"number", QString::number(ColourCount)}});
    for (const EmergencyColour &c : Colours)
        AppendSetColour(xml, c.number, QString::fromUtf8(c.name), c.red, c.green, c.blue);
    xml.close();
    xml.open("bricks");
    const QString zero = QStringLiteral("0");
    const QString noFile = QStringLiteral("No file");
    for (const EmergencyStone &s : Stones) {
        xml.open("stone", {{"ID", QString::fromUtf8(s.id)}});
        // Every stone is offered in all 16 colours.
        for (int c = 0; c < ColourCount; ++c)
            AppendStoneEntry(xml, Colours[c].number, QString::fromUtf8(Colours[c].name), s.width,
                             s.height, QString::number(s.costs[c]), zero, noFile);
        xml.close();
    }
    xml.close(); // bricks
    xml.close(); // dataset
    return xml.text();
}

} // namespace

QByteArray EmergencyTableBytes()
{
    // The text is fixed and well-formed, so formatting cannot fail.
    static const QByteArray bytes = FormatXmlText(buildText()).value_or(QByteArray());
    return bytes;
}

bool WriteEmergencyTable(const QString &path)
{
    const QByteArray bytes = EmergencyTableBytes();
    // Empty bytes are refused before the file is touched, so an existing file is never replaced
    // with nothing.
    return !bytes.isEmpty() && WriteFileAtomically(path, bytes);
}

} // namespace tegulor
