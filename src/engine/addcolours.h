#pragma once
// "Add colours on the fly": a new colour table built from the picture itself,
// run by "Create mosaic" instead of a mosaic when CBAddCols is checked.
//
// With N = Round(NewCols) + ColourCount, the quantiser computes a palette of
// N colours representing the prepared picture (RepresentativeColours). Then:
//  - CBOnlyCustom: the table holds only new colours, made from the first
//    Round(NewCols) palette colours. With a paint standard each is replaced
//    by the nearest standard colour (|dR| + |dG| + |dB|, the lowest index
//    wins ties) named "<code> - <name>", a standard colour never taken
//    twice; without one each becomes "RGB r-g-b". Numbers 1, 2, ...
//  - otherwise: the existing colours stay as they are (number, name, cost)
//    and the palette colours farthest from them (the last Round(NewCols) after
//    ShellSortPairs over their nearest-colour distances) are snapped to the
//    standard, skipping a standard colour already added, and numbered from
//    ColourCount upwards, passing over numbers the table already uses so
//    that no entry can belong to two colours. Without a standard nothing can
//    be snapped and no table is made.
// Every active shape is offered in every new colour at the smallest positive
// cost it has among the existing colours (10000000 when it has none); every
// entry is written with amount 0 and file "No file". The table: unity of the
// current table, library "Lego", empty folder, bricklink "false", catalogue
// "1.8.8.9", combo "false".
//
// The name is the user's: it becomes the file name name + ".xml" in the
// colour tables folder and must not lead anywhere else, so names that are
// empty, "." or "..", or hold a path separator or a control character are
// refused before anything is computed.
//
// Usage (the create-mosaic run's new-table branch), after asking the name:
//     QImage picture = PreparePicture(state.source, state.options, W, H, progress, beads);
//     ApplyColourMode(picture, options.ColourBox, options.DithMix, library, tempFolder, progress);
//     AddColoursResult r = AddColoursOnTheFly({picture, library, options,
//                                              folders.ColourTablesFolder, name, standardPalette});
//     if (!r.ok) stop;  // E027 is already logged for a failed write
//     ... uncheck CBAddCols and CBOnlyCustom, then
//     if (dialogs.askYesNo(ConfirmNewTableText(texts, folders.ColourTablesFolder, name)))
//         load r.tablePath as the current table
#include "library/bricklibrary.h"
#include "library/palettefile.h"

#include <QImage>
#include <QRgb>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tegulor {

struct InterfaceTexts;
struct Options;

// StandardColour and StandardPalette: library/palettefile.h (the ".dat" reader).

struct AddColoursInput {
    // The picture after filter, crop, resampling and ApplyColourMode.
    const QImage &prepared;
    const BrickLibrary &library;
    const Options &options; // NewCols, CBOnlyCustom
    QString colourTablesFolder;
    QString name;
    // The chosen paint standard's colours (PaletteBox >= 1). An empty
    // function, no value (no standard chosen, or its file is missing) and an
    // empty palette all mean "no standard".
    std::function<std::optional<StandardPalette>()> standardPalette;
};

enum class AddColoursStatus {
    Written,     // the table was written to tablePath
    NameRefused, // the name could lead outside the colour tables folder
    NoPalette,   // no picture, or the quantiser gave no colours
    NoStandard,  // new colours must be snapped but there is no standard
    WriteFailed, // "Error E027" was logged; no file was written
};

struct AddColoursResult {
    bool ok = false; // status == Written
    AddColoursStatus status = AddColoursStatus::NoPalette;
    QString tablePath;  // where the table was (or would have been) written
    BrickLibrary table; // what was written, as the reader would load it
};

// Builds the new table and writes it. Only a failed write logs ("Error
// E027"); the other refusals are silent and told by `status`.
AddColoursResult AddColoursOnTheFly(const AddColoursInput &input);

// The new table from a palette, without any file work: no value when
// colours must be snapped (onlyCustom off) and `standard` is absent or empty.
std::optional<BrickLibrary> BuildAddColoursTable(const BrickLibrary &library, const std::vector<QRgb> &palette,
                                                 int newCols, bool onlyCustom,
                                                 const std::optional<StandardPalette> &standard);

// The file text of a table built by BuildAddColoursTable.
QString AddColoursTableText(const BrickLibrary &table);

// Whether the user's name stays a plain file name in the colour tables folder.
bool IsSafeTableName(const QString &name);

// folder + "/" + name + ".xml".
QString NewTablePath(const QString &colourTablesFolder, const QString &name);

// The question asked after writing: 498 ":" CR CR "path". CR CR 499 "?".
QString ConfirmNewTableText(const InterfaceTexts &texts, const QString &colourTablesFolder,
                            const QString &name);

} // namespace tegulor
