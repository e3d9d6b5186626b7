/*
 * Carries out the colour table editor's save, write and convert commands and its CSV export and
 * import, between a TableEditor, a BrickLibrary and their files. A save first moves the editor
 * into the library (SaveEditorIntoLibrary), then writes it (WriteEditedTable). The CSV commands
 * wrap BuildTableCsv and ImportTableCsv with file access and report through Dialogs and
 * InterfaceTexts.
 */
#include "library/tableeditcommands.h"

#include "core/atomicfile.h"
#include "core/errorlog.h"
#include "library/librarykind.h"

#include <QFile>
#include <QFileInfo>

namespace tegulor {

namespace {

// A file that exists but cannot be opened for reading and writing counts as
// held by another program.
bool inUse(const QString &path, QIODevice::OpenMode mode)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // A directory at the path is treated as in use, since it cannot be opened as the file.
    if (info.isDir())
        return true;
    QFile file(path);
    if (!file.open(mode))
        return true;
    file.close();
    return false;
}

bool refuseCells(const TableEditor &editor, const BrickLibrary &library, Dialogs &dialogs)
{
    if (const std::optional<QString> problem = editor.cellProblem(library)) {
        dialogs.error(*problem);
        return true;
    }
    return false;
}

} // namespace

bool SaveEditorIntoLibrary(TableEditor &editor, BrickLibrary &library, Dialogs &dialogs)
{
    // Cells are checked only when the editor was built; an unbuilt editor goes straight to
    // SaveColorTable.
    if (editor.built() && refuseCells(editor, library, dialogs))
        return false;
    editor.SaveColorTable(library);
    return true;
}

bool WriteEditedTable(TableEditor &editor, BrickLibrary &library, const QString &path,
                      const TableWriteContext &context)
{
    // Entry texts are rebuilt first, so the file reflects the library's current values.
    library.buildEntryTexts();
    if (!WriteTableForKind(library, path, context)) {
        // Marking the editor changed again keeps ConfirmDropEdits asking before the unsaved edits
        // are lost.
        editor.markChanged();
        return false;
    }
    if (editor.built())
        editor.DisableInactiveColours();
    return true;
}

bool WriteEditorAsMinisteck(const TableEditor &editor, const BrickLibrary &library, const QString &path,
                            const TableWriteContext &context)
{
    // The conversion takes the boxes and names only; the cells do not matter.
    TableEditor filled = editor;
    // Works on a copy, leaving the caller's editor as it is, and rebuilds the copy when it is
    // unbuilt or its colour count differs from the library's.
    if (!filled.built() || filled.colourCount() != library.ColourCount)
        filled.build(library);
    return WriteMinisteckTable(filled.CreateMinisteckTable(library), path, context);
}

bool ConfirmDropEdits(const TableEditor &editor, const QString &question, Dialogs &dialogs)
{
    return !editor.changed() || dialogs.askYesNo(question);
}

QString WithXmlExtension(const QString &path)
{
    const QFileInfo info(path);
    // Examples: "a.XML" becomes "a.xml", "a.txt" becomes "a.xml", "a" becomes "a.xml", and
    // ".profile", whose base name is empty, becomes ".profile.xml".
    if (info.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        return path.left(path.size() - info.suffix().size()) + QStringLiteral("xml");
    if (info.suffix().isEmpty() || info.completeBaseName().isEmpty())
        return path + QStringLiteral(".xml");
    return path.left(path.size() - info.suffix().size()) + QStringLiteral("xml");
}

bool ExportTableCsv(const BrickLibrary &library, const QString &tableFile, const QString &csvPath,
                    const InterfaceTexts &texts, Dialogs &dialogs)
{
    if (inUse(csvPath, QIODevice::ReadWrite)) {
        dialogs.warn(texts.it(281));
        return false;
    }
    // Only the table's file name, without its folder, goes on the first line. A failed write is
    // logged as E028.
    if (!WriteFileAtomically(csvPath, BuildTableCsv(library, QFileInfo(tableFile).fileName()))) {
        WriteLog(LogCode::E028);
        return false;
    }
    dialogs.inform(texts.it(450) + QLatin1Char('\r') + csvPath);
    return true;
}

CsvImport ImportTableCsvFile(const QString &csvPath, BrickLibrary &library, const QString &tableFile,
                             const InterfaceTexts &texts, Dialogs &dialogs, TableEditor *editor)
{
    QFile file(csvPath);
    // A directory or an unreadable file gives text 281; the result keeps its default Refused
    // status with the reason set.
    if (!QFileInfo(csvPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        dialogs.warn(texts.it(281));
        CsvImport r;
        r.reason = QStringLiteral("the file cannot be read: %1").arg(csvPath);
        return r;
    }
    const QByteArray contents = file.readAll();
    file.close();
    CsvImport result = ImportTableCsv(contents, library, QFileInfo(tableFile).fileName(), texts, dialogs);
    // OtherTable was already warned about inside ImportTableCsv, so only a Refused result gets
    // this warning.
    if (result.status == CsvImportStatus::Refused) {
        dialogs.warn(QStringLiteral("The CSV file does not fit the colour table; nothing was read.\r") + result.reason);
        return result;
    }
    if (!result.ok())
        return result;
    library.buildEntryTexts();
    if (editor)
        editor->markNotBuilt();
    if (!result.kept.isEmpty())
        dialogs.warn(QStringLiteral("These values of the CSV file were not read; the table keeps its own:\r")
                     + result.kept.join(QLatin1Char('\r')));
    CheckIdenticalColours(library, texts, dialogs);
    return result;
}

} // namespace tegulor
