/*
 * Converts the paper's points to drawing units: 595 points at 96 units per inch give round(793.33)
 * = 793.
 */
#include "output/pdf/pdfpaper.h"

#include "core/rounding.h"

namespace tegulor {

int PdfPaper::widthUnits(int resolution) const
{
    return Round(WidthPt * double(resolution) / 72.0);
}

int PdfPaper::heightUnits(int resolution) const
{
    return Round(HeightPt * double(resolution) / 72.0);
}

} // namespace tegulor
