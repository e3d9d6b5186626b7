/*
 * Runs the creation of a combination table as a sequence of dialogs and hands the work to the
 * combo creation code. CreateCombos asks for the folder and name, checks what would be replaced,
 * makes the pictures and, on confirmation, calls BuildComboLibrary. BuildComboLibrary builds the
 * table from those pictures, makes it the app's DataFile, loads it and computes its shades again.
 * Both return a ComboLibraryResult whose outcome stays Declined when the user backs out of a
 * dialog, and AppState changes only after a table has been written.
 */
#include "app/combolibrary.h"

#include "app/appstate.h"
#include "app/tableloading.h"
#include "bricklink/combocreation.h"
#include "core/dialogs.h"
#include "engine/render/shades.h"

#include <QDir>
#include <QFileInfo>

namespace tegulor {

namespace {

QString tablePathFor(const AppState &state, const QString &name)
{
    // Tables are kept in the colour tables folder as "<name>.xml"; CreateCombos uses this path to
    // look for an existing table.
    return QDir(state.folders.ColourTablesFolder).absoluteFilePath(name + QStringLiteral(".xml"));
}

} // namespace

ComboLibraryResult BuildComboLibrary(AppState &state, const QString &pictureFolder, const QString &name,
                                     int priceKind, const std::vector<ComboPicture> &pictures, bool replace,
                                     Dialogs &dialogs, Progress &progress)
{
    ComboLibraryResult result;
    result.pictureFolder = pictureFolder;
    ComboTableRequest request;
    request.PictureFolder = pictureFolder;
    request.Name = name;
    request.TablesFolder = state.folders.ColourTablesFolder;
    request.DatabaseVersion = state.options.DatabaseVersion;
    request.PriceKind = priceKind;
    // When the current table has no positive Unity, 100 is used; CreateCombos follows the same
    // rule.
    request.Unity = state.library.Unity > 0 ? state.library.Unity : 100;
    request.Replace = replace;
    request.Pictures = pictures;
    const ComboTableResult built = BuildComboTable(request, state.bricklink, progress);
    result.tablePath = built.Path;
    // A cancelled build leaves AppState untouched, though the path is still reported.
    if (built.Status == ComboTableStatus::Cancelled) {
        result.outcome = ComboLibraryOutcome::Cancelled;
        return result;
    }
    // Any status other than Written or Cancelled is shown as an error with the builder's message.
    if (built.Status != ComboTableStatus::Written) {
        dialogs.error(built.Message);
        result.outcome = ComboLibraryOutcome::TableFailed;
        return result;
    }
    // DataFile is switched before LoadCurrentTable, and the shades are computed after it from
    // state.library with the current depth and shade options.
    state.folders.BricksFolder = QDir(pictureFolder).absolutePath();
    state.OldDataFile = state.DataFile;
    state.DataFile = built.Path;
    LoadCurrentTable(state, dialogs);
    state.shades = ComputeShades(state.library, state.options.DepthSpin, state.options.ShadeEdit);
    result.outcome = ComboLibraryOutcome::Created;
    return result;
}

ComboLibraryResult CreateCombos(AppState &state, const BrickLinkMatrix &matrix, const BrickLinkPicks &picks,
                                int priceKind, Dialogs &dialogs, Progress &progress)
{
    ComboLibraryResult result;
    // An empty answer means the folder dialog was cancelled, and the outcome stays Declined.
    const QString folder = dialogs.chooseFolder(QStringLiteral("Select folder"), state.folders.PicturesFolder);
    if (folder.isEmpty())
        return result;
    const std::optional<QString> answer =
        dialogs.askText(QStringLiteral("Tegulor combos"), QStringLiteral("Name"), QString());
    // A cancelled or blank name also stops with Declined.
    if (!answer || answer->trimmed().isEmpty())
        return result;
    const QString name = answer->trimmed();
    // A name ComboTableNameProblem refuses comes back as a non-empty message, which is shown as a
    // warning.
    if (const QString problem = ComboTableNameProblem(name); !problem.isEmpty()) {
        dialogs.warn(problem);
        result.outcome = ComboLibraryOutcome::Refused;
        return result;
    }

    ComboPicturesRequest request;
    request.Folder = folder;
    request.Name = name;
    request.PriceKind = priceKind;
    request.Unity = state.library.Unity > 0 ? state.library.Unity : 100;
    // The pictures go to a subfolder named after the table.
    result.pictureFolder = QDir(folder).absoluteFilePath(name);
    result.tablePath = tablePathFor(state, name);

    // One question for everything that would be replaced.
    const int older = static_cast<int>(ListedPictures(result.pictureFolder).size());
    const bool tableExists = QFileInfo::exists(result.tablePath);
    if (older > 0 || tableExists) {
        QStringList what;
        if (older > 0)
            what << QStringLiteral("%1 holds %2 older pictures").arg(result.pictureFolder).arg(older);
        if (tableExists)
            what << QStringLiteral("the table %1 exists").arg(result.tablePath);
        // On No nothing on disk is touched and the outcome stays Declined; on Yes, Replace is set
        // for the picture step, and the table build below is always called with replace on.
        if (!dialogs.askYesNo(what.join(QStringLiteral(" and ")) + QStringLiteral(".\rReplace them?")))
            return result;
        request.Replace = true;
    }

    // Pictures are made from the picked colours of the matrix; skipped colours are named in a
    // warning but do not stop the run.
    const ComboPicturesResult made = CreateComboPictures(matrix, picks.colours, request, progress);
    result.made = static_cast<int>(made.Pictures.size());
    result.failed = static_cast<int>(made.Failed.size());
    result.skipped = static_cast<int>(made.Skipped.size());
    if (!made.Skipped.isEmpty())
        dialogs.warn(QStringLiteral("These colours were left out, their names cannot be part of a picture "
                                    "name:\r")
                     + made.Skipped.join(QLatin1Char('\r')));
    switch (made.Status) {
    case ComboStatus::Made:
        break;
    case ComboStatus::Cancelled:
        result.outcome = ComboLibraryOutcome::Cancelled;
        return result;
    case ComboStatus::NoneMade:
        dialogs.error(made.Message);
        result.outcome = ComboLibraryOutcome::NoPictures;
        return result;
    // Any other status is shown as a warning and counted as Refused.
    default:
        dialogs.warn(made.Message);
        result.outcome = ComboLibraryOutcome::Refused;
        return result;
    }

    // Turning down the table keeps the written pictures. Example: 2 failed and 18 made are
    // reported as "2 of 20".
    if (!dialogs.askYesNo(QStringLiteral("Do you want to continue with automated library creation?"))) {
        result.outcome = ComboLibraryOutcome::PicturesOnly;
        if (result.failed > 0)
            dialogs.warn(QStringLiteral("%1 of %2 pictures could not be saved.")
                             .arg(result.failed)
                             .arg(result.failed + result.made));
        return result;
    }
    // The table is built from the folder and picture list that the picture step reports, with
    // replace on, since the user has already agreed to it.
    const ComboLibraryResult built =
        BuildComboLibrary(state, made.PictureFolder, name, priceKind, made.Pictures, true, dialogs, progress);
    result.outcome = built.outcome;
    result.tablePath = built.tablePath;
    // A failed build has already shown its message inside BuildComboLibrary, so only its outcome
    // and path are copied here.
    if (built.outcome != ComboLibraryOutcome::Created)
        return result;
    // Saves that failed are reported with the same failed-of-total count as above; the success
    // message appears only when every picture was saved.
    if (result.failed > 0)
        dialogs.warn(QStringLiteral("The table was written without %1 of %2 pictures, which could not be saved.")
                         .arg(result.failed)
                         .arg(result.failed + result.made));
    else
        dialogs.inform(QStringLiteral("New table successfully created"));
    return result;
}

} // namespace tegulor
