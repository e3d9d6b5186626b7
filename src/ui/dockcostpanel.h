#pragma once
// The "Ministeck sets" panel (DockCost): the Ministeck layout options and the
// prices of one set and one strip. Binds values only; the run reads them from
// the options record.
#include "ui/optionbindings.h"

#include <QWidget>
#include <memory>

namespace Ui {
class DockCost;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class DockCostPanel : public QWidget {
    Q_OBJECT
public:
    DockCostPanel(AppState &state, QWidget *parent);
    ~DockCostPanel() override;

    OptionBindings &bindings() { return m_bindings; }

private:
    std::unique_ptr<Ui::DockCost> m_ui;
    OptionBindings m_bindings;
};

} // namespace tegulor::ui
