#pragma once
// Loading a colour table file into the BrickLibrary (after it passed
// CheckTableFile). The library is cleared and rebuilt as a whole:
//
//  1. LargestSide 0, AllPicturesPresent set, IsBeads and UsesBrickLink clear.
//  2. The document is parsed; without a root element nothing is read.
//  3. `unity` (whole number), `library` (into KindName), `folder` (into
//     PictureFolder), `catalogue` (searched anywhere; "unknown" when absent),
//     `combo` and `bricklink` (True when the text begins with T, t, Y or y; a
//     child at position 0 of the root does not count). ColourCount and
//     ShapeCount are the numbers of element children of `set` and `bricks`.
//  4. Each child of `set` named exactly "color" becomes a colour: Name, Number
//     (attribute; 0 when not a number), Red, Green, Blue by position (0, 0, 0
//     becomes 1, 1, 1), Active and Ticked set. Other children leave an empty,
//     unlisted slot (not Active, not Ticked, never offered).
//  5. CorrectionName "Corrected 1x1 bricks", LShapeIndex -1.
//  6. Each stone: Id is its first attribute; Width and Height come from its
//     entries (the last one wins); every colour whose Number equals the
//     entry's number is marked Available (cost, amount and picture belong to
//     the last of them); an entry matching no colour is ignored. For library
//     "Lego" the 6th child names the picture (empty or "no file" clears
//     AllPicturesPresent; a missing file while all pictures are still present
//     is listed as "\"path\","); any other library clears
//     AllPicturesPresent. "L-shape" sets LShapeIndex; a stone with entries
//     is Active.
//  7. Options::ColLimit := 70.
//  8. Missing pictures: warning 156 + CR CR + the list (one per line, CR) +
//     CR + 157 + CR + 158; AllPicturesPresent is then cleared.
//  9. Project blocks: TableReadContext::applyProject (see there).
// 10. A missing element or a value that cannot be read stops the reading
//     there; "Error E026" is logged, and error 338 is shown at the end of the
//     load. What was read so far stays, and the tables keep agreeing in size.
// 11. Entry texts and ShapeBySize.
// 12. Options::Currency := Unity; library "Beads" -> KindName "Lego" and
//     IsBeads; "Ministeck" unticks CB3D; CBAsBead is unticked; Ministeck and
//     bead tables untick CBSideways (the result says which buttons show).
// 14. Tell the kind (TellLibraryKind) and check for duplicate shapes.
// 15. With AllPicturesPresent the bricks folder becomes PictureFolder
//     (TableLoadResult::BricksFolder) and rebuildFromPictures runs; otherwise
//     RBMosaic and RBUsePict are unticked.
// 16. Identical colours are checked; project colour ticks are restored
//     (restoreProjectTicks).
// 17. UsesBrickLink with a CatalogueVersion other than the installed
//     Options::DatabaseVersion asks: 168 + " (" + CatalogueVersion + ")." +
//     CR + 169 + CR + 170; "Yes" runs updateBrickLinkData. Not asked when the
//     reading failed.
// Then error 338 when the reading failed or applyProject reported damage.
//
// The widget work of a load (colour list, status panel, buttons, charts) is
// the window's; the result carries what it needs.
#include "bricklink/bricklinkdata.h"
#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "core/options.h"
#include "library/bricklibrary.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

namespace tegulor {

// What other features hook into a load (all optional).
struct TableLoadHooks {
    // Project files: called once the colours and shapes are read, with the
    // root's `settings` and `data` children (either may be a null node) while the document is alive. The
    // projects feature reads its values there; return false when the blocks
    // are damaged (338 is then shown after the load). Not called when unset
    // or when the file has neither block.
    std::function<bool(const pugi::xml_node &settings, const pugi::xml_node &data)> applyProject;
    // Project files: at the end of the load, puts back the colour ticks read
    // by applyProject.
    std::function<void(BrickLibrary &library)> restoreProjectTicks;
    // Called when the user answers "Yes" to the catalogue version question:
    // brings the table's BrickLink data up to date.
    std::function<void(BrickLibrary &library)> updateBrickLinkData;
    // Called for a table whose pictures are all present (unless sorting):
    // scans the picture folder and rebuilds the library from it.
    std::function<void(BrickLibrary &library)> rebuildFromPictures;
};

struct TableReadContext {
    const InterfaceTexts *texts = nullptr; // required
    Dialogs *dialogs = nullptr;            // required
    Options *options = nullptr;            // required: ColLimit, Currency, CB3D, ... DatabaseVersion
    const BrickLinkData *catalogue = nullptr; // for telling the kind; none = empty catalogue
    TableLoadHooks hooks;
    // A colour sort is loading its temporary table (the picture folder is
    // then not scanned again).
    bool sorting = false;
};

struct TableLoadResult {
    bool documentRead = false;   // the file had a root element
    bool readComplete = false;   // no element was missing and every value read
    bool projectDamaged = false; // applyProject reported damage
    QString LibraryText;         // the `library` text as read ("Lego", "Ministeck", "Beads")
    QString TypeLabel;           // "Duplo", "Lego 2+", "Lego", "Plates", "Lego 1+", "Ministeck", "Beads"
    QStringList MissingPictures; // "\"path\"," lines
    // The bricks folder after the load (PictureFolder when every picture is
    // present); empty when it does not change.
    QString BricksFolder;
    bool PictureOptionsEnabled = false; // RBMosaic and RBUsePict enabled
    bool PictureBtnVisible = false;     // library read "Lego"
    bool BeadsBtnVisible = false;       // library read "Beads"
    bool MiniCostBtnVisible = false;    // library read "Ministeck"
    bool CBAsBeadEnabled = false;       // IsBeads
    bool CBSidewaysEnabled = true;      // not for Ministeck and bead tables
    bool catalogueQuestionAsked = false;
    bool catalogueUpdateAccepted = false;

    bool ok() const { return documentRead && readComplete && !projectDamaged; }
};

// Loads the file at `path` into `library`.
TableLoadResult ReadTableFile(const QString &path, BrickLibrary &library, const TableReadContext &context);
// The same for contents already in memory.
TableLoadResult ReadTableData(const QByteArray &contents, BrickLibrary &library,
                              const TableReadContext &context);

// The `bricklink` / `combo` rule: set when the text begins with T, t, Y or y.
bool ReadsAsTrue(const QString &text);

} // namespace tegulor
