/*
 * Builds the text of four small BrickLink XML files and writes them into a folder for tests. The
 * catalogue and colours texts are fixed literals. The parts text is generated from a table of part
 * and colour pairs, and the prices text from FixturePriceRows, whose rows follow the parts records
 * one for one. WriteFixtureFolder creates the folder and writes catalogue, colours, parts and
 * prices in that order.
 */
#include "bricklinkfixture.h"

#include "support/testhome.h"

#include <QDir>

namespace tegulor::test {

QByteArray FixtureCatalogueXml()
{
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n<catalogue>\n"
                             "<item ID=\"3001\"><category>Brick</category><width>2</width><length>4</length></item>\n"
                             "<item ID=\"3003\"><category>Brick</category><width>2</width><length>2</length></item>\n"
                             "<item ID=\"3024\"><category>Plate</category><width>1</width><length>1</length></item>\n"
                             "<item ID=\"9990\"><category>Brick</category><width>0</width><length>2</length></item>\n"
                             "</catalogue>\n");
}

QByteArray FixtureColoursXml()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\"?>\n<colours>\n"
        "<color ID=\"1\"><name>White</name><hex>FFFFFF</hex><red>255</red><green>255</green><blue>255</blue></color>\n"
        "<color ID=\"5\"><name>Red</name><hex>FF0000</hex><red>255</red><green>0</green><blue>0</blue></color>\n"
        "<color ID=\"11\"><name>Black</name><hex>212121</hex><red>33</red><green>33</green><blue>33</blue></color>\n"
        "<color ID=\"23\"><name>Pink</name><hex>FFC0CB</hex><red>255</red><green>192</green><blue>203</blue></color>\n"
        "</colours>\n");
}

QByteArray FixturePartsXml()
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<parts>\n";
    // Each pair is a part ID and a colour number, in the same order as FixturePriceRows. 4242 is
    // in no catalogue item and 77 is in no colour, so these two pairs name an unknown part and an
    // unknown colour. Every record is written with offered 7.
    const char *records[][2] = {{"3001", "1"}, {"3001", "11"}, {"3003", "1"}, {"3003", "11"}, {"3001", "23"},
                                {"9990", "1"}, {"3024", "5"},  {"4242", "1"}, {"3003", "77"}};
    for (const auto &r : records)
        xml += QByteArray("<item ID=\"") + r[0] + "\"><color>" + r[1] + "</color><offered>7</offered></item>\n";
    return xml + "</parts>\n";
}

std::vector<FixturePrice> FixturePriceRows()
{
    // Sets only part, colour, used average and new maximum; used and new quantity keep the
    // struct's defaults of 100 and 50.
    auto row = [](const char *part, const char *colour, const char *avg, const char *max) {
        FixturePrice p;
        p.part = QString::fromLatin1(part);
        p.colour = QString::fromLatin1(colour);
        p.usedAvg = QString::fromLatin1(avg);
        p.newMax = QString::fromLatin1(max);
        return p;
    };
    // The 3001/23 row has empty quantities, used average and new maximum, so its record carries
    // empty elements for all four. The fixed fields, such as usedmin, stay filled.
    FixturePrice none = row("3001", "23", "", "");
    none.usedQty.clear();
    none.newQty.clear();
    return {row("3001", "1", "0.1305", "1.1682"), row("3001", "11", "0.1286", "1.0039"),
            row("3003", "1", "0.0745", "0.3889"), row("3003", "11", "0.0762", "0.3141"),
            none,
            row("9990", "1", "0.5", "0.9"),       row("3024", "5", "0", "0"),
            row("4242", "1", "9.99", "9.99"),     row("3003", "77", "9.99", "9.99")};
}

QByteArray FixturePricesXml(const std::vector<FixturePrice> &rows)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<prices>\n");
    // Every row shares the fixed fields, such as 3 used and 4 new lots and minimums of 0.01 and
    // 0.02. Only the six fields of FixturePrice vary, filled into %1 to %6 as part, colour,
    // usedqty, newqty, usedavg and newmax.
    for (const FixturePrice &p : rows)
        xml += QStringLiteral("<item ID=\"%1\"><color>%2</color><usedlots>3</usedlots><newlots>4</newlots>"
                              "<usedqty>%3</usedqty><newqty>%4</newqty><usedmin>0.01</usedmin><newmin>0.02</newmin>"
                              "<usedavg>%5</usedavg><newavg>0.2</newavg><usedqtyavg>0.1</usedqtyavg>"
                              "<newqtyavg>0.2</newqtyavg><usedmax>0.9</usedmax><newmax>%6</newmax></item>\n")
                   .arg(p.part, p.colour, p.usedQty, p.newQty, p.usedAvg, p.newMax);
    return (xml + QStringLiteral("</prices>\n")).toUtf8();
}

bool WriteFixtureFolder(const QString &folder)
{
    QDir().mkpath(folder);
    // The && chain stops at the first write that returns false, so later files are left unwritten
    // and the result is false; the result of mkpath itself is not checked.
    return WriteAll(folder + QStringLiteral("/Bricklink_Catalogue.xml"), FixtureCatalogueXml())
        && WriteAll(folder + QStringLiteral("/Bricklink_Colours.xml"), FixtureColoursXml())
        && WriteAll(folder + QStringLiteral("/Bricklink_Parts.xml"), FixturePartsXml())
        && WriteAll(folder + QStringLiteral("/Bricklink_Prices.xml"), FixturePricesXml(FixturePriceRows()));
}

} // namespace tegulor::test
