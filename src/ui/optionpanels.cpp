/*
 * Keeps a map from panel number to the panel's layout, widget, home page and designed size. add
 * creates each panel on its home page; changeTab and changeData move a panel into the tool or the
 * preferences floating window through showIn, which first sends that window's previous panel home
 * with moveHome. Panels and home pages are held by QPointer, so a destroyed widget reads as null.
 * m_toolHeld and m_prefsHeld record which panel each window holds, and m_docked records the last
 * panel moved out.
 */
#include "ui/optionpanels.h"

#include "ui/floatingwindow.h"
#include "ui/translator.h"

#include <QTabWidget>
#include <QWidget>

namespace tegulor::ui {

OptionPanels::OptionPanels(QWidget *mainWindow, QTabWidget *pageControl)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
    , m_pageControl(pageControl)
{
}

QWidget *OptionPanels::add(const PanelLayout &spec)
{
    // An existing widget of that name anywhere under the page control is reused; otherwise a new
    // tab is added, titled with the home page's name.
    QWidget *home = m_pageControl->findChild<QWidget *>(spec.homePage);
    if (!home) {
        home = new QWidget;
        home->setObjectName(spec.homePage);
        m_pageControl->addTab(home, spec.homePage);
    }
    QWidget *panel = spec.create(home);
    // The panel is parented to its home page again after create, whatever parent the factory gave
    // it.
    panel->setObjectName(spec.panel);
    panel->setParent(home);
    panel->move(0, 0);
    Entry entry;
    entry.spec = spec;
    entry.panel = panel;
    entry.home = home;
    // The size taken right after creation is the designed size that the floating windows use
    // later.
    entry.size = panel->size();
    // Adding the same number again replaces the earlier entry.
    m_panels[spec.number] = entry;
    return panel;
}

QWidget *OptionPanels::panel(int number) const
{
    const auto it = m_panels.find(number);
    return it == m_panels.end() ? nullptr : it->second.panel.data();
}

QWidget *OptionPanels::homePage(int number) const
{
    const auto it = m_panels.find(number);
    return it == m_panels.end() ? nullptr : it->second.home.data();
}

QSize OptionPanels::designedSize(int number) const
{
    const auto it = m_panels.find(number);
    return it == m_panels.end() ? QSize() : it->second.size;
}

QString OptionPanels::captionFor(int number) const
{
    const auto it = m_panels.find(number);
    if (it == m_panels.end())
        return {};
    const PanelLayout &spec = it->second.spec;
    // Example: a sender captioned "&Options" gives "Options". When no sender of that name is
    // found, the panel's window title is used instead.
    if (spec.caption == PanelLayout::Caption::Sender) {
        if (QObject *sender = m_mainWindow->findChild<QObject *>(spec.sender)) {
            QString caption = CaptionOf(sender);
            caption.remove(QLatin1Char('&'));
            // Check-box captions carry a leading blank; a title does not.
            return caption.trimmed();
        }
    }
    return it->second.panel ? it->second.panel->windowTitle().trimmed() : QString();
}

void OptionPanels::retitle()
{
    if (m_toolWindow && m_toolHeld >= 0)
        m_toolWindow->setWindowTitle(captionFor(m_toolHeld));
    if (m_prefsWindow && m_prefsHeld >= 0)
        m_prefsWindow->setWindowTitle(captionFor(m_prefsHeld));
}

void OptionPanels::moveHome(int number)
{
    const auto it = m_panels.find(number);
    if (it == m_panels.end() || !it->second.panel || !it->second.home)
        return;
    QWidget *panel = it->second.panel;
    panel->setParent(it->second.home);
    panel->move(0, 0);
    panel->show();
    // Whichever window held this panel is marked as holding none.
    if (m_toolHeld == number)
        m_toolHeld = -1;
    if (m_prefsHeld == number)
        m_prefsHeld = -1;
}

void OptionPanels::showIn(QPointer<FloatingWindow> &window, const QString &name, int number,
                          int &heldPanel)
{
    const auto it = m_panels.find(number);
    if (it == m_panels.end() || !it->second.panel)
        return;
    // A window holds one panel: whatever it holds goes home first (also a
    // panel left in a window the user closed).
    if (heldPanel >= 0)
        moveHome(heldPanel);

    const QSize size = it->second.size;
    const QString caption = captionFor(number);
    // A closed window is scheduled for deletion and replaced by a new, centred one; an open window
    // keeps its place and is only resized.
    if (!window || !window->isOpen()) {
        if (window)
            window->deleteLater();
        window = new FloatingWindow(name, m_mainWindow);
        window->setWindowTitle(caption);
        window->setClientSize(size);
        window->showCentred();
    } else {
        window->setClientSize(size);
    }
    window->setWindowTitle(caption);
    QWidget *panel = it->second.panel;
    panel->setParent(window);
    panel->move(0, 0);
    panel->resize(size);
    panel->show();
    heldPanel = number;
    m_docked = number;
    Q_EMIT panelShown(number);
}

void OptionPanels::changeTab(int number)
{
    // A tool panel (0..9) that was last moved out goes home first; the preferences panel stays in
    // its window.
    if (m_docked >= 0 && m_docked <= 9)
        moveHome(m_docked);
    showIn(m_toolWindow, QStringLiteral("ToolWindow"), number, m_toolHeld);
}

void OptionPanels::changeData()
{
    // The preferences panel goes home first only when it was the last panel moved out.
    if (m_docked == PreferencesPanel)
        moveHome(PreferencesPanel);
    showIn(m_prefsWindow, QStringLiteral("PreferencesWindow"), PreferencesPanel, m_prefsHeld);
}

void OptionPanels::closeToolWindow()
{
    if (m_toolWindow && m_toolWindow->isOpen())
        m_toolWindow->close();
}

void OptionPanels::closePreferencesWindow()
{
    if (m_prefsWindow && m_prefsWindow->isOpen())
        m_prefsWindow->close();
}

} // namespace tegulor::ui
