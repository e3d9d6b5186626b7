#pragma once
// A small BrickLink data folder written as files, for the tests of the data
// entry, the matrix, the tables and the commands.
//
// Catalogue: 3001 Brick 2x4, 3003 Brick 2x2, 3024 Plate 1x1, 9990 Brick 0x2
// (a part without a width). Colours: 1 White, 5 Red (hex FF0000), 11 Black,
// 23 Pink. Part-colour records (and price rows in the same order unless a
// test moves them): 3001/1, 3001/11, 3003/1, 3003/11, 3001/23 (no prices),
// 9990/1, 3024/5 (price 0), plus 4242/1 (unknown part) and 3003/77 (unknown
// colour).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tegulor::test {

struct FixturePrice {
    QString part;
    QString colour;
    QString usedQty = QStringLiteral("100");
    QString usedAvg;
    QString newQty = QStringLiteral("50");
    QString newMax;
};

QByteArray FixtureCatalogueXml();
QByteArray FixtureColoursXml();
QByteArray FixturePartsXml();
QByteArray FixturePricesXml(const std::vector<FixturePrice> &rows);
// The price rows in the order of the parts file.
std::vector<FixturePrice> FixturePriceRows();

// Writes the four files into `folder` (created); returns success.
bool WriteFixtureFolder(const QString &folder);

} // namespace tegulor::test
