#pragma once
// The analysis spreadsheet (legacy .xls): a parts sheet listing the colours
// of an analysed picture with their pixel counts (and, for the source, the
// three nearest table colours of each), and grid sheets in which every stud
// is one cell holding the number of its colour, filled with that colour.
#include "analysis/sourceanalysis.h"
#include "output/spreadsheet/workbook.h"

#include <QString>

namespace tegulor {

struct InterfaceTexts;

struct AnalysisSheetSettings {
    float RowHeightFactor = 1.0f;
    QRgb EdgeColour = qRgb(208, 215, 229);
};

// The workbook of a picture analysis (mode 0: the analysed picture by unique
// colour, with the matches of `analysis`; mode 1: the result by table colour).
Workbook BuildAnalysisWorkbook(const PictureAnalysis &pictureAnalysis, const SourceAnalysis &analysis,
                               const BrickLibrary &library, const InterfaceTexts &texts,
                               const AnalysisSheetSettings &settings);

// Writes it as resultName + ".xls" (atomically); on failure logs "Error E043"
// and returns false with the reason in *error.
bool DumpAnalysisToSpreadSheet(const QString &resultName, const PictureAnalysis &pictureAnalysis,
                               const SourceAnalysis &analysis, const BrickLibrary &library,
                               const InterfaceTexts &texts, const AnalysisSheetSettings &settings,
                               QString *error = nullptr);

} // namespace tegulor
