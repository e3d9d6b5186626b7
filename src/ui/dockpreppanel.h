#pragma once
// The "Prepare" panel (DockPrep) as far as it stands: the colour charts of
// the group " Color requirements" (PictCols, LibCols). The colour filter
// controls arrive with the picture preparation.
#include "ui/optionbindings.h"

#include <QWidget>
#include <memory>

namespace Ui {
class DockPrep;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class DockPrepPanel : public QWidget {
    Q_OBJECT
public:
    DockPrepPanel(AppState &state, QWidget *parent);
    ~DockPrepPanel() override;

    OptionBindings &bindings() { return m_bindings; }

private:
    AppState &m_state;
    std::unique_ptr<Ui::DockPrep> m_ui;
    OptionBindings m_bindings;
};

} // namespace tegulor::ui
