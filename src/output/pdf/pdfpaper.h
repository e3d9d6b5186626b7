#pragma once
// The paper of a PDF blueprint and its size in drawing units.
//
// A4 portrait is 595 x 842 points, US Letter portrait 612 x 792 points. The
// status bar's unit choice picks it: "Metric" (CBMetric 1) gives A4,
// "Inches" (CBMetric 0) gives Letter. A document draws at R units per inch
// (96 for the brick blueprint), so a page is round(points x R / 72) units
// wide and high: A4 at 96 is 793 x 1123, Letter 816 x 1056.
#include <QString>

namespace tegulor {

struct PdfPaper {
    enum class Kind { A4, Letter };
    Kind kind = Kind::A4;
    int WidthPt = 595;
    int HeightPt = 842;

    static PdfPaper a4() { return {Kind::A4, 595, 842}; }
    static PdfPaper letter() { return {Kind::Letter, 612, 792}; }
    // CBMetric: 1 "Metric" gives A4, any other value US Letter.
    static PdfPaper fromMetric(int cbMetric) { return cbMetric == 1 ? a4() : letter(); }

    // Page width and height in units at `resolution` units per inch.
    int widthUnits(int resolution) const;
    int heightUnits(int resolution) const;
    // "a4" or "letter".
    QString name() const { return kind == Kind::A4 ? QStringLiteral("a4") : QStringLiteral("letter"); }
};

} // namespace tegulor
