#include "picture/imageio.h"

#include "picture/psdreader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <array>
#include <cstring>
#include <limits>

namespace tegulor {

namespace {

// Formats read through Qt. Vector and icon formats are left out on purpose:
// their "size" is not a pixel count that the budget can judge.
bool isAcceptedQtFormat(const QByteArray &format)
{
    static const std::array<const char *, 7> accepted = {"bmp", "jpeg", "png", "gif",
                                                         "pbm", "pgm", "ppm"};
    for (const char *name : accepted)
        if (format == name)
            return true;
    return false;
}

quint32 le32(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// EMF: an EMR_HEADER record (type 1) whose signature at offset 40 is " EMF".
// WMF: the placeable header's key 0x9AC6CDD7, or a plain metafile header
// (type 1 or 2, header size 9 words, version 0x0100 or 0x0300).
bool isMetafile(const QByteArray &head)
{
    if (head.size() >= 44 && le32(head, 0) == 1 && std::memcmp(head.constData() + 40, " EMF", 4) == 0)
        return true;
    if (head.size() >= 4 && le32(head, 0) == 0x9AC6CDD7u)
        return true;
    if (head.size() >= 6) {
        const auto *p = reinterpret_cast<const unsigned char *>(head.constData());
        const int type = p[0] | (p[1] << 8);
        const int words = p[2] | (p[3] << 8);
        const int version = p[4] | (p[5] << 8);
        if ((type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300))
            return true;
    }
    return false;
}

// A JPEG whose entropy-coded data is cut off has no end-of-image marker
// (FF D9) after its first start-of-scan marker (FF DA). Inside scan data a
// 0xFF byte is always followed by 00 or a restart marker, so the first FF D9
// after the scan is the real end. Qt's decoder would fill the missing part
// with grey and call it a success.
bool jpegHasEnd(QIODevice &device)
{
    const qint64 start = device.pos();
    device.seek(0);
    bool inScan = false;
    bool end = false;
    unsigned char previous = 0;
    QByteArray chunk;
    while (!end) {
        chunk = device.read(1 << 20);
        if (chunk.isEmpty())
            break;
        for (const char c : chunk) {
            const auto b = static_cast<unsigned char>(c);
            if (previous == 0xFF) {
                if (b == 0xDA)
                    inScan = true;
                else if (b == 0xD9 && inScan) {
                    end = true;
                    break;
                }
            }
            previous = b;
        }
    }
    device.seek(start);
    return end;
}

// The size a BMP header declares. Qt's reader gives no size for headers it
// finds insane (a side of 16384 or more), yet those deserve the "too large"
// answer rather than "damaged".
QSize bmpDeclaredSize(const QByteArray &head)
{
    if (head.size() < 26 || !head.startsWith("BM"))
        return {};
    const quint32 infoSize = le32(head, 14);
    const auto *p = reinterpret_cast<const unsigned char *>(head.constData());
    if (infoSize == 12) // BITMAPCOREHEADER: 16-bit sides
        return QSize(p[18] | (p[19] << 8), p[20] | (p[21] << 8));
    const qint32 w = static_cast<qint32>(le32(head, 18));
    const qint32 h = static_cast<qint32>(le32(head, 22));
    if (w <= 0 || h == 0 || h == std::numeric_limits<qint32>::min())
        return {};
    return QSize(w, h < 0 ? -h : h);
}

QString fileLabel(const QString &path)
{
    return QFileInfo(path).fileName();
}

PictureReadResult failure(PictureReadStatus status, const QString &path, const QString &reason)
{
    PictureReadResult result;
    result.status = status;
    result.error = QStringLiteral("The picture \"%1\" cannot be opened: %2").arg(fileLabel(path), reason);
    return result;
}

QString tooLargeReason(qint64 w, qint64 h, qint64 budget)
{
    return QStringLiteral("it measures %1 x %2 pixels, more than the %3 pixels this program reads.")
        .arg(w)
        .arg(h)
        .arg(budget);
}

PictureReadResult readPsd(QFile &file, const QString &path, qint64 budget)
{
    const PsdHeader header = ReadPsdHeader(file);
    if (!header.valid)
        return failure(PictureReadStatus::Damaged, path, QStringLiteral("its Photoshop header is damaged."));
    if (header.width * header.height > budget)
        return failure(PictureReadStatus::TooLarge, path, tooLargeReason(header.width, header.height, budget));
    if (header.version != 1 || header.colourMode != 3)
        return failure(PictureReadStatus::NotAPicture, path,
                       QStringLiteral("only RGB Photoshop files are supported."));
    PictureReadResult result;
    QString reason;
    result.image = ReadPsdPicture(file, &result.hasAlpha, &reason);
    if (result.image.isNull())
        return failure(PictureReadStatus::Damaged, path,
                       QStringLiteral("the Photoshop data is damaged (%1).").arg(reason));
    result.status = PictureReadStatus::Ok;
    result.format = QStringLiteral("psd");
    result.headerSize = QSize(static_cast<int>(header.width), static_cast<int>(header.height));
    return result;
}

} // namespace

PictureReadResult ReadPictureFile(const QString &path, qint64 pixelBudget)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return failure(PictureReadStatus::Missing, path, QStringLiteral("the file cannot be found or opened."));
    if (file.size() == 0)
        return failure(PictureReadStatus::Empty, path, QStringLiteral("the file is empty."));

