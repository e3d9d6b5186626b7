#pragma once
// The table writers. A colour table file (root `dataset`) holds, in this
// order: `unity`, `library`, `folder`, `bricklink`, `catalogue`, `combo`,
// `set` (attribute `number` = ColourCount; one `color` per written colour with
// `name`, `red`, `green`, `blue`) and `bricks` (one `stone ID="..."` per
// written shape; one `color` per offered entry with `name`, `width`,
// `height`, `cost`, `amount`, `file`). A project file adds `settings` and
// `data` after `bricks`.
//
// LEGO writer (LEGO, DUPLO and bead tables): `library` "Beads" when IsBeads
// else "Lego"; `folder` the bricks folder; `bricklink` UsesBrickLink;
// `catalogue` the installed BrickLink database version (not the table's);
// `combo` HasCombos; the colours whose Active is set; the shapes whose Active
// is set, each with every colour (active or not) whose CostText is not
// empty, writing CostText, AmountText and the picture file of that colour and
// the shape's size.
//
// Ministeck writer: `library` "Ministeck", `bricklink` "False", no
// `catalogue` and no `combo`; the active shapes offered in at least one
// colour, the shape at LShapeIndex as ID "L-shape" with width 2 and height 2,
// the others as ID width "x" height ("1x3"); entries for every colour with
// Available set, with the numbers Cost and Amount and `file` "No file".
//
// Both build the whole document as text and save it through SaveXmlText; a
// failure is logged ("Error E027" for the LEGO writer, "Error E031" for the
// Ministeck writer) and no file is written (an old file stays whole). No
// message box is shown.
//
// The Append* building blocks are shared with the other writers of tables
// (palettes, new tables, BrickLink tables) so that every table file has the
// same layout.
#include "library/bricklibrary.h"
#include "library/xmltextbuilder.h"

#include <QString>
#include <optional>

namespace tegulor {

struct TableWriteContext {
    QString BricksFolder;    // written as `folder`
    QString DatabaseVersion; // written as `catalogue` by the LEGO writer
    // Text appended after `bricks` (the project's `settings` and `data`), as
    // XML; empty for a plain table. The projects feature builds it with an
    // XmlTextBuilder body.
    QString ProjectBlock;
};

// "True" / "False".
QString BoolText(bool value);

// The elements before `set`; absent optionals are not written.
struct DatasetHeader {
    QString Unity;
    QString Library;
    QString Folder;
    std::optional<QString> BrickLink;
    std::optional<QString> Catalogue;
    std::optional<QString> Combo;
};
void AppendDatasetHeader(XmlTextBuilder &xml, const DatasetHeader &header);
// One `color` child of `set`.
void AppendSetColour(XmlTextBuilder &xml, int number, const QString &name, int red, int green, int blue);
// One `color` child of a `stone`.
void AppendStoneEntry(XmlTextBuilder &xml, int number, const QString &name, int width, int height,
                      const QString &cost, const QString &amount, const QString &file);

// The documents as text (before formatting).
QString BuildLegoTableText(const BrickLibrary &library, const TableWriteContext &context);
QString BuildMinisteckTableText(const BrickLibrary &library, const TableWriteContext &context);

bool WriteLegoTable(const BrickLibrary &library, const QString &path, const TableWriteContext &context);
bool WriteMinisteckTable(const BrickLibrary &library, const QString &path,
                         const TableWriteContext &context);
// The writer of the library's kind: Ministeck for KindName "Ministeck",
// LEGO for "Lego" (beads and DUPLO included). Any other KindName writes
// nothing and returns false.
bool WriteTableForKind(const BrickLibrary &library, const QString &path,
                       const TableWriteContext &context);

} // namespace tegulor
