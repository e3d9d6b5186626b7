#pragma once
// Brings the source picture's colour states up to date with the options and
// shows them: the source view Img_L (with the photo filter burnt in when
// "Apply photo filter" is ticked, as a run will see it) and the "Picture
// colors" chart PictCols. Shared by the "Prepare" and "Transparency" panels.
#include <QImage>

class QWidget;

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

// The picture the source view shows: Working, with the filter when ticked.
QImage SourceViewPicture(const AppState &state);

// Recomputes (UpdateSourceColours) and refreshes Img_L and PictCols found
// under `host` (the main window); missing widgets are skipped.
void ShowSourceColours(AppState &state, QWidget *host);

} // namespace tegulor::ui
