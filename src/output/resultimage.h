#pragma once
// Result images: the name under which a result is written (ResultName, shared
// with the spreadsheet blueprint so the picture and its blueprint lie side by
// side), the automatic save at the end of a run, the manual save and the
// paths that "Show saved mosaic" and "Open Results folder" open.
//
// Every image is written atomically: a failed write leaves an older file of
// the same name whole.
#include <QImage>
#include <QString>
#include <functional>

namespace tegulor {

struct AppFolders;
struct Options;

// The save names and the two menu items that the first save enables.
struct ResultFiles {
    QString ResultName;          // full path without extension
    QString SaveDialogFileName;  // the file name held by the picture-save dialog
    bool ShowMosaicEnabled = false; // "Show saved mosaic" (Showmosaic1)
    bool OpenXlsEnabled = false;    // "Open saved spreadsheet" (Openxls1)
};

enum class ResultImageFormat { Jpeg, Bmp, Png };

// The format chosen by CBJPG / CBBMP / CBPNG.
ResultImageFormat ChosenResultFormat(const Options &options);
// ".jpg", ".bmp" or ".png".
QString ResultExtension(ResultImageFormat format);

// Sets ResultFolder to PicturesFolder and ResultName to ResultFolder + "/" +
// the dialog's file name without folder and extension + suffix, and stores
// ResultName as the dialog's file name.
void DefineSaveName(AppFolders &folders, ResultFiles &files, const QString &suffix);

// After a source picture is loaded: the dialog holds its path and the result
// is named "<picture>_Result".
void NameResultAfterPictureLoad(AppFolders &folders, ResultFiles &files, const QString &picturePath);

// Writes the picture (as opaque 24-bit colour) atomically, creating the
// folder when missing. jpegQuality 1..100 applies to JPEG only.
bool WriteResultImage(const QImage &picture, const QString &path, ResultImageFormat format,
                      int jpegQuality, QString *error = nullptr);

// Which run ends with the automatic save: it fixes the JPEG quality and the
// code logged on failure.
enum class AutoSaveRun {
    Mosaic,   // bricks, Ministeck, beads, photo mosaic: quality 90, "Error E036"
    Duplo,    // quality 100, "Error E017"
    Pegboard, // quality 100, "Error E037"
};
int AutoSaveJpegQuality(AutoSaveRun run);
const char *AutoSaveErrorCode(AutoSaveRun run);

// The automatic save at the end of a finished run when CBAutoSave is ticked:
// writes ResultName + the chosen format's extension. A failure is logged
// with the run's code and nothing else happens; on success the two menu
// items are enabled. Returns the path written, empty when nothing was.
QString AutoSaveResult(const QImage &picture, const Options &options, ResultFiles &files, AutoSaveRun run);

// The picture-save dialog ("Save file", asks before overwriting): its filter
// in the dialog's own notation, filters counted from 1.
QString SavePictureDialogTitle();
QString SavePictureFilter();

// Writes the spreadsheet blueprint to the given path (".xls").
using ResultSpreadsheetWriter = std::function<void(const QString &path)>;

struct ManualSaveResult {
    bool Ok = false;
    QString ImagePath;
    QString SpreadsheetPath;
    QString Error;
};

// The manual save after the dialog returned `chosenFile` with filter
// `filterIndex` (1 or 2: JPEG, 3: BMP, 4: PNG). The chosen folder is dropped:
// the file goes to PicturesFolder under the chosen name. JPEG quality 90.
// The spreadsheet writer, when given, writes ResultName + ".xls". A write
// error is returned for the caller to report.
ManualSaveResult SaveFinalMosaic(const QImage &picture, const QString &chosenFile, int filterIndex,
                                 AppFolders &folders, ResultFiles &files,
                                 const ResultSpreadsheetWriter &writeSpreadsheet = {});

// "Show saved mosaic": ResultFolder + "/" + the dialog's file name with the
// chosen format's extension. The file is not checked; the viewer reports a
// missing one.
QString SavedMosaicPath(const AppFolders &folders, const ResultFiles &files, const Options &options);

// "Open Results folder".
QString ResultsFolderPath(const AppFolders &folders);

} // namespace tegulor
