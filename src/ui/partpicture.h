#pragma once
// The picture of a BrickLink part ("<part ID>.jpg" in the catalogue folder)
// shown in a label of the BrickLink windows.
#include <QString>

class QLabel;

namespace tegulor::ui {

// Whether a part ID can name a picture file: a plain file name, so an ID
// such as "../x" or "a/b" never becomes a path.
bool IsPlainPartId(const QString &partId);

// Shows the part's picture in `label`, scaled to it. A missing or unreadable
// picture, or an ID that is no plain file name, leaves the picture shown
// before (false).
bool ShowPartPicture(QLabel *label, const QString &catalogueFolder, const QString &partId);

} // namespace tegulor::ui
