/*
 * Records a drawn selection together with the stud counts at that moment, and builds the window
 * caption and the source-view hint from the file's name and the loaded picture's size.
 */
#include "picture/sourcepicture.h"

#include "core/textformat.h"

#include <QFileInfo>

namespace tegulor {

void SaveSelection(SourcePicture &source, const PictureSelection &selection, int gridWidth,
                   int gridHeight)
{
    source.Selection = selection;
    source.SelectionStuds = {gridWidth, gridHeight};
}

QString SourceCaption(const SourcePicture &source)
{
    return QStringLiteral("Tegulor - ") + QFileInfo(source.File).fileName();
}

QString SourceHint(const SourcePicture &source)
{
    return Format("%s - %d x %d pixels",
                  {QFileInfo(source.File).fileName(), source.Loaded.width(), source.Loaded.height()});
}

} // namespace tegulor
