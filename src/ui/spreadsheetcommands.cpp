/*
 * Writes a mosaic result's spreadsheet either in the legacy format through XlsWriter or as .xlsx
 * through XlsxWriter, both set up with the program's texts and spreadsheet options. Warnings and
 * failures reach the user through the dialogs object and the error log; the .xlsx path returns the
 * written file's path, or an empty string when nothing was written.
 */
#include "ui/spreadsheetcommands.h"

#include "app/appstate.h"
#include "app/spreadsheetsettings.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/spreadsheet/spreadsheetwriters.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace tegulor::ui {

namespace {

QString withXlsxExtension(const QString &file)
{
    const QFileInfo info(file);
    // The last extension is replaced, e.g. "/tmp/parts.v1.xls" gives "/tmp/parts.v1.xlsx".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xlsx");
}

// A file that exists but cannot be opened for writing is taken as held by
// another program.
bool heldByAnotherProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isWritable();
}

} // namespace

bool SpreadsheetCommands::writeLegacy(const MosaicResult &result, const QString &path)
{
    XlsWriter writer;
    writer.setTexts(m_state.texts);
    writer.setSpreadsheetOptions(SpreadsheetOptionsFrom(m_state.options));
    const bool ok = writer.writeFile(result, path);
    // The writer's warnings are shown even when the file was written.
    for (const QString &warning : writer.warnings())
        m_dialogs.warn(warning);
    if (!ok)
        WriteLog("Error E020");
    return ok;
}

QString SpreadsheetCommands::writeOpen(const MosaicResult &result, const QString &chosenFile)
{
    const QString path = withXlsxExtension(chosenFile);
    // Checked on the .xlsx path actually written, not on the name chosen in the dialog.
    if (heldByAnotherProgram(path)) {
        m_dialogs.warn(m_state.texts.it(281));
        return {};
    }
    // The small progress window: text 376 and "Progress (n%)".
    QWidget window(QApplication::activeWindow(), Qt::Tool | Qt::WindowStaysOnTopHint);
    window.setObjectName(QStringLiteral("SpreadsheetProgress"));
    window.resize(400, 60);
    auto *layout = new QVBoxLayout(&window);
    auto *caption = new QLabel(m_state.texts.it(376), &window);
    auto *line = new QLabel(&window);
    line->setObjectName(QStringLiteral("SpreadsheetProgressLine"));
    layout->addWidget(caption);
    layout->addWidget(line);
    window.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    XlsxWriter writer;
    writer.setTexts(m_state.texts);
    writer.setSpreadsheetOptions(SpreadsheetOptionsFrom(m_state.options));
    // Each step shows e.g. text 29 followed by " (40%)" and handles pending paint events but not
    // user input, so the window repaints while clicks and keys wait.
    writer.setProgress([&](int percent) {
        line->setText(Format("%s (%d", {m_state.texts.it(29), percent}) + QStringLiteral("%)"));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    const bool ok = writer.writeFile(result, path);
    // Text 377 replaces the progress line once writing ends, whether or not it succeeded.
    line->setText(m_state.texts.it(377));
    QApplication::restoreOverrideCursor();
    if (!ok) {
        WriteLog("Error E046");
        m_dialogs.error(writer.errorString());
        return {};
    }
    return path;
}

} // namespace tegulor::ui
