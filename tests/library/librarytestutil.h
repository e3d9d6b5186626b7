#pragma once
// Helpers of the colour table tests: numbered language texts ("T353"), small
// table files written as text, catalogues built in the test, and a loader
// that records what a load shows.
#include "bricklink/bricklinkdata.h"
#include "core/interfacetexts.h"
#include "core/options.h"
#include "core/recordingdialogs.h"
#include "library/bricklibrary.h"
#include "library/datasetreader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tegulor::test {

// Every InterfaceText n reads "T<n>".
InterfaceTexts NumberedTexts();

struct TColour {
    int number;
    QString name;
    int red, green, blue;
};

struct TEntry {
    int number;
    int width, height;
    int cost = 10;
    int amount = 0;
    QString file = QStringLiteral("No file");
};

struct TStone {
    QString id;
    std::vector<TEntry> entries;
};

struct TTable {
    QString unity = QStringLiteral("100");
    QString library = QStringLiteral("Lego");
    QString folder;
    QString bricklink = QStringLiteral("False");
    QString catalogue = QStringLiteral("1.6.11.24");
    QString combo = QStringLiteral("False");
    std::vector<TColour> colours;
    std::vector<TStone> stones;
    QString extra; // raw XML placed after `bricks`
};

// The table as a file's text (values escaped, entries named after the
// colours of the same number).
QByteArray TableXml(const TTable &table);

// A table of the given colours with one stone per size pair, each offered in
// every colour. Shape IDs are "S0", "S1", ...
TTable SimpleTable(const std::vector<TColour> &colours, const std::vector<std::pair<int, int>> &sizes);

// A catalogue with one record per (part ID, category).
BrickLinkData Catalogue(const std::vector<std::pair<QString, QString>> &records);

// Loads tables with numbered texts, recording dialogs and its own options.
struct Loader {
    InterfaceTexts texts = NumberedTexts();
    RecordingDialogs dialogs;
    Options options;
    BrickLinkData catalogue;
    BrickLibrary library;

    TableReadContext context();
    TableLoadResult load(const QByteArray &xml);
    TableLoadResult loadFile(const QString &path);
};

// Runs xmllint --noout on a file; returns its exit code (-1 when it could not run).
int XmlLint(const QString &path, QString *output = nullptr);

} // namespace tegulor::test