    const QByteArray head = file.peek(64);
    if (LooksLikePsd(head))
        return readPsd(file, path, pixelBudget);
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool metafileName = suffix == QLatin1String("emf") || suffix == QLatin1String("wmf");
    const auto metafileRefused = [&path] {
        return failure(PictureReadStatus::Metafile, path,
                       QStringLiteral("Windows metafiles (EMF, WMF) are not supported. "
                                      "Please save the picture as PNG or JPEG first."));
    };
    if (isMetafile(head))
        return metafileRefused();

    // The reader decides the format from the content alone, so a text file
    // named ".png" is refused and a PNG named ".jpg" is read.
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    // Second line of defence behind the header check below: Qt itself
    // refuses allocations above the budget (4 bytes per pixel).
    reader.setAllocationLimit(static_cast<int>((pixelBudget * 4 + (1 << 20) - 1) >> 20) + 1);
    const QByteArray format = reader.format();
    if ((format.isEmpty() || !isAcceptedQtFormat(format)) && metafileName)
        return metafileRefused();
    if (format.isEmpty() || !isAcceptedQtFormat(format))
        return failure(PictureReadStatus::NotAPicture, path,
                       QStringLiteral("the file is not a picture in a supported format."));

    QSize declared = reader.size();
    if (!declared.isValid() && format == "bmp")
        declared = bmpDeclaredSize(head);
    if (declared.isValid()
        && static_cast<qint64>(declared.width()) * declared.height() > pixelBudget)
        return failure(PictureReadStatus::TooLarge, path,
                       tooLargeReason(declared.width(), declared.height(), pixelBudget));
    if (format == "jpeg" && !jpegHasEnd(file))
        return failure(PictureReadStatus::Damaged, path, QStringLiteral("the JPEG data is incomplete."));

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        const bool unsupported = reader.error() == QImageReader::UnsupportedFormatError;
        return failure(unsupported ? PictureReadStatus::NotAPicture : PictureReadStatus::Damaged, path,
                       QStringLiteral("the picture data is damaged (%1).").arg(reader.errorString()));
    }
    if (static_cast<qint64>(image.width()) * image.height() > pixelBudget)
        return failure(PictureReadStatus::TooLarge, path,
                       tooLargeReason(image.width(), image.height(), pixelBudget));

    PictureReadResult result;
    result.status = PictureReadStatus::Ok;
    result.hasAlpha = image.hasAlphaChannel();
    result.format = QString::fromLatin1(format);
    result.headerSize = declared;
    result.image = image.convertToFormat(QImage::Format_ARGB32);
    if (result.image.isNull())
        return failure(PictureReadStatus::TooLarge, path, QStringLiteral("there is not enough memory."));
    return result;
}

QString OpenPictureFilter()
{
    return QStringLiteral(
        "All (*.bmp;*.jpg;*.jpeg;*.png;*.psd;*.gif;*.emf;*.wmf)|*.bmp;*.jpg;*.png;*.emf;*.wmf|"
        "Bitmaps (*.bmp)|*.bmp|Compressed bitmaps (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
        "Portable Network Graphics (*.png)|*.png|Photoshop files (*.psd)|*.psd|"
        "Graphics Interchange Format (*.gif)|*.gif|Enhanced Metafiles (*.emf)|*.emf|"
        "Metafiles (*.wmf)|*.wmf");
}

} // namespace tegulor
