#pragma once
// The "Color matching" panel (DockColor): colour mode, limits, custom
// colours and colour sorting. Binds values only; the matching options are
// read from the options record by the run.
#include "ui/optionbindings.h"

#include <QWidget>
#include <memory>

namespace Ui {
class DockColor;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class DockColorPanel : public QWidget {
    Q_OBJECT
public:
    DockColorPanel(AppState &state, QWidget *parent);
    ~DockColorPanel() override;

    OptionBindings &bindings() { return m_bindings; }

private:
    AppState &m_state;
    std::unique_ptr<Ui::DockColor> m_ui;
    OptionBindings m_bindings;
};

} // namespace tegulor::ui
