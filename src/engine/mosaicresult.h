#pragma once
// MosaicResult: everything one finished create-mosaic run produced, as a
// value. The window, tegulor-cli and every writer (result images, the JSON
// report, blueprints, spreadsheets, wanted lists) read from it; none of them
// reaches back into the program state to find a product of the run.
//
// Contract:
// - Filled by CreateMosaic (app/mosaicrun.h) when a run finishes; `valid` is
//   false for a run that did not finish (cancelled, declined, no layout).
// - The grid is in drawing units: a DUPLO result stands expanded, a wall
//   result has RowHeightFactor 1.2.
// - Placement[x][y] follows MosaicState::BrickPlacement; Parts is the one
//   parts list, and CostUnits/CostLabel are taken from it, so every reader
//   shows the same counts and cost.
// - Colours and Shapes are the table as it stood after the run (shapes back
//   in their own orientation), so writers need no BrickLibrary.
// - Pictures are implicitly shared QImages: copying a result copies no
//   pixels. They stay in memory; nothing here is a path to a work file. The
//   stud layers are kept as the layer that makes them (MosaicPictures::
//   studs(), builderStuds()).
// - Warnings are the messages of the run, one per entry, in order.
#include "bricklink/combonames.h"
#include "core/grid.h"
#include "engine/mosaicstate.h"
#include "engine/parts/ministeckcount.h"
#include "engine/parts/partslist.h"
#include "engine/render/rendersettings.h"
#include "engine/render/studdrawing.h"
#include "library/bricklibrary.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tegulor {

// The pictures of one run (null when the run did not make them).
struct MosaicPictures {
    QImage Stud;         // W x H, one pixel per stud: the matched picture
    QImage Rendered;     // the drawn mosaic, StudPixels per stud (the result image)
    QImage Studs;        // the stud layer of the 3-D drawing ("studs~"), when made
    QImage BuilderStuds; // the stud layer at the builder window's size ("bstuds~"), when made
    QImage WallBuilder;  // the white wall picture of the builder ("sstuds~"), walls only
    // The stud pass of the run (no layer for a flat drawing). A run leaves
    // Studs and BuilderStuds null so that no full-size work picture stands
    // beside the result image; studs() and builderStuds() make them from the
    // layer when a reader needs them.
    StudPassPictures StudPass;

    QImage studs() const { return Studs.isNull() ? StudPass.studs() : Studs; }
    QImage builderStuds() const { return BuilderStuds.isNull() ? StudPass.builder() : BuilderStuds; }
};

// A photo mosaic's pictures: the picture drawn on every brick of the
// picture layout, in the order the bricks were visited (column by column).
struct BrickPictureCell {
    int X = 0;
    int Y = 0;
    QString File;        // the picture file; empty when it was missing
    bool Turned = false; // turned a quarter to fit the brick
};

struct PhotoMosaicReport {
    bool Matched = false;         // the studs were matched to pictures
    bool Drawn = false;           // the result image shows the pictures
    int MemoHits = 0;             // studs whose block layout had been met before
    int MissingPictures = 0;      // bricks left in their colour
    qint64 MatchMilliseconds = 0; // time of the photo matching
    qint64 DrawMilliseconds = 0;  // time of the drawing with the pictures
    std::vector<BrickPictureCell> Bricks;
};

struct MosaicResult {
    bool valid = false;

    // The source.
    QString PicturePath;
    QSize PictureSize;           // pixels of the loaded picture
    std::optional<QRect> Crop;   // picture pixels used; none when not cropped

    // The table.
    QString TableFile;
    QString KindLabel;           // "Lego", "Plates", "Duplo", "Beads", ...
    LibraryKind Kind = LibraryKind::Unknown;
    int Unity = 1;
    int ColourCount = 0;
    int ShapeCount = 0;
    std::vector<LibraryColour> Colours;
    std::vector<BrickShape> Shapes;
    // A table of round-plate combinations (HasCombos): the two plates of
    // every colour, one per table colour; empty when a colour's picture name
    // did not split (the run then warns, and the plate outputs refuse).
    bool HasCombos = false;
    std::vector<ComboSplit> Combos;

    // The grid and what was laid on it.
    int GridWidth = 0;
    int GridHeight = 0;
    float RowHeightFactor = 1.0f;
    int StudPixels = 20;
    bool Wall = false;
    Grid<int> Matched;                 // table colour index per stud
    Grid<PlacementCell> Placement;
    std::vector<int> ColoursUsed;      // per colour, 1 when used
    int UsedColourCount = 0;

    // Parts and cost.
    PartsList Parts;
    MinisteckTally Ministeck;          // sets and strips per colour (Ministeck tables)
    QString CurrencyCode;
    QString CostLabel;                 // the estimated cost line

    MosaicPictures Pictures;
    PhotoMosaicReport Photo;           // photo mosaics only
    RenderSettings Drawing;            // how the run drew its bricks (colours, shades, kind)
    QStringList Warnings;
    QStringList WrittenFiles;          // files the run wrote (result images)

    // A pegboard run: the white-padded pegboard picture the placement was
    // laid on (one cell per pixel), its code ("1", "5", "2") and its name
    // (file name without folder and extension). Null and empty otherwise.
    // Blueprints draw this copy, never the current selection.
    QImage PegboardPicture;
    QString PegboardCode;
    QString PegboardName;
    bool isPegboard() const { return !PegboardPicture.isNull(); }
};

} // namespace tegulor
