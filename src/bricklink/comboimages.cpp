/*
 * Loads the three grey masters as ARGB32, tints each by channel-wise multiplication and composes a
 * picture of a square plate with a round plate laid over it. It also turns BrickLink hex colour
 * text into a QRgb, falling back to the separate channel values.
 */
#include "bricklink/comboimages.h"

#include "core/shippeddata.h"

#include <QDir>
#include <QPainter>

namespace tegulor {

bool ComboMasters::isValid() const
{
    // Equal sizes matter because DrawCombo draws the disc at the origin of the square's picture
    // with no scaling.
    return !Square.isNull() && !RoundSolid.isNull() && !RoundTransparent.isNull()
           && Square.size() == RoundSolid.size() && Square.size() == RoundTransparent.size();
}

QString ComboImagesFolder()
{
    return ShippedFile(QStringLiteral("images"));
}

ComboMasters LoadComboMasters(const QString &folder)
{
    const auto load = [&folder](const char *name) {
        QImage image(QDir(folder).filePath(QLatin1String(name)));
        // A null image is returned as it is so isValid can see the failure. Converting the others
        // gives the tint loop a known 32-bit pixel layout.
        return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
    };
    return {load(MasterSquareFile), load(MasterRoundSolidFile), load(MasterRoundTransparentFile)};
}

QImage TintMaster(const QImage &master, QRgb colour)
{
    QImage tinted = master.convertToFormat(QImage::Format_ARGB32);
    const int r = qRed(colour);
    const int g = qGreen(colour);
    const int b = qBlue(colour);
    // x * c / 255 rounded, in integers.
    const auto mul = [](int x, int c) { return (x * c + 127) / 255; };
    for (int y = 0; y < tinted.height(); ++y) {
        // Reading a scanline as QRgb values relies on the conversion to ARGB32 just above.
        auto *line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            const QRgb p = line[x];
            // Example: a master grey of 200 under a colour channel of 128 gives (200*128+127)/255
            // = 100, and white 255 gives exactly 128. Alpha is kept, so the disc keeps its soft
            // edges.
            line[x] = qRgba(mul(qRed(p), r), mul(qGreen(p), g), mul(qBlue(p), b), qAlpha(p));
        }
    }
    return tinted;
}

bool IsTransparentColourName(const QString &name)
{
    return name.toLower().contains(QLatin1String("trans"));
}

QImage DrawCombo(const ComboMasters &masters, QRgb square, QRgb round, bool transparentRound)
{
    // Converting to RGB32 makes the result opaque, so the disc's alpha only blends onto the square
    // and never reaches the saved picture.
    QImage picture = TintMaster(masters.Square, square).convertToFormat(QImage::Format_RGB32);
    const QImage disc = TintMaster(transparentRound ? masters.RoundTransparent : masters.RoundSolid, round);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, disc);
    painter.end();
    return picture;
}

QRgb ColourFromHex(const QString &hex, int red, int green, int blue)
{
    const QString t = hex.trimmed();
    bool ok = false;
    const uint value = t.toUInt(&ok, 16);
    // Both the parse and the six-character length must hold. A leading "#" makes the parse fail,
    // and a three-digit form fails the length, so both fall back to the given channels.
    if (ok && t.size() == 6)
        return qRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    return qRgb(red, green, blue);
}

} // namespace tegulor
