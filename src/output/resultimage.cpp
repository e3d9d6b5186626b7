/*
 * Names, writes and locates result images. The save name comes from the file name held by the save
 * dialog, both saves write through the format's ImageWriter, and the menu paths are rebuilt from
 * the same names. DefineSaveName has to run before a save, because both saves write to ResultName
 * plus an extension. The manual save also writes the spreadsheet beside the picture. A successful
 * save sets both menu flags in ResultFiles, and nothing in this file clears them.
 */
#include "output/resultimage.h"

#include "core/appfolders.h"
#include "core/errorlog.h"
#include "core/options.h"
#include "output/imagewriters.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace tegulor {

namespace {

QString fileNameOnly(const QString &path)
{
    // Both separators: the dialog may hold a name from another platform.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // lastIndexOf gives -1 when neither separator occurs, so cut + 1 is 0 and the whole path comes
    // back; "C:\pics/tiger.png" is cut after the later separator and gives "tiger.png".
    return path.mid(cut + 1);
}

// The name without its extension. A name without one is kept whole, so that
// "Tiger" does not lose letters and "Tiger.jpeg" does not keep its dot.
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Requiring dot > 0 rather than >= 0 keeps a name with only a leading dot, such as ".hidden",
    // whole.
    return dot > 0 ? name.left(dot) : name;
}

// Replaces a picture extension the name has, else appends: a result name
// such as "my.pic_Result" carries a dot that is not an extension.
QString withExtension(const QString &name, const QString &extension)
{
    static const QStringList pictureExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                  QStringLiteral("bmp"), QStringLiteral("png")};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the four listed extensions are replaced, and case is ignored: "Tiger.PNG" with ".jpg"
    // gives "Tiger.jpg", while "my.pic_Result" gives "my.pic_Result.jpg".
    if (dot > 0 && pictureExtensions.contains(name.mid(dot + 1), Qt::CaseInsensitive))
        return name.left(dot) + extension;
    return name + extension;
}

} // namespace

ResultImageFormat ChosenResultFormat(const Options &options)
{
    // PNG wins over BMP when both boxes are ticked, and JPEG is the fallback when neither is.
    if (options.CBPNG)
        return ResultImageFormat::Png;
    if (options.CBBMP)
        return ResultImageFormat::Bmp;
    return ResultImageFormat::Jpeg;
}

QString ResultExtension(ResultImageFormat format)
{
    switch (format) {
    case ResultImageFormat::Jpeg: return QStringLiteral(".jpg");
    case ResultImageFormat::Bmp: return QStringLiteral(".bmp");
    case ResultImageFormat::Png: return QStringLiteral(".png");
    }
    // Reached only for a value outside the enum, since the switch covers all three.
    return QStringLiteral(".png");
}

void DefineSaveName(AppFolders &folders, ResultFiles &files, const QString &suffix)
{
    // ResultFolder is reset to PicturesFolder each time, so any folder in the dialog name is
    // dropped: PicturesFolder "/p", dialog "/x/Tiger.jpeg" and suffix "_Result" give
    // "/p/Tiger_Result".
    folders.ResultFolder = folders.PicturesFolder;
    files.ResultName = folders.ResultFolder + QLatin1Char('/')
                       + withoutExtension(fileNameOnly(files.SaveDialogFileName)) + suffix;
    // Storing the full ResultName back is what SavedMosaicPath later strips to a file name again.
    files.SaveDialogFileName = files.ResultName;
}

void NameResultAfterPictureLoad(AppFolders &folders, ResultFiles &files, const QString &picturePath)
{
    files.SaveDialogFileName = picturePath;
    DefineSaveName(folders, files, QStringLiteral("_Result"));
}

bool WriteResultImage(const QImage &picture, const QString &path, ResultImageFormat format,
                      int jpegQuality, QString *error)
{
    std::unique_ptr<ImageWriter> writer;
    switch (format) {
    case ResultImageFormat::Jpeg: writer = std::make_unique<JpegWriter>(); break;
    case ResultImageFormat::Bmp: writer = std::make_unique<BmpWriter>(); break;
    case ResultImageFormat::Png: writer = std::make_unique<PngWriter>(); break;
    }
    // Only the JPEG quality is set here; every other setting keeps its default.
    OutputSettings settings;
    settings.JpegQuality = jpegQuality;
    writer->setSettings(settings);
    if (writer->writeImageFile(picture, path))
        return true;
    // The writer's own error text is handed back only when the caller passed somewhere to put it.
    if (error)
        *error = writer->errorString();
    return false;
}

