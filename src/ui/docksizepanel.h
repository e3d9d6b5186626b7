#pragma once
// The "Mosaic size" panel (DockSize): stud grid size, baseplates, output size
// and the 3-D look. Binds values only; the size handlers connect to its
// controls.
#include "ui/optionbindings.h"

#include <QWidget>
#include <memory>

namespace Ui {
class DockSize;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class DockSizePanel : public QWidget {
    Q_OBJECT
public:
    DockSizePanel(AppState &state, QWidget *parent);
    ~DockSizePanel() override;

    OptionBindings &bindings() { return m_bindings; }

private:
    AppState &m_state;
    std::unique_ptr<Ui::DockSize> m_ui;
    OptionBindings m_bindings;
};

} // namespace tegulor::ui
