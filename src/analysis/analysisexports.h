#pragma once
// The files an analysis can leave in the results folder: the analysed
// picture ("Tegulor_Source_Analyzed") and the analysis result
// ("Tegulor_LegoMosaic_Analyzed"), each as a spreadsheet (.xls) and as a
// layered picture (.psd) with one layer per colour. The window and the CLI
// both write them here.
#include "analysis/analysisspreadsheet.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace tegulor {

struct AnalysisExports {
    bool SourceXls = false;
    bool SourcePsd = false;
    bool ResultXls = false;
    bool ResultPsd = false;

    bool source() const { return SourceXls || SourcePsd; }
    bool result() const { return ResultXls || ResultPsd; }
    bool any() const { return source() || result(); }
};

inline const QString AnalysedSourceName = QStringLiteral("Tegulor_Source_Analyzed");
inline const QString AnalysedResultName = QStringLiteral("Tegulor_LegoMosaic_Analyzed");

// The layered picture of an analysed picture: a layer per colour of
// `pictureAnalysis` (named by its LayerNames, cut to the colour's box), the
// picture itself as the merged image. False with *error on failure.
bool WriteAnalysisPsd(QIODevice *device, const QImage &picture, const PictureAnalysis &pictureAnalysis,
                      QString *error = nullptr);

// Writes the chosen files into `folder`; `suffix` goes after each name (one
// analysis of several). The paths written are appended to *written. On the
// first failure: false, the reason in *error, and the log gets E042 (the
// source files) or E044 (the result files), or E043 from the spreadsheet.
bool WriteAnalysisExports(const QString &folder, const QString &suffix, const AnalysisExports &exports,
                          const SourceAnalysis &analysis, const BrickLibrary &library, const InterfaceTexts &texts,
                          const AnalysisSheetSettings &settings, QStringList *written, QString *error);

} // namespace tegulor
