#pragma once
// The start-up notice: a small window titled "Confirmation", centred on the
// screen, always on top, without border icons, at least 420 x 100 client
// pixels and as large as its texts need, shown without waiting. Its check box sets Options::NoticeDismissed (stored
// at exit); its button closes the window.
#include <QWidget>

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class StartupNotice : public QWidget {
    Q_OBJECT
public:
    StartupNotice(AppState &state, QWidget *mainWindow);
};

} // namespace tegulor::ui
