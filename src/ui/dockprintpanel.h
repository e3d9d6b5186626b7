#pragma once
// The "Print special" panel (DockPrint): studs per page (PrintHor, 8..69),
// the page count it gives (PagesLbl, "across x down"), the PDF save type
// (RBTypeA / RBTypeB) and the Print and Cancel buttons. Print writes the
// PDF blueprint of the last finished mosaic under the results folder as
// <picture>.pdf and opens it in the desktop's viewer.
//
// Contract:
// - A blueprint file that another program holds (one we cannot open for
//   reading and writing) gets messages 281 and 282 on two lines and nothing
//   is written.
// - While a blueprint is written the panel is busy and a second Print does
//   nothing; the flag is cleared after the save, also after a failed one.
// - A failed save or a file no viewer opens is logged as "Error E025",
//   without a message. Print and Cancel then ask to close the tool window.
// - A Ministeck result has no blueprint yet: Print stays disabled with a
//   tooltip saying so.
#include "ui/optionbindings.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class DockPrint;
}

namespace tegulor {
struct AppState;
class Dialogs;
struct MosaicResult;
} // namespace tegulor

namespace tegulor::ui {

class DockPrintPanel : public QWidget {
    Q_OBJECT
public:
    // The last finished mosaic, nullptr when none stands.
    using ResultSource = std::function<const MosaicResult *()>;

    DockPrintPanel(AppState &state, Dialogs &dialogs, ResultSource result, QWidget *parent);
    ~DockPrintPanel() override;

    OptionBindings &bindings() { return m_bindings; }
    bool busy() const { return m_busy; }

    // PagesLbl for the current N and grid (also PrintHor's change handler);
    // enables Print for a result it can draw.
    void CalculateSpecialPages();
    // The Print button: writes and opens the blueprint. Returns the path
    // written, empty when nothing was.
    QString PrintSpecialPages();
    // The Cancel button.
    void PrintCancel();

    // Where Print writes: the results folder and the picture's name with ".pdf".
    QString blueprintPath() const;

Q_SIGNALS:
    // The tool window holding the panel should close.
    void closeRequested();

private:
    AppState &m_state;
    Dialogs &m_dialogs;
    ResultSource m_result;
    std::unique_ptr<Ui::DockPrint> m_ui;
    OptionBindings m_bindings;
    bool m_busy = false;
};

// Where a blueprint of `result` is written: the results folder and the
// picture's name with ".pdf".
QString BlueprintPathFor(const AppState &state, const MosaicResult *result);

} // namespace tegulor::ui
