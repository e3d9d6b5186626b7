/*
 * Recomputes the source picture's colour states from the options and pushes the result into the
 * main window's source view and picture-colour chart, found by object name.
 */
#include "ui/sourcecolourview.h"

#include "app/appstate.h"
#include "picture/sourcecolours.h"
#include "picture/workpicture.h"
#include "ui/imageview.h"
#include "ui/picturechart.h"

#include <QLabel>
#include <QPixmap>

namespace tegulor::ui {

QImage SourceViewPicture(const AppState &state)
{
    return MakeWorkPicture(state.source, state.options);
}

void ShowSourceColours(AppState &state, QWidget *host)
{
    if (!state.source.isLoaded())
        return;
    UpdateSourceColours(state.source, state.options);
    // Marks the prepared picture stale so its next user rebuilds it from the new colours.
    state.source.PreparedPictureValid = false;
    // Without a host only the state is updated.
    if (!host)
        return;
    const QImage shown = SourceViewPicture(state);
    if (auto *view = host->findChild<ImageView *>(QStringLiteral("Img_L")))
        view->setImage(shown); // zoom, scroll position and selection stay
    if (auto *chart = host->findChild<QLabel *>(QStringLiteral("PictCols")))
        chart->setPixmap(QPixmap::fromImage(
            DrawPictureChart(shown, state.mosaic.GridWidth, state.mosaic.GridHeight)));
}

} // namespace tegulor::ui
