#pragma once
// The check a colour table file must pass before it is loaded. Every problem
// adds one line (InterfaceText numbers in brackets):
//   - the root has no `set` child [353]; no `bricks` child [357] (then nothing
//     more is walked); `bricks` has no children [374];
//   - a child of `set` named exactly "color" at position p (from 0) with an
//     empty name, a `number` below 0, or a red, green or blue outside 0..255:
//     "- [489] p";
//   - a stone at position s without children: "- [490] s";
//   - an entry at position e of its stone when the stone's ID (its first
//     attribute) is empty, the entry's `number` is below 0, its width or
//     height is outside 1..64, or its cost or amount is below 0:
//     "-  [491] e" (two blanks);
//   - when the file's `library` reads exactly "Lego" and the current library
//     has AllPicturesPresent: every entry's picture must exist as the file's
//     folder + "/" + file; each missing one adds "\"path\",";
//   - a `settings` child without children [492]; a `data` child without
//     children [493];
//   - a value that is not a whole number, or a child element that is missing
//     where a value is read by position, adds "- [494]" and ends the walk. A
//     file that cannot be read or is not well-formed XML gives the same line;
//     a file without a root element (an empty file) counts as a root without
//     `set` and `bricks`. A table whose shape x colour matrix would exceed
//     BrickLibrary::MaxEntries is refused the same way.
// Element names are matched without regard to case; values of colours and
// entries by position (name, red, green, blue; name, width, height, cost,
// amount, file). A `number` attribute that is missing or not a number counts
// as 0 (the reader reads it so).
//
// When there are problems, InterfaceText 495 + ":" is put first, the lines
// (joined by carriage returns) are shown in one warning, and false is
// returned. The current library is never touched; the caller sets DataFile
// back to OldDataFile.
#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "library/bricklibrary.h"

#include <QByteArray>
#include <QStringList>

namespace tegulor {

// The problem lines of a file's contents (without the heading line of 495).
QStringList TableProblems(const QByteArray &contents, const BrickLibrary &current,
                          const InterfaceTexts &texts);

// Checks the file at `path`; on failure shows the warning. `problems`, when
// given, receives the lines as shown (heading first; empty when it passed).
bool CheckTableFile(const QString &path, const BrickLibrary &current, const InterfaceTexts &texts,
                    Dialogs &dialogs, QStringList *problems = nullptr);
// The same for contents already in memory.
bool CheckTableData(const QByteArray &contents, const BrickLibrary &current,
                    const InterfaceTexts &texts, Dialogs &dialogs, QStringList *problems = nullptr);

} // namespace tegulor
