#pragma once
// The Preferences panel (PrefsPanel): result image formats, resampling,
// currency and price unity, overview guidelines, update check. Binds values;
// the currency list sets CurrencyCode at once (SelectCurrency).
#include "ui/optionbindings.h"

#include <QWidget>
#include <memory>

namespace Ui {
class PrefsPanel;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class PrefsPanelWidget : public QWidget {
    Q_OBJECT
public:
    PrefsPanelWidget(AppState &state, QWidget *parent);
    ~PrefsPanelWidget() override;

    OptionBindings &bindings() { return m_bindings; }
    // The Xbox swatch shows the edge colour of the options.
    void showEdgeColour();

Q_SIGNALS:
    // The price-unity box was edited and left (the table's unity rules run).
    void unityEdited(const QString &text);

private:
    AppState &m_state;
    std::unique_ptr<Ui::PrefsPanel> m_ui;
    OptionBindings m_bindings;
};

} // namespace tegulor::ui
