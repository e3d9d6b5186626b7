/*
 * Supplies the About dialog: a fixed-size dialog that deletes itself when closed, showing a
 * painted logo, a one-line description and a version string. VersionText shortens a dotted version
 * from the TEGULOR_VERSION macro, LogoPixmap paints the logo into a transparent square pixmap, and
 * the constructor places the three labels at fixed positions.
 */
#include "ui/aboutbox.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace tegulor::ui {

QString VersionText(const QString &fileVersion)
{
    const QStringList parts = fileVersion.split(QLatin1Char('.'));
    // With fewer than two parts the string is shown as it is after "v", so "7" gives "v7".
    if (parts.size() < 2)
        return QStringLiteral("v") + fileVersion;
    QString text = QStringLiteral("v") + parts.at(0) + QLatin1Char('.') + parts.at(1) + QStringLiteral(" build ");
    int dots = 0;
    int i = 0;
    // Scans to just past the third dot. With only two or three parts, dots stays below 3 and
    // nothing follows " build ", so "7.2" gives "v7.2 build ".
    for (; i < fileVersion.size() && dots < 3; ++i) {
        if (fileVersion.at(i) == QLatin1Char('.'))
            ++dots;
    }
    if (dots == 3)
        text += fileVersion.mid(i, 3);
    return text;
}

QPixmap LogoPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(201, 26, 9);
    p.setPen(QPen(red.darker(150), 1));
    p.setBrush(red);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 10.0, size / 10.0);
    // The square inside the 1-pixel margin is split into 2 x 2 cells. Each stud is drawn as a
    // darker disc shifted by 15 % of its radius, then the lighter stud on top.
    const double cell = (size - 2) / 2.0;
    const double r = cell * 0.32;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const QPointF c(1 + cell * (i + 0.5), 1 + cell * (j + 0.5));
            p.setBrush(red.darker(130));
            p.drawEllipse(c + QPointF(r * 0.15, r * 0.15), r, r);
            p.setBrush(red.lighter(115));
            p.drawEllipse(c, r, r);
        }
    }
    return pixmap;
}

AboutBox::AboutBox(const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(caption);
    setFixedSize(400, 90);
    // The dialog frees itself when closed, so a caller must not keep its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("AboutLogo"));
    logo->setGeometry(12, 13, 64, 64);
    logo->setPixmap(LogoPixmap(64));

    auto *line = new QLabel(QStringLiteral("Tegulor turns pictures into buildable brick, Ministeck and bead mosaics."), this);
    line->setObjectName(QStringLiteral("AboutText"));
    line->setWordWrap(true);
    line->setGeometry(90, 14, 300, 36);

    auto *version = new QLabel(VersionText(QStringLiteral(TEGULOR_VERSION)), this);
    version->setObjectName(QStringLiteral("AboutVersion"));
    version->setGeometry(90, 56, 300, 20);
}

} // namespace tegulor::ui
