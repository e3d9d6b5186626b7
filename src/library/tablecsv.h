#pragma once
// The comma-separated form of a colour table, for editing in a spreadsheet.
//
// File (UTF-8, no byte-order mark, every line ended by CR LF), n = ShapeCount:
//   1  Dataset,<table file name with extension>
//   2  Multiplier,<Unity>
//   3  Colours,<ColourCount>
//   4  Bricks,<ShapeCount>
//   5  ,,,,BrickID,,<n shape IDs>,,<n shape IDs>
//   6  ,,,,,,<n widths>,,<n widths>
//   7  ,,,,,,<n heights>,,<n heights>
//   8  ID,Name,R,G,B,,Cost,<n empty>,Amount
//   9+ one line per colour: Number,Name,R,G,B,,<n costs>,,<n amounts>
// Costs and amounts are written for every shape (0 where it is not offered).
//
// Fields follow RFC 4180: a field holding a comma, a double quote, a line
// break or blanks at either end is quoted, quotes doubled. So names such as
// "Light Gray", a shape "1 x 1" and a name broken over two lines survive a
// round trip, and a file name with a blank is found again.
//
// Reading accepts a byte-order mark and lines ended by LF or CR LF; empty
// fields at the end of a line are ignored (spreadsheets pad their rows) and
// so are empty lines after the colours. The file is checked as a whole before
// anything changes: a first line naming another table file, other colour or
// shape counts, a missing or short line, or broken quoting refuse the import
// and leave the table untouched. A value the table check would reject (not a
// whole number, a colour component outside 0..255, a negative number, cost
// or amount, a unity below 1, a size outside 1..64, an empty name or ID)
// keeps the old value and is listed in CsvImport::kept.
//
// Importing changes the values only; which entries are offered stays. The
// caller rebuilds the entry texts (BrickLibrary::buildEntryTexts) so that a
// later write saves what was imported.
#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "library/bricklibrary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tegulor {

// One CSV field as written (quoted when it needs to be).
QString CsvField(const QString &value);
// Fields joined by commas, without the line end.
QString CsvLine(const QStringList &fields);

// Splits CSV text into lines of fields. No value when a quoted field is not
// closed or a quote stands inside an unquoted field; `error` then says where.
std::optional<std::vector<QStringList>> ParseCsv(const QByteArray &contents, QString *error = nullptr);

// The CSV text of a table; `tableFileName` is written on the first line.
QByteArray BuildTableCsv(const BrickLibrary &library, const QString &tableFileName);

// The path of the CSV file beside a table file: same name, extension ".csv".
QString CsvPathFor(const QString &tableFile);

enum class CsvImportStatus {
    Imported,
    OtherTable, // the first line names another table file (texts 165 to 167 shown)
    Refused,    // the file does not fit the table; `reason` says why
};

struct CsvImport {
    CsvImportStatus status = CsvImportStatus::Refused;
    QString reason;  // why the import was refused
    QString foundName; // the table file named on the first line
    QStringList kept; // "line L, <field>: "<text>" ..." for every value that kept its old value
    bool ok() const { return status == CsvImportStatus::Imported; }
};

// Reads `contents` into `library`, whose file name (with extension) is
// `tableFileName`. Another table's CSV shows 165 + CR + 166 + " (\"name\") "
// + 167 as a warning. Nothing changes unless the result is Imported.
CsvImport ImportTableCsv(const QByteArray &contents, BrickLibrary &library, const QString &tableFileName,
                         const InterfaceTexts &texts, Dialogs &dialogs);

} // namespace tegulor
