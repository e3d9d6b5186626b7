#pragma once
// The picture, matching and layout options shared by the commands that make
// a mosaic: read from the command line into plain values, checked, and then
// applied to the options record the way the window's controls set it.
#include "core/options.h"

#include <QCommandLineParser>

namespace tegulor::cli {

struct MosaicSettings {
    QString tableFile;      // empty: the built-in emergency table
    int studs = 48;         // the size panel's default
    int vertical = 0;       // 0: from the picture's proportion
    int resizeBox = 0;
    int colourBox = 0;
    int ditherMix = 100;
    bool hue = false;
    int cartoon = 0;        // 0: off
    bool rotate = false;
    bool noCrop = false;
    bool wall = false;
    int limit = 0;          // 0: off
    int iterate = 0;        // 0: off, else IterQuality 1..10
    int threshold = 0;      // UsedLimit
    int multiplier = 20;    // pixels per stud
    bool flat = false;      // no 3-D studs
    QString currency;       // empty: EUR
    // Ministeck layout: its options, the prices of sets and strips, and the
    // seed that makes the random layout repeatable (none: the clock).
    bool mini1x1 = false;
    bool miniOpt = true;
    bool lShapes = true;
    QString setPrice = QStringLiteral("0.15");
    QString stripPrice = QStringLiteral("0.15");
    std::optional<std::uint64_t> seed;
    // Photo mosaic (picture tables): studs matched to pictures, and the
    // result drawn with the pictures.
    bool photoMosaic = false;
    bool usePictures = false;
};

// Adds the options to a parser (the table, size, matching and layout ones).
void AddMosaicOptions(QCommandLineParser &parser);

// Reads and checks them; false with the reason in *error.
bool ReadMosaicOptions(const QCommandLineParser &parser, MosaicSettings &settings, QString *error);

// Sets the options record from them (sizes are applied by the session).
void ApplyMosaicOptions(const MosaicSettings &settings, Options &options);

} // namespace tegulor::cli
