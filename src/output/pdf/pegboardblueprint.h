#pragma once
// The pegboard blueprint: the PDF building plan of a pegboard-run mosaic,
// drawn from the mosaic's own copy of its padded pegboard picture (never the
// current selection, so the numbers always stand on the pegs they belong to).
//
// The page works at R canvas units per inch, R = max(Round(300 x Hp /
// (PHpt - 150)), Round(300 x Wp / (PWpt - 20)), 300) for a Wp x Hp board and
// a PWpt x PHpt paper in points, so that the beads at scale of page 2 fit the
// page both ways. With r = 300 / 72, Fb = Round(R / 8), top margin MT = 150
// (250 when Hp x r / (PHu - 150) < 0.9), and the page PWu x PHu units:
//   page 1: every bead a disc of radius P = Round(k x Q x 96 / 72) (k = 8,
//           5, 2.6 for the codes "1", "5", "2") at 50 + x Q, MT + y Q, where
//           Q = min((PWu - 100) / Wp, (PHu - MT - 4 Fb) / Hp) keeps a tall
//           board on the page; its legend number centred on it in DejaVu
//           Sans (for "Tahoma") of Round(P / 1.5) units, black or white by
//           the bead's lightness;
//   page 2: the beads at scale, radius P2 = r x k2 x 1.1 (k2 = 10, 5, 2.6)
//           at x r, MT + y r, and the print-and-cut pictogram 50 units from
//           the right and bottom edges;
//   page 3 on: the legend, two entries a row ("%d = %s (%dx)"), swatches K =
//           Round(70 a) (a = R / 300) from Y0 = 7 Round(50 a), columns
//           Round(1300 a) apart, then "Total beads: N"; a legend longer than a
//           page goes on to the next.
// Every page has the footer "Page %d  |  Project \"%s\"" (the board's name)
// and the centred credit line. Font sizes are canvas units. Keywords
// "Tegulor, Beads Shaped Build Blueprint".
//
// The legend lists the colours with at least one bead, in table order; a
// colour's legend number is its place in that list, from 1.
#include "core/interfacetexts.h"
#include "output/mosaicwriter.h"
#include "output/pdf/pdfpaper.h"

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace tegulor {

// The figures of one pegboard blueprint (exposed for tests).
struct PegboardBlueprintLayout {
    int R = 300;
    double PWu = 0;
    double PHu = 0;
    int Fb = 0;
    int MT = 150;
    double Q = 0;
    int P = 0;
    double P2 = 0;
    int NumberFont = 0; // Round(P / 1.5)
    int K = 0;
    int Y0 = 0;
    int C = 0;
    int LegendRowsPerPage = 0;
};

// No value for a board of no size or a code without a bead size.
std::optional<PegboardBlueprintLayout> PegboardLayoutFor(const PdfPaper &paper, int boardWidth, int boardHeight,
                                                         const QString &code);

// One legend entry: a colour with beads.
struct PegboardLegendEntry {
    int Colour = 0; // table position
    int Count = 0;
    QString Name;
    QRgb Rgb = 0;
};
std::vector<PegboardLegendEntry> PegboardLegend(const MosaicResult &result);

// The shipped 288 x 144 print-and-cut pictogram (PrtImg); null when missing.
QImage PrintCutPictogram();

class PegboardBlueprintWriter final : public MosaicWriter {
public:
    QString name() const override { return QStringLiteral("pegboard-pdf"); }
    QString nameFilter() const override { return QStringLiteral("PDF document (*.pdf)"); }
    QString defaultExtension() const override { return QStringLiteral("pdf"); }

    void setTexts(const InterfaceTexts &texts) { m_texts = texts; }
    void setPaper(const PdfPaper &paper) { m_paper = paper; }

    // Fails without writing for a mosaic that was not made on a pegboard or
    // whose code has no bead size.
    bool write(const MosaicResult &result, QIODevice *device) override;

private:
    InterfaceTexts m_texts;
    PdfPaper m_paper = PdfPaper::a4();
};

// Writes the blueprint to `path` atomically; a failure logs "Error E038" and
// gives the reason in *error.
bool WritePegboardBlueprint(const MosaicResult &result, const QString &path, const InterfaceTexts &texts,
                            const PdfPaper &paper, QString *error = nullptr);

} // namespace tegulor
