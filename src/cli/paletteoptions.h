#pragma once
// Palettes, bead colour sets and pegboards on the command line: the flags
// `tegulor-cli mosaic` takes for them, and the palette look-up shared with
// `tegulor-cli palette`.
//   --palette NAME|FILE.dat   the table is replaced by the palette
//   --bead-set LIST           ... by the bead set of the listed brands
//   --pegboard NAME|FILE      pegboard mode with that board (bead tables)
//   --peg-code C              the board's code when its name has none
//   --peg-size N              peg size correction, -10..10 pixels
//   --3d                      the peg layer over the beads
#include "library/palettefile.h"

#include <QString>
#include <optional>

class QCommandLineParser;

namespace tegulor {
struct AppState;
struct MosaicResult;
struct PdfPaper;
} // namespace tegulor

namespace tegulor::cli {

class HeadlessSession;

// A palette of the standards folder by name, or a ".dat" file by path; its
// display name goes to *name. No value and *error when it cannot be read.
std::optional<StandardPalette> LoadPaletteArgument(const QString &standardsFolder, const QString &nameOrFile,
                                                   QString *name, QString *error);
// A bead set from a comma-separated brand list ("hama,nabbi"); *name is the
// brands joined with "+" in brand order.
std::optional<StandardPalette> LoadBeadSetArgument(const QString &standardsFolder, const QString &list,
                                                   QString *name, QString *error);

struct PaletteFlags {
    QString palette;
    QString beadSet;
    QString pegboard;
    QString pegCode;
    int pegSize = 0;
    bool peg3d = false;
};

void AddPaletteFlags(QCommandLineParser &parser);
bool ReadPaletteFlags(const QCommandLineParser &parser, PaletteFlags &flags, QString *error);
// After the table is loaded and the options applied: replaces the table by
// the palette or bead set and sets up pegboard mode. False with *error.
bool ApplyPaletteFlags(const PaletteFlags &flags, HeadlessSession &session, QString *error);

// --pdf for a mosaic laid on a pegboard (called by the PDF flags): the
// pegboard blueprint at `path` on `paper`. An error text, empty when written.
QString WritePegboardPdf(const AppState &state, MosaicResult &result, const QString &path, const PdfPaper &paper);

} // namespace tegulor::cli
