#pragma once
// The floating windows that show one option panel at a time (ToolWindow,
// PreferencesWindow): always on top of the main window, a fixed client size
// (the panel's), a close button only. Closing by the user marks the window
// closed; the panel stays inside until the next command moves it home.
#include <QWidget>

namespace tegulor::ui {

class FloatingWindow : public QWidget {
    Q_OBJECT
public:
    FloatingWindow(const QString &name, QWidget *mainWindow);

    bool isOpen() const { return m_open; }
    // Client area of exactly this size.
    void setClientSize(const QSize &size);
    // Centred on the screen of the main window, then shown.
    void showCentred();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_open = false;
};

} // namespace tegulor::ui
