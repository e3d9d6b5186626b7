#pragma once
// The option panels and the floating windows that show them. Every panel
// has a home page on the hidden page control (PageControl1) and a number
// (DockedPanel); a command moves one panel into the single ToolWindow
// (numbers 0..9) or into the PreferencesWindow (12). Invariants: a panel is
// always either on its home page or in one floating window; each floating
// window holds at most one panel; dockedPanel() keeps the number of the last
// panel moved out, also after its window was closed.
//
// Adding a panel is one add() call: its number, names and a factory.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>
#include <map>

class QTabWidget;
class QWidget;

namespace tegulor::ui {

class FloatingWindow;

struct PanelLayout {
    // Where the floating window takes its caption from.
    enum class Caption { Sender, Panel };

    int number = -1;       // DockedPanel value: 0..9 tool panels, 12 preferences
    QString panel;         // objectName of the panel
    QString homePage;      // objectName of its page on PageControl1
    QString sender;        // objectName of the command that shows it (button or menu item)
    Caption caption = Caption::Sender;
    // Creates the panel (with its designed size) as a child of its home page.
    std::function<QWidget *(QWidget *homePage)> create;
};

class OptionPanels : public QObject {
    Q_OBJECT
public:
    static constexpr int PreferencesPanel = 12;

    // mainWindow: owner of the floating windows and where senders are found;
    // pageControl: the hidden page control holding the home pages.
    OptionPanels(QWidget *mainWindow, QTabWidget *pageControl);

    // Registers a panel and creates it on its home page (the page is added
    // to the page control when it is not there yet).
    QWidget *add(const PanelLayout &spec);

    QWidget *panel(int number) const;
    QWidget *homePage(int number) const;
    QSize designedSize(int number) const;
    bool has(int number) const { return m_panels.count(number) > 0; }

    int dockedPanel() const { return m_docked; }
    FloatingWindow *toolWindow() const { return m_toolWindow; }
    FloatingWindow *preferencesWindow() const { return m_prefsWindow; }

    // ChangeTab: shows tool panel number (0..9) in ToolWindow.
    void changeTab(int number);
    // ChangeData: shows the preferences panel in PreferencesWindow.
    void changeData();
    // Closes both floating windows (at exit).
    void closeToolWindow();
    void closePreferencesWindow();

    // The caption the floating window takes for a panel (without the
    // leading blank of check-box captions).
    QString captionFor(int number) const;
    // The floating windows' titles again from their panels' captions (after
    // a language switch).
    void retitle();

Q_SIGNALS:
    // A panel was moved into a floating window.
    void panelShown(int number);

private:
    struct Entry {
        PanelLayout spec;
        QPointer<QWidget> panel;
        QPointer<QWidget> home;
        QSize size;
    };
    void moveHome(int number);
    void showIn(QPointer<FloatingWindow> &window, const QString &name, int number, int &heldPanel);

    QWidget *m_mainWindow;
    QTabWidget *m_pageControl;
    std::map<int, Entry> m_panels;
    int m_docked = -1;
    QPointer<FloatingWindow> m_toolWindow;
    QPointer<FloatingWindow> m_prefsWindow;
    int m_toolHeld = -1;  // panel inside ToolWindow, -1 when none
    int m_prefsHeld = -1; // panel inside PreferencesWindow
};

} // namespace tegulor::ui
