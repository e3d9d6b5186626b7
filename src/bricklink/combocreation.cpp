/*
 * Makes plate combination pictures and their colour table from BrickLink data. CreateComboPictures
 * checks the table name, the two plate parts and the master pictures, then clears or refuses the
 * target folder. It draws one BMP for each pair of a picked colour sold as the square part and one
 * sold as the round part, and records each picture's cost. BuildComboTable analyses a picture
 * folder and refuses any file that does not split into two known colours. It then rebuilds a
 * library, applies the recorded costs and writes the table. Failures come back as a status and a
 * message, and folder and write errors are also logged as E016.
 */
#include "bricklink/combocreation.h"

#include "bricklink/bricklinkreader.h"
#include "bricklink/comboimages.h"
#include "bricklink/combonames.h"
#include "bricklink/combopricing.h"
#include "core/errorlog.h"
#include "library/datasetwriter.h"
#include "modes/photolibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QSaveFile>

namespace tegulor {

namespace {

// The picked rows whose quantity cell of `column` is a whole number.
std::vector<int> rowsSelling(const BrickLinkMatrix &matrix, const std::vector<bool> &picked, int column)
{
    // Rows beyond the length of `picked` count as unpicked. Any whole-number quantity qualifies,
    // including "0".
    std::vector<int> rows;
    for (int row = 0; row < matrix.rowCount(); ++row)
        if (row < static_cast<int>(picked.size()) && picked[static_cast<std::size_t>(row)]
            && ParseBrickLinkWholeNumber(matrix.quantity(column, row)))
            rows.push_back(row);
    return rows;
}

bool savePicture(const QImage &picture, const QString &path)
{
    // Writes to a temporary file that replaces the target only on commit; cancelWriting drops it,
    // so a failed encode leaves no partial picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool isComboPicture(const QString &file)
{
    // Both the suffix and numbers that parse from the name are required.
    return file.endsWith(QLatin1String("_Combo.bmp")) && ComboNumbersOf(file).has_value();
}

} // namespace

QString ComboTableNameProblem(const QString &name)
{
    // Adds two rules on top of IsUsableTableName: no leading or trailing blanks, and no control
    // characters in the loop below.
    if (!IsUsableTableName(name) || name.trimmed() != name)
        return QStringLiteral("A table name must not be empty, start or end with blanks, nor hold \"/\", "
                              "\"\\\" or \"..\": \"%1\"")
            .arg(name);
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A table name must not hold control characters.");
    return {};
}

QStringList ListedPictures(const QString &folder)
{
    // A missing path or a path that is not a folder lists nothing, so a new table name starts with
    // no old pictures.
    return QFileInfo(folder).isDir() ? PictureFolderFiles(folder) : QStringList();
}

ComboPicturesResult CreateComboPictures(const BrickLinkMatrix &matrix, const std::vector<bool> &pickedRows,
                                        const ComboPicturesRequest &request, Progress &progress)
{
    ComboPicturesResult result;
    if (const QString problem = ComboTableNameProblem(request.Name); !problem.isEmpty()) {
        result.Status = ComboStatus::BadName;
        result.Message = problem;
        return result;
    }
    // The picture folder is named after the table and sits inside request.Folder.
    result.PictureFolder = QDir(request.Folder).absoluteFilePath(request.Name);

    const BrickLinkData *data = matrix.data();
    // If either part is missing, creation stops with that part's ID; when both are missing, the
    // square part is named.
    const int squareColumn = data ? data->catalogueIndexOf(QLatin1String(SquarePlatePart)) : -1;
    const int roundColumn = data ? data->catalogueIndexOf(QLatin1String(RoundPlatePart)) : -1;
    if (squareColumn < 0 || roundColumn < 0) {
        result.Status = ComboStatus::MissingPart;
        result.Message = QStringLiteral("The BrickLink catalogue has no part %1; no combination was made.")
                             .arg(QLatin1String(squareColumn < 0 ? SquarePlatePart : RoundPlatePart));
        return result;
    }

    // An empty ImagesFolder falls back to ComboImagesFolder().
    const QString imagesFolder = request.ImagesFolder.isEmpty() ? ComboImagesFolder() : request.ImagesFolder;
    const ComboMasters masters = LoadComboMasters(imagesFolder);
    if (!masters.isValid()) {
        result.Status = ComboStatus::NoMasters;
        result.Message = QStringLiteral("The plate pictures %1, %2 and %3 cannot be read from %4.")
                             .arg(QLatin1String(MasterSquareFile), QLatin1String(MasterRoundSolidFile),
                                  QLatin1String(MasterRoundTransparentFile), imagesFolder);
        return result;
    }

    // The rebuild reads the whole folder: older pictures would join the new
    // table, so they are replaced only when allowed, and a folder holding
    // pictures of another kind is left alone.
    result.OldPictures = ListedPictures(result.PictureFolder);
    QStringList foreign;
    // Any file that is not a combination picture stops the run, even when Replace is set.
    for (const QString &file : std::as_const(result.OldPictures))
        if (!isComboPicture(file))
            foreign << file;
    if (!foreign.isEmpty()) {
        result.Status = ComboStatus::OtherPictures;
        result.Message = QStringLiteral("The folder %1 holds pictures that are not plate combinations (%2); "
                                        "choose another table name.")
                             .arg(result.PictureFolder, foreign.join(QStringLiteral(", ")));
        return result;
    }
    // Replace matters only when old combination pictures exist.
    if (!result.OldPictures.isEmpty() && !request.Replace) {
        result.Status = ComboStatus::OldPictures;
        result.Message = QStringLiteral("The folder %1 already holds %2 combination pictures.")
                             .arg(result.PictureFolder)
                             .arg(result.OldPictures.size());
        return result;
    }
    if (!QDir().mkpath(result.PictureFolder)) {
        WriteLog(LogCode::E016);
        result.Status = ComboStatus::FolderFailed;
        result.Message = QStringLiteral("The folder %1 cannot be made.").arg(result.PictureFolder);
        return result;
    }
    // Old pictures are removed before drawing; if one removal fails, the ones before it are
    // already gone.
    for (const QString &file : std::as_const(result.OldPictures)) {
        if (!QFile::remove(QDir(result.PictureFolder).filePath(file))) {
            WriteLog(LogCode::E016);
            result.Status = ComboStatus::FolderFailed;
            result.Message = QStringLiteral("The older picture %1 cannot be removed.")
                                 .arg(QDir(result.PictureFolder).filePath(file));
            return result;
        }
    }

    // Colours whose names would not split back or would leave the folder are
    // left out and named.
    const auto usable = [&](const std::vector<int> &rows) {
        std::vector<int> kept;
        for (int row : rows) {
            const BrickLinkColour &colour = data->colours[static_cast<std::size_t>(row)];
            if (const QString problem = ComboColourNameProblem(colour.Name); problem.isEmpty())
                kept.push_back(row);
            else if (const QString text = QStringLiteral("%1 (%2) %3").arg(colour.Name).arg(colour.Number).arg(problem);
                     !result.Skipped.contains(text))
                result.Skipped << text;
        }
        return kept;
    };
    // Both lists keep matrix row order, which is also the drawing order.
    const std::vector<int> squares = usable(rowsSelling(matrix, pickedRows, squareColumn));
    const std::vector<int> rounds = usable(rowsSelling(matrix, pickedRows, roundColumn));

    // Cancellation is checked only between square colours, so once a square colour starts, all its
    // rounds are drawn before the next check.
    progress.start(matrix.rowCount(), QStringLiteral("Progress of table creation"));
    for (int s : squares) {
        if (!progress.active()) {
            result.Status = ComboStatus::Cancelled;
            result.Message = QStringLiteral("The creation was cancelled.");
            progress.finish();
            return result;
        }
        const BrickLinkColour &square = data->colours[static_cast<std::size_t>(s)];
        const QRgb squareRgb = ColourFromHex(square.Hex, square.Red, square.Green, square.Blue);
        for (int r : rounds) {
            const BrickLinkColour &round = data->colours[static_cast<std::size_t>(r)];
            // Transparency is decided from the round colour's name only.
            const QImage picture = DrawCombo(masters, squareRgb, ColourFromHex(round.Hex, round.Red, round.Green, round.Blue),
                                             IsTransparentColourName(round.Name));
            const QString file = ComboPictureName(square.Name, round.Name, square.Number, round.Number);
            // A failed save is logged and named in Failed, and drawing goes on; only saved
            // pictures get a cost.
            if (!savePicture(picture, QDir(result.PictureFolder).filePath(file))) {
                WriteLog(LogCode::E016);
                result.Failed << file;
                continue;
            }
            // The cost combines the two plate prices of the chosen kind, scaled by Unity.
            const int cost = ComboCost(
                PlatePriceText(*data, QLatin1String(SquarePlatePart), square.Number, request.PriceKind),
                PlatePriceText(*data, QLatin1String(RoundPlatePart), round.Number, request.PriceKind), request.Unity);
            result.Pictures.push_back({file, cost});
        }
        progress.step();
    }
    progress.finish();
    // The message tells apart no matching pair at all and pairs that were drawn but none of which
    // saved; for example, three failed saves give "None of the 3 pictures could be saved".
    if (result.Pictures.empty()) {
        result.Status = ComboStatus::NoneMade;
        result.Message = result.Failed.isEmpty()
                             ? QStringLiteral("No picked colour is sold both as part %1 and as part %2; no "
                                              "combination was made.")
                                   .arg(QLatin1String(SquarePlatePart), QLatin1String(RoundPlatePart))
                             : QStringLiteral("None of the %1 pictures could be saved in %2.")
                                   .arg(result.Failed.size())
                                   .arg(result.PictureFolder);
        return result;
    }
    result.Status = ComboStatus::Made;
    return result;
}

ComboTableResult BuildComboTable(const ComboTableRequest &request, const BrickLinkData &data, Progress &progress)
{
    ComboTableResult result;
    if (const QString problem = ComboTableNameProblem(request.Name); !problem.isEmpty()) {
        result.Status = ComboTableStatus::BadName;
        result.Message = problem;
        return result;
    }
    // The table file is the name plus ".xml" inside TablesFolder.
    result.Path = QDir(request.TablesFolder).absoluteFilePath(request.Name + QStringLiteral(".xml"));
    if (QFileInfo::exists(result.Path) && !request.Replace) {
        result.Status = ComboTableStatus::Exists;
        result.Message = QStringLiteral("The table %1 exists already.").arg(result.Path);
        return result;
    }
    // Analyses every picture in the folder, not just those listed in request.Pictures.
    result.Analysis = AnalysePictureFolder(QDir(request.PictureFolder).absolutePath(), progress);
    if (result.Analysis.cancelled) {
        result.Status = ComboTableStatus::Cancelled;
        result.Message = QStringLiteral("The analysis of the pictures was cancelled.");
        return result;
    }
    // A single file that does not split into two known colours blocks the whole table.
    for (const PictureRecord &p : result.Analysis.Pictures)
        if (!SplitCombo(p.File, data))
            result.NotCombinations << p.File;
    if (!result.NotCombinations.isEmpty()) {
        result.Status = ComboTableStatus::NotCombinations;
        result.Message = QStringLiteral("%1 pictures of %2 are not combinations of known BrickLink colours (%3); "
                                        "no table was written.")
                             .arg(result.NotCombinations.size())
                             .arg(request.PictureFolder, result.NotCombinations.join(QStringLiteral(", ")));
        return result;
    }
    BrickLibrary &library = result.Library;
    library.Unity = request.Unity;
    // Unity is set both before the rebuild and again after it, so the written table carries
    // request.Unity whatever the rebuild left.
    if (!RebuildLibraryFromPictures(library, result.Analysis, data, true,
                                    ComboPricingHooks(data, request.PriceKind))) {
        result.Status = ComboTableStatus::NoPictures;
        result.Message = QStringLiteral("The folder %1 holds no usable combination picture.").arg(request.PictureFolder);
        return result;
    }
    library.Unity = request.Unity;
    library.UsesBrickLink = true;
    library.HasCombos = true;
    // The costs of the pictures just made, by picture name.
    QHash<QString, int> costs;
    for (const ComboPicture &p : request.Pictures)
        costs.insert(p.File, p.Cost);
    // Only the first shape is repriced, using each colour's 1 by 1 picture name. Pictures not
    // listed in the request keep the cost the rebuild gave them.
    const int shape = library.ShapeCount > 0 ? 0 : -1;
    for (int c = 0; c < library.ColourCount && shape >= 0; ++c) {
        const auto cost = costs.constFind(library.pictureFile(c, 1, 1));
        if (cost != costs.cend() && library.entry(shape, c).Available == 1)
            library.entry(shape, c).Cost = *cost;
    }
    library.buildEntryTexts();

    const TableWriteContext context{result.Analysis.Folder, request.DatabaseVersion, {}};
    // A failure to make the tables folder and a failure to write the table both lead to
    // WriteFailed and an E016 log entry.
    if (!QDir().mkpath(request.TablesFolder) || !WriteLegoTable(library, result.Path, context)) {
        WriteLog(LogCode::E016);
        result.Status = ComboTableStatus::WriteFailed;
        result.Message = QStringLiteral("The table %1 could not be written.").arg(result.Path);
        return result;
    }
    result.Status = ComboTableStatus::Written;
    return result;
}

} // namespace tegulor
