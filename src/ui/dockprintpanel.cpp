/*
 * Sets up the Print special panel and writes the PDF blueprint of the last finished mosaic. The
 * result callback is asked anew on each use, so the page count and the Print button follow
 * whatever result stands at that moment; with none, the page count uses the state's grid size and
 * Print is disabled. Printing checks that the target file is not held, sets a busy flag, writes
 * with a progress callback that keeps the window drawn, opens the file with the desktop, and then
 * asks the tool window to close whether or not the write succeeded.
 */
#include "ui/dockprintpanel.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/pdf/pdfblueprintsettings.h"
#include "output/pdf/pdfblueprintwriter.h"
#include "output/pdf/pdfsections.h"
#include "ui/desktopopener.h"
#include "ui_dockprint.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace tegulor::ui {

namespace {

// A file another program holds: it exists and cannot be opened for reading
// and writing.
bool heldByAnotherProgram(const QString &path)
{
    // A missing file counts as free; an existing file that fails a read-write open counts as held,
    // whatever the reason the open failed.
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadWrite))
        return true;
    file.close();
    return false;
}

} // namespace

DockPrintPanel::DockPrintPanel(AppState &state, Dialogs &dialogs, ResultSource result, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_result(std::move(result))
    , m_ui(std::make_unique<Ui::DockPrint>())
{
    m_ui->setupUi(this);
    // Label15 keeps its designer text when the language has no text 217.
    if (!state.texts.it(217).isEmpty())
        m_ui->Label15->setText(state.texts.it(217) + QLatin1Char(':'));
    // The range is set before the binding loads the stored value, so QSpinBox clamps that value
    // into the allowed studs per page.
    m_ui->PrintHor->setRange(PdfBlueprintOptions::MinStudsPerPage, PdfBlueprintOptions::MaxStudsPerPage);
    m_bindings.bind(m_ui->PrintHor, state.options.PrintHor);
    m_bindings.bind(m_ui->RBTypeA, state.options.RBTypeA);
    m_bindings.bind(m_ui->RBTypeB, state.options.RBTypeB);
    m_bindings.load();
    // Each change of studs per page recounts the pages; the call at the end of the constructor
    // gives the first count.
    connect(m_ui->PrintHor, qOverload<int>(&QSpinBox::valueChanged), this, [this] { CalculateSpecialPages(); });
    connect(m_ui->PrintBtn, &QPushButton::clicked, this, [this] { PrintSpecialPages(); });
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &DockPrintPanel::PrintCancel);
    CalculateSpecialPages();
}

DockPrintPanel::~DockPrintPanel() = default;

void DockPrintPanel::CalculateSpecialPages()
{
    const MosaicResult *result = m_result ? m_result() : nullptr;
    const int width = result ? result->GridWidth : m_state.mosaic.GridWidth;
    const int height = result ? result->GridHeight : m_state.mosaic.GridHeight;
    const SectionGrid grid(width, height, m_ui->PrintHor->value());
    m_ui->PagesLbl->setText(Format("%d x %d", {grid.across(), grid.down()}));

    // Print is enabled only when a result exists and is valid.
    m_ui->PrintBtn->setEnabled(result && result->valid);
}

QString DockPrintPanel::blueprintPath() const
{
    return BlueprintPathFor(m_state, m_result ? m_result() : nullptr);
}

QString BlueprintPathFor(const AppState &state, const MosaicResult *result)
{
    // The picture name comes from the state's source file first, then from the result's own
    // picture path, else it is empty.
    const QString picture = !state.SourceFile.isEmpty() ? state.SourceFile
                            : result                    ? result->PicturePath
                                                        : QString();
    // Without a results folder, the folder of the results name is used.
    QString folder = state.folders.ResultFolder;
    if (folder.isEmpty())
        folder = QFileInfo(state.results.ResultName).absolutePath();
    return BlueprintPdfPath(folder + QStringLiteral("/x"), picture);
}

QString DockPrintPanel::PrintSpecialPages()
{
    const MosaicResult *result = m_result ? m_result() : nullptr;
    // Refused while a write is running, or when there is no valid result; the empty return means
    // nothing was written.
    if (m_busy || !result || !result->valid)
        return {};
    const QString path = blueprintPath();
    if (heldByAnotherProgram(path)) {
        m_dialogs.warn(m_state.texts.it(281) + QLatin1Char('\r') + m_state.texts.it(282));
        return {};
    }
    // Busy is set before the event-pumping write, so a call that arrives during the write returns
    // at the check above.
    m_busy = true;
    PdfBlueprintOptions options = PdfBlueprintOptionsFrom(m_state.options, m_state.sizing.SizePanel);
    options.StudsPerPage = m_ui->PrintHor->value();
    // RBTypeB gives type 2; any other state, RBTypeA included, gives type 1.
    options.Type = m_ui->RBTypeB->isChecked() ? 2 : 1;
    // Pump the window's events between sections so it stays drawn.
    options.Progress = [](int, int) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The table's kind picks the brick or the Ministeck blueprint; a failed
    // save logs that blueprint's error code.
    const bool written = WritePdfBlueprint(*result, path, m_state.texts, options);
    QApplication::restoreOverrideCursor();
    m_busy = false;
    // A log entry is written only when the file was written but the desktop could not open it,
    // with a code chosen by the result's kind.
    if (written && !OpenWithDesktop(path))
        WriteLog(result->Kind == LibraryKind::Ministeck ? "Error E032" : "Error E025");
    Q_EMIT closeRequested();
    return written ? path : QString();
}

void DockPrintPanel::PrintCancel()
{
    Q_EMIT closeRequested();
}

} // namespace tegulor::ui
