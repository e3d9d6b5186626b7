#pragma once
// Colour tables made from BrickLink data: the library built from the parts
// and colours picked in the data window's matrix, the marks of "Copy from
// current", and the BrickLink table writer.
#include "bricklink/bricklinkmatrix.h"
#include "library/bricklibrary.h"
#include "library/datasetwriter.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tegulor {

// The picks of the data window: one flag per matrix column (part) and row
// (colour).
struct BrickLinkPicks {
    std::vector<bool> parts;
    std::vector<bool> colours;

    static BrickLinkPicks none(const BrickLinkMatrix &matrix);
    bool part(int column) const { return column >= 0 && column < static_cast<int>(parts.size()) && parts[column]; }
    bool colour(int row) const { return row >= 0 && row < static_cast<int>(colours.size()) && colours[row]; }
    int partCount() const;
    int colourCount() const;
};

// Picks by part ID and colour number (the first column / row of each); the
// IDs and numbers not in the data are returned in *unknown when given.
BrickLinkPicks PicksFor(const BrickLinkMatrix &matrix, const QStringList &partIds,
                        const std::vector<int> &colourNumbers, QStringList *unknown = nullptr);

// "Copy from current": every part whose ID is the Id of a shape of `library`
// and every colour whose name is the Name of one of its colours.
BrickLinkPicks PicksFromLibrary(const BrickLinkMatrix &matrix, const BrickLibrary &library);

// The number of cells in a picked part and a picked colour whose quantity is
// a whole number (the count the data window shows).
int PickedCellCount(const BrickLinkMatrix &matrix, const BrickLinkPicks &picks);

// Whether the cell can make an offered entry: its quantity is a whole
// number, its price a decimal number above 0, and its part is catalogued with
// both sides in 1..64. `price` receives the price when given.
bool CellMakesEntry(const BrickLinkMatrix &matrix, int column, int row, double *price = nullptr);

// Builds the library of the picks: the picked parts and colours that have
// at least one cell that makes an entry in a picked colour / part become its
// shapes and colours, in matrix order. Every such cell is offered with
// Cost = Round(price x unity), Amount 0 and the picture "No file". Shapes
// take the part ID as Id and the catalogue's width and length; colours the
// BrickLink number, name and red, green, blue. So no shape is written without
// a size and no colour without its values. The library is a LEGO table with
// UsesBrickLink set and every colour and shape active.
BrickLibrary BuildLibraryFromPicks(const BrickLinkMatrix &matrix, const BrickLinkPicks &picks, int unity);

// The BrickLink writer: `unity`, `library` "Lego", `folder`, `bricklink`,
// `catalogue` (the installed database version), no `combo`; `set` with the
// active colours; `bricks` with every shape and its offered entries (cost and
// amount from the numbers, file from the picture names). Saved atomically;
// a failure is logged as "Error E015" and leaves any old file whole.
QString BuildBrickLinkTableText(const BrickLibrary &library, const TableWriteContext &context);
bool WriteBrickLinkTable(const BrickLibrary &library, const QString &path, const TableWriteContext &context,
                         QString *error = nullptr);

// A table name the user typed: not empty (after trimming) and without a path
// separator or a name that walks out of the folder ("." or ".."). The file
// is the name with ".xml" in the colour tables folder.
bool IsValidTableName(const QString &name);

} // namespace tegulor
