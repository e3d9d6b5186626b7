#pragma once
// The colour list of the main window (ColorsList): one checkable line per
// table colour in index order, drawn by ColourListDelegate. The ticks are
// bound to LibraryColour::Ticked of the library given: a click writes the
// tick there, refill()/refreshTicks() read it back. The list never keeps a
// second copy of the ticks.
#include <QListWidget>

namespace tegulor {
class BrickLibrary;
}

namespace tegulor::ui {

class ColourList : public QListWidget {
    Q_OBJECT
public:
    explicit ColourList(QWidget *parent = nullptr);

    // The library whose colours the list shows (kept by pointer: the library
    // object lives in AppState and is replaced by assignment, never moved).
    void setLibrary(BrickLibrary *library);
    BrickLibrary *library() const { return m_library; }

    // One line per colour with its name and tick.
    void refill();
    // The ticks again from the library (after Reset colours, an iteration ...).
    void refreshTicks();

    // Height of one line in pixels.
    int lineHeight() const;

    // The designed list height: min(lines x line height, client height - reserve).
    static int designedHeight(int lines, int lineHeight, int clientHeight, int reserve);

Q_SIGNALS:
    // A line's tick changed by the user (after the library was updated).
    void tickChanged(int row, bool ticked);

private:
    void onItemChanged(QListWidgetItem *item);

    BrickLibrary *m_library = nullptr;
    bool m_filling = false;
};

} // namespace tegulor::ui
