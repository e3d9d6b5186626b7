#pragma once
// Printing the result picture on one sheet or spread over n x n sheets that
// are put together into a poster. Two halves, both without widgets:
//
// The print options window's preview geometry. The preview's long side is
// 260 units; s0 = 260 / picture width is the preview scale at which the
// picture fills the preview's width; the page ratio r is sqrt(2) for metric
// paper (ISO A sizes) and 11 / 8.5 otherwise (US Letter); the margin m =
// Round((284 - 260 / r) / 2). The scale bar runs from Round(s0 x 10) to
// Round(s0 x 100) and the print size label shows min(scale x 100 / s0, 100)
// as "%2.0f%". Each orientation has a page outline on a 274 x 274 layer: a
// frame and, for n sheets per side, the n - 1 division marks on each side.
//
// The print job. With the printable page PW x PH (device pixels) and the
// picture bw x bh: f = min(PW / bw, PH / bh) makes the picture fill the page,
// k = min(preview scale / s0, 1) is the user's size. The page image is the
// page at the picture's resolution, Round(PW / f) x Round(PH / f), white,
// with the picture (resized fast to Round(bw k) x Round(bh k)) at
// (x0, y0): centred along the longer free side when asked, and moved by
// Round((1 - k) x side / 2) in both directions in every case. Each of the
// n x n sheets takes a tile of Round(width / n) x Round(height / n) pixels
// of it, column by column (top to bottom, then the next column), and shows
// it stretched by n x f at the sheet's top-left corner.
#include <QImage>
#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

class QPagedPaintDevice;

namespace tegulor {

// --- Preview geometry ---------------------------------------------------

inline constexpr int PrintPreviewSide = 260;  // L, the preview's long side
inline constexpr int PrintPanelWidth = 284;   // the preview panel
inline constexpr int PrintOutlineSide = 274;  // the outline layers
inline constexpr int MaxPrintSheets = 16;     // sheets per side

// r: sqrt(2) (1.41421) for metric paper, else 11 / 8.5 (1.2941177).
double PrintPageRatio(bool metric);
// m = Round((284 - 260 / r) / 2).
int PrintPreviewMargin(double pageRatio);
// s0 = 260 / picture width.
double PrintPreviewScale(int pictureWidth);
int PrintScaleBarMinimum(double s0);
int PrintScaleBarMaximum(double s0);
// The print size label for a scale bar position: "%2.0f" of
// min(position / 100 x 100 / s0, 100), then "%".
QString PrintScaleLabel(int position, double s0);

// The preview rectangle inside the panel: landscape 260 wide and
// Round(260 / r) high at (12, m); portrait the other way at (m, 12).
QRect PrintPreviewRect(bool landscape, double pageRatio, int margin);

// One page outline: the frame (its two corners) and the division marks.
struct PrintOutline {
    QPoint frameFrom;
    QPoint frameTo;
    QVector<QLine> marks;
};
PrintOutline PrintPageOutline(bool landscape, int margin, int sheets);

// --- The print job -------------------------------------------------------

struct PrintChoice {
    bool landscape = true;     // "Landscape" ticked, else portrait
    bool centre = true;        // "Center the picture"
    double previewScale = 1.0; // the scale bar position / 100
    double s0 = 1.0;           // the preview's page-filling scale
    int sheets = 1;            // n, sheets per side
};

// The choice as the window makes it for a picture at "Page fill": the bar
// at its maximum; portrait when the picture is narrower than high.
PrintChoice DefaultPrintChoice(QSize picture);
// The print size in percent of the page-filling size (10..100) as a
// preview scale.
PrintChoice WithPrintPercent(PrintChoice choice, double percent);

struct PrintPlan {
    QSize page;          // PW x PH, the printable page in device pixels
    double fill = 1;     // f, picture pixels to device pixels on one sheet
    double size = 1;     // k, the user's size factor
    QSize pageImage;     // the page at the picture's resolution
    QPoint offset;       // (x0, y0): where the picture stands on it
    QSize drawn;         // the picture's size on it
    QSize tile;          // the part of the page image each sheet takes
    double sheetScale = 1; // n x f
    QSize stretched;     // the tile's size on the sheet, in device pixels
    // The part of the page image each sheet shows, in printing order
    // (column by column).
    QVector<QRect> tiles;
};

PrintPlan PlanPrint(QSize picture, QSize page, const PrintChoice &choice);

// The page image: white, the picture resized fast and drawn at the offset.
QImage PrintPageImage(const QImage &picture, const PrintPlan &plan);

// Prints the picture on `device` (a printer, or a PDF writer standing in for
// one), whose page size and orientation the caller has set: one tile per
// sheet, a new sheet after every tile but the last. Returns false when the
// painter could not start on the device.
bool PrintPicture(const QImage &picture, const PrintChoice &choice, QPagedPaintDevice &device);

} // namespace tegulor
