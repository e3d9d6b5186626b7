#pragma once
// Pegboard mode without widgets: which pegboard is chosen, its code, the bead
// pitch the code gives, and reading a pegboard picture. The beads panel and
// the goo brush both use these.
//
// Pegboard pictures: picture files in the pegboards folder; every opaque
// black pixel (alpha 255, RGB 0, 0, 0) is a peg, every other pixel
// background. A board's code is the part of its file name (without folder
// and extension) after the last "_" ("Heart_5.png" -> "5"); a name without
// "_" is its own code. Only the codes "1", "5" and "2" have a bead pitch.
//
// Contract: PegboardSelection is plain program state (AppState::pegboard).
// PegboardMode follows the CBPeg check box; SelectedFile and PegboardCode
// are set together by MultiPegClick and again at every pegboard run. A
// pegboard picture is read only when its size is within MaxPegboardPixels
// (checked before its pixels are decoded).
#include "modes/goopegboard.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace tegulor {

struct PegboardSelection {
    bool PegboardMode = false; // CBPeg " Apply pegboard"
    QString SelectedFile;      // the chosen thumbnail's picture file
    QString PegboardCode;      // the text under the chosen thumbnail
};

// Drawing pixels per pegboard pixel of the bead drawing.
inline constexpr double PegboardDrawScale = 4.1666665;
// Pegboard pictures above this many pixels are refused (the bead drawing is
// PegboardDrawScale^2 times larger).
inline constexpr qint64 MaxPegboardPixels = 2'000'000;

// CBPeg clicked: sets PegboardMode; returns whether the builder button is
// enabled (exactly when the mode is off).
bool SelectPegboard(PegboardSelection &selection, bool checked);
// A thumbnail clicked: remembers its file and sets PegboardCode from it.
void MultiPegClick(PegboardSelection &selection, const QString &file);

// The code of a pegboard file: PegboardCodeOfFile (modes/goopegboard.h).
// k of the pitch k x 2.54 for the codes "1" (10), "5" (5) and "2" (2.6).
std::optional<double> PegboardPitchFactor(const QString &code);
// The bead pitch in drawing pixels: Round(4.1666665 x k x 2.54 + pegEdit).
std::optional<int> BeadPitchPixels(const QString &code, int pegEdit);

// The pegboard pictures of a folder (PNG, BMP, GIF, JPEG), full paths sorted
// by file name without regard to case.
QStringList ListPegboards(const QString &folder);
// The picture of a pegboard NAME (a file of the folder, with or without its
// extension) or of a path; empty when none exists.
QString FindPegboard(const QString &folder, const QString &nameOrFile);

// Reads a pegboard picture as Format_ARGB32. No value when the file is
// missing, unreadable, empty or too large; *error then names the file.
std::optional<QImage> ReadPegboardPicture(const QString &file, QString *error = nullptr);

// The board widened or heightened with white to the proportions of a
// sourceWidth x sourceHeight picture: when the source is relatively wider,
// width = Round(height x sourceWidth / sourceHeight), else height =
// Round(width x sourceHeight / sourceWidth). The board stays centred.
QImage PadPegboardToSource(const QImage &board, int sourceWidth, int sourceHeight);

// The number of pegs (opaque black pixels) at least two pixels inside the
// edge: the pegs that can hold a bead.
int CountBeadPegs(const QImage &board);

} // namespace tegulor
