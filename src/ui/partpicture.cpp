/*
 * Shows a part's JPEG picture, looked up as "<ID>.jpg" in a catalogue folder, in a label, but only
 * after the ID passes a plain-name check. That check keeps every built path inside the folder.
 */
#include "ui/partpicture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace tegulor::ui {

bool IsPlainPartId(const QString &id)
{
    // Rejects both separator kinds, any "..", a leading dot and a colon, so "a/b", ".x" and "C:x"
    // all fail.
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\'))
           && !id.contains(QLatin1String("..")) && !id.startsWith(QLatin1Char('.')) && !id.contains(QLatin1Char(':'));
}

bool ShowPartPicture(QLabel *label, const QString &catalogueFolder, const QString &partId)
{
    if (!label || !IsPlainPartId(partId))
        return false;
    const QString file = catalogueFolder + QLatin1Char('/') + partId + QStringLiteral(".jpg");
    if (!QFileInfo(file).isFile())
        return false;
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    label->setPixmap(
        QPixmap::fromImage(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    label->setProperty("partId", partId);
    return true;
}

} // namespace tegulor::ui