int AutoSaveJpegQuality(AutoSaveRun run)
{
    return run == AutoSaveRun::Mosaic ? 90 : 100;
}

const char *AutoSaveErrorCode(AutoSaveRun run)
{
    switch (run) {
    case AutoSaveRun::Mosaic: return LogCode::E036;
    case AutoSaveRun::Duplo: return LogCode::E017;
    case AutoSaveRun::Pegboard: return LogCode::E037;
    }
    return LogCode::E036;
}

QString AutoSaveResult(const QImage &picture, const Options &options, ResultFiles &files, AutoSaveRun run)
{
    if (!options.CBAutoSave)
        return QString();
    // The DUPLO and pegboard runs write PNG too when it is the chosen format,
    // so that "Show saved mosaic" finds the file it names.
    const ResultImageFormat format = ChosenResultFormat(options);
    const QString path = files.ResultName + ResultExtension(format);
    // An empty ResultName is logged under the run's code just like a failed write, and nothing is
    // written; no error text is asked for, only the log entry.
    if (files.ResultName.isEmpty()
        || !WriteResultImage(picture, path, format, AutoSaveJpegQuality(run))) {
        WriteLog(AutoSaveErrorCode(run));
        return QString();
    }
    files.ShowMosaicEnabled = true;
    files.OpenXlsEnabled = true;
    return path;
}

QString SavePictureDialogTitle()
{
    return QStringLiteral("Save file");
}

QString SavePictureFilter()
{
    // The dialog counts these filters from 1, and SaveFinalMosaic maps them: 1 ("All") and 2 give
    // JPEG, 3 BMP, 4 PNG.
    return QStringLiteral("All (*.jpg *.bmp *.png);;Compressed bitmaps (*.jpg);;Bitmaps (*.bmp);;"
                          "Portable Network Graphics (*.png)");
}

ManualSaveResult SaveFinalMosaic(const QImage &picture, const QString &chosenFile, int filterIndex,
                                 AppFolders &folders, ResultFiles &files,
                                 const ResultSpreadsheetWriter &writeSpreadsheet)
{
    ManualSaveResult result;
    constexpr int jpegQuality = 90;
    files.SaveDialogFileName = chosenFile;
    // The empty suffix keeps the chosen name as it is: "/any/Tiger.png" becomes ResultName
    // "<PicturesFolder>/Tiger", and the extension is added from the filter below.
    DefineSaveName(folders, files, QString());
    ResultImageFormat format = ResultImageFormat::Jpeg;
    // Any index other than 3 or 4 writes JPEG, whatever extension the chosen name carried.
    if (filterIndex == 3)
        format = ResultImageFormat::Bmp;
    else if (filterIndex == 4)
        format = ResultImageFormat::Png;
    result.ImagePath = files.ResultName + ResultExtension(format);
    // A failed image write returns at once with Ok false, so no spreadsheet is written and the
    // menu flags are left as they were.
    if (!WriteResultImage(picture, result.ImagePath, format, jpegQuality, &result.Error))
        return result;
    result.SpreadsheetPath = files.ResultName + QStringLiteral(".xls");
    if (writeSpreadsheet)
        writeSpreadsheet(result.SpreadsheetPath);
    files.ShowMosaicEnabled = true;
    files.OpenXlsEnabled = true;
    result.Ok = true;
    return result;
}

QString SavedMosaicPath(const AppFolders &folders, const ResultFiles &files, const Options &options)
{
    // SaveDialogFileName holds the full ResultName here, so fileNameOnly strips its folder and
    // ResultFolder is put back; the extension follows the current option boxes, not the format of
    // the last save.
    return folders.ResultFolder + QLatin1Char('/')
           + withExtension(fileNameOnly(files.SaveDialogFileName), ResultExtension(ChosenResultFormat(options)));
}

QString ResultsFolderPath(const AppFolders &folders)
{
    return folders.ResultFolder;
}

} // namespace tegulor
