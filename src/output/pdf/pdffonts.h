#pragma once
// The font families a blueprint asks for by their usual names, and the
// installed families that stand in for them: Carlito (metric-compatible)
// for "Calibri" and "Calibri Light", DejaVu Sans for "Tahoma" and
// "Verdana". The families are loaded from the installed font files when the
// font database does not know them yet; the PDF writer embeds the glyphs it
// uses (a subset of each font).
#include <QFont>
#include <QString>

namespace tegulor {

// The installed family that draws `requested` ("Calibri" -> "Carlito").
// Families without a stand-in are returned unchanged.
QString PdfFontFamily(const QString &requested);

// A font of `requested`'s stand-in at `pointSize` points. "Calibri Light"
// is drawn with Carlito's regular face (Carlito has no light face).
QFont PdfFont(const QString &requested, double pointSize);

} // namespace tegulor
