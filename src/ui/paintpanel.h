#pragma once
// The paint palette panel (PaintPanel) and its floating window: the palette
// files of the standards folder in PaintBox, the chosen palette's colours in
// the owner-drawn StandardList and the StdCols strip, StandardBtn and
// Label39 replacing the colour table by the palette, and the list's pop-up
// menu (StandardPopMenu) saving the current table as a dataset for LEGO,
// DUPLO, Ministeck or beads. The bead panel shows its bead sets here too.
//
// The panel's palette is its own: the colour matcher's PaletteBox reads its
// palette from the file each time (MatcherPalette), so choosing one there
// never changes what this list shows or what StandardBtn applies.
//
// A palette file that cannot be read empties the list (the message names
// file and line): applying then warns that there is no palette and the
// current table stays.
#include "app/palettecommands.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QPushButton;

namespace tegulor
{
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui
{

class FloatingWindow;

// One line of StandardList: filled with the colour, a blank and the text at
// the line's left and top, black on light colours and white on dark ones.
void StandardListDrawItem(
    QPainter *painter, const QRect &line, const QColor &colour, const QString &text);

class PaintPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PanelWidth = 260;
    static constexpr int PanelHeight = 430;

    PaintPanel(AppState &state, Dialogs &dialogs, QWidget *mainWindow, QWidget *home);

    // The palette files of the standards folder into PaintBox, and "None"
    // (551) followed by the same names into the matcher's PaletteBox (when
    // given); both select their first entry, whose palette is then shown.
    void listPalettes(QComboBox *matcherBox);
    bool palettesAvailable() const;

    // The list shows this palette under this name (a bead set).
    void showPalette(const StandardPalette &palette, const QString &name);
    const StandardPalette &palette() const { return m_palette; }
    const QString &paletteName() const { return m_name; }

    // After every table load: Label39 is offered again unless a palette
    // from Label39 stands for the table.
    void tableLoaded();

    // Replaces the colour table by the shown palette (no question).
    bool replaceLibrary(PaletteTrigger trigger);

    // "Paintbrush colours": the panel in its floating window (caption 329).
    void ShowStandardPalette();
    bool windowOpen() const;
    FloatingWindow *paintWindow() const;

public Q_SLOTS:
    void PaintBoxChange();
    void StandardBtnClick();
    void Label39Click();
    void SaveAsDataset(PaletteDatasetKind kind);

Q_SIGNALS:
    // The colour table was replaced: the window refreshes its lists and
    // shows the status text; the table editor takes the caption.
    void libraryReplaced(const QString &statusText, const QString &editorCaption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void drawStrip();
    void moveHome();

    AppState &m_state;
    Dialogs &m_dialogs;
    QWidget *m_mainWindow;
    QWidget *m_home;
    QComboBox *m_paintBox = nullptr;
    QPushButton *m_apply = nullptr;
    QLabel *m_strip = nullptr;
    QLabel *m_label39 = nullptr;
    QListWidget *m_list = nullptr;
    QMenu *m_menu = nullptr;
    QPointer<FloatingWindow> m_window;
    StandardPalette m_palette;
    QString m_name;
};

} // namespace tegulor::ui
