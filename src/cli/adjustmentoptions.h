#pragma once
// The colour adjustment, photo filter and chroma key options of the commands
// that prepare a picture (mosaic, match): read from the command line into
// plain values, checked, applied to the options record like the "Prepare"
// and "Transparency" panels set it, and checked again against the picture
// once it is loaded (the key point and area must lie inside it).
#include "core/options.h"

#include <QCommandLineParser>
#include <QPoint>
#include <QRect>

namespace tegulor {
struct SourcePicture;
}

namespace tegulor::cli {

struct AdjustmentSettings {
    int red = 0;                  // -10..10
    int green = 0;
    int blue = 0;
    int contrast = 0;             // -20..20
    int saturation = 0;           // -20..20
    bool filter = false;          // set by --filter-colour
    unsigned filterColour = 0xFFFFFFu;
    int filterStrength = 50;      // 0..100
    int filterEffect = 17;        // XFader
    bool key = false;             // set by --key
    QPoint keyPoint;
    QRect keyArea;                // set by --key-area (empty: none)
    int tolerance = 5;            // 0..10
    int feather = 1;              // 0..5
    QString preparedOut;          // PNG of the prepared picture, empty: none
};

void AddAdjustmentOptions(QCommandLineParser &parser);

// --list-effects: prints the effects, one "index name" per line, and returns
// true (the command then ends successfully).
bool HandleListEffects(const QCommandLineParser &parser);

// Reads and checks the values; false with one line naming the flag and its
// range in *error.
bool ReadAdjustmentOptions(const QCommandLineParser &parser, AdjustmentSettings &settings, QString *error);

// Sets the options record (and the key point) from the values.
void ApplyAdjustmentOptions(const AdjustmentSettings &settings, Options &options, SourcePicture &source);

// After the picture is loaded: checks the key point, brings the picture's
// colour states up to date and writes --prepared-out. False with the reason
// in *error (nothing written then).
bool FinishAdjustmentOptions(const AdjustmentSettings &settings, const Options &options,
                             SourcePicture &source, QString *error);

} // namespace tegulor::cli
