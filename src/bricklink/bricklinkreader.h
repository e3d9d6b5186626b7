#pragma once
// Reading the four BrickLink data files of the catalogue folder:
//
//   "Bricklink_Catalogue.xml"  key: part ID;       category, catalogue, description,
//                                                   width, length, height
//   "Bricklink_Colours.xml"    key: colour number; name, hex, red, green, blue
//   "Bricklink_Parts.xml"      key: part ID;       color, offered
//   "Bricklink_Prices.xml"     key: part ID;       color, usedlots, newlots, usedqty,
//                                                   newqty, usedmin, newmin, usedavg,
//                                                   newavg, usedqtyavg, newqtyavg,
//                                                   usedmax, newmax
//
// Every child element of a file's root is one record, in file order, whatever
// its name; the value of the record's first attribute (whatever its name) is
// its key; the other values are the text of the record's first child element
// of each name, names compared without regard to case. Other elements,
// attributes, comments and the root's own attributes are ignored.
//
// Reading never fails as a whole: a file that is missing, cannot be read, is
// too large, is not well-formed XML or has no root element gives an empty list
// and a status saying why, and the other files are read all the same. Values:
// a missing element reads as an empty text, 0 or 0.0; whole numbers that are
// not a number (or do not fit 32 bits) read 0; decimals accept "," or "." as
// decimal separator and read 0.0 when not a number; red, green and blue are
// clamped to 0..255.
#include "bricklink/bricklinkdata.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tegulor {

namespace BrickLinkFileName {
inline constexpr const char *Catalogue = "Bricklink_Catalogue.xml";
inline constexpr const char *Colours = "Bricklink_Colours.xml";
inline constexpr const char *Parts = "Bricklink_Parts.xml";
inline constexpr const char *Prices = "Bricklink_Prices.xml";
} // namespace BrickLinkFileName

enum class BrickLinkFileStatus {
    Read, // read (the list may still be empty: a root without children)
    Missing, // no such file
    Unreadable, // exists but could not be opened or read
    TooLarge, // larger than MaxBrickLinkFileBytes
    Damaged, // not well-formed XML
    NoRoot, // well-formed but without a root element (e.g. empty)
};

// Files larger than this are refused rather than loaded (the real BrickLink
// files are a few tens of megabytes).
inline constexpr qint64 MaxBrickLinkFileBytes = qint64(256) * 1024 * 1024;

// Outcome of reading the four files of a folder.
struct BrickLinkReadReport {
    BrickLinkFileStatus catalogue = BrickLinkFileStatus::Missing;
    BrickLinkFileStatus colours = BrickLinkFileStatus::Missing;
    BrickLinkFileStatus parts = BrickLinkFileStatus::Missing;
    BrickLinkFileStatus prices = BrickLinkFileStatus::Missing;

    bool allRead() const
    {
        return catalogue == BrickLinkFileStatus::Read && colours == BrickLinkFileStatus::Read
            && parts == BrickLinkFileStatus::Read && prices == BrickLinkFileStatus::Read;
    }
};

// Reads the four files of `folder` (the catalogue folder). File names are
// matched exactly first, then without regard to case.
BrickLinkData ReadBrickLinkData(const QString &folder);
BrickLinkData ReadBrickLinkData(const QString &folder, BrickLinkReadReport *report);

// Path of data file `fileName` in `folder`: the exact name when it exists,
// else the first entry of the folder whose name equals it without regard to
// case, else the exact name (which then does not exist).
QString BrickLinkDataFilePath(const QString &folder, const QString &fileName);

// One file each, by path. `status`, when given, receives the outcome.
std::vector<CatalogueRecord> ReadCatalogueFile(
    const QString &path, BrickLinkFileStatus *status = nullptr);
std::vector<BrickLinkColour> ReadColoursFile(
    const QString &path, BrickLinkFileStatus *status = nullptr);
std::vector<PartColourRecord> ReadPartsFile(
    const QString &path, BrickLinkFileStatus *status = nullptr);
std::vector<PriceRow> ReadPricesFile(const QString &path, BrickLinkFileStatus *status = nullptr);

// The same from file contents already in memory (any encoding the XML parser
// recognises; UTF-8 when nothing says otherwise). The status is Read, Damaged
// or NoRoot.
std::vector<CatalogueRecord> ParseCatalogueXml(
    const QByteArray &xml, BrickLinkFileStatus *status = nullptr);
std::vector<BrickLinkColour> ParseColoursXml(
    const QByteArray &xml, BrickLinkFileStatus *status = nullptr);
std::vector<PartColourRecord> ParsePartsXml(
    const QByteArray &xml, BrickLinkFileStatus *status = nullptr);
std::vector<PriceRow> ParsePricesXml(const QByteArray &xml, BrickLinkFileStatus *status = nullptr);

// The value rules, for code that asks whether a BrickLink text (a price or
// quantity cell) is a number. Surrounding white space is ignored.
// A whole number: optional sign and decimal digits that fit 32 bits.
std::optional<int> ParseBrickLinkWholeNumber(const QString &text);
// A finite decimal number with "," or "." as decimal separator (no thousands
// separators), optionally with an exponent.
std::optional<double> ParseBrickLinkDecimal(const QString &text);

} // namespace tegulor
