/*
 * Builds a new picture table from a folder and writes it to the tables folder. The steps run in a
 * fixed order: name check, existing-file check, analysis, library rebuild, then write. Each
 * failure returns at once with its status and message, and the result keeps the path, analysis and
 * library reached by then.
 */
#include "modes/phototable.h"

#include "core/errorlog.h"
#include "library/datasetwriter.h"
#include "modes/photolibrary.h"

#include <QDir>
#include <QFileInfo>

namespace tegulor {

QString PictureTablePath(const QString &tablesFolder, const QString &name)
{
    // Only the file name is trimmed, so " Cats " becomes "Cats.xml", while the name check runs on
    // the untrimmed text.
    return QDir(tablesFolder).filePath(name.trimmed() + QStringLiteral(".xml"));
}

PictureTableResult BuildPictureTable(const PictureTableRequest &request, const BrickLinkData &catalogue,
                                     Progress &progress)
{
    PictureTableResult result;
    if (!IsUsableTableName(request.Name)) {
        result.Status = PictureTableStatus::BadName;
        result.Message = QStringLiteral("A table name must not be empty nor hold \"/\", \"\\\" or \"..\": \"%1\"")
                             .arg(request.Name);
        return result;
    }
    result.Path = PictureTablePath(request.TablesFolder, request.Name);
    // Replace lets an existing table file be overwritten.
    if (QFileInfo::exists(result.Path) && !request.Replace) {
        result.Status = PictureTableStatus::Exists;
        result.Message = QStringLiteral("The table %1 exists already.").arg(result.Path);
        return result;
    }
    // The absolute folder path becomes the analysis Folder, which is then written into the table.
    result.Analysis = AnalysePictureFolder(QDir(request.PictureFolder).absolutePath(), progress);
    if (result.Analysis.cancelled) {
        result.Status = PictureTableStatus::Cancelled;
        result.Message = QStringLiteral("The analysis of the pictures was cancelled.");
        return result;
    }
    // Passing true gives every entry a cost of 10; no hooks are passed, so combinations are not
    // tried.
    if (!RebuildLibraryFromPictures(result.Library, result.Analysis, catalogue, true)) {
        result.Status = PictureTableStatus::NoPictures;
        result.Message = QStringLiteral("The folder %1 holds no usable picture (\".bmp\" or \".jpg\" files named "
                                        "group_name, at least 60 pixels on each side).")
                             .arg(request.PictureFolder);
        return result;
    }
    // Set after the rebuild, which does not touch Unity.
    result.Library.Unity = 100;
    const TableWriteContext context{result.Analysis.Folder, request.DatabaseVersion, {}};
    // A failure to create the folder and a failure to write the file are logged and reported
    // alike.
    if (!QDir().mkpath(request.TablesFolder) || !WriteLegoTable(result.Library, result.Path, context)) {
        WriteLog(LogCode::E003);
        result.Status = PictureTableStatus::WriteFailed;
        result.Message = QStringLiteral("The table %1 could not be written.").arg(result.Path);
        return result;
    }
    result.Status = PictureTableStatus::Written;
    return result;
}

} // namespace tegulor
