#pragma once
// The blueprint options as the window's controls hold them (PrintHor,
// RBTypeA/RBTypeB, CBMetric), and where a blueprint is written.
#include "output/pdf/pdfblueprintoptions.h"

namespace tegulor {

struct Options;

// Studs per page from PrintHor (rounded, kept within 8..69), type 2 when
// RBTypeB is on, A4 or Letter by CBMetric; `sizePanel` is the size text.
PdfBlueprintOptions PdfBlueprintOptionsFrom(const Options &options, const QString &sizePanel);

// The blueprint's path: the folder of `resultName` (ResultFolder) and the
// picture's file name with its extension replaced by ".pdf".
QString BlueprintPdfPath(const QString &resultName, const QString &picturePath);

} // namespace tegulor
