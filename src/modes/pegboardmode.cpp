/*
 * Widget-free helpers of pegboard mode. The check box and thumbnail handlers update the
 * PegboardSelection passed in, a board's code is mapped to a pitch factor and then to a bead pitch
 * in drawing pixels, and the pictures of a folder are listed, looked up by name and read.
 * ReadPegboardPicture, PadPegboardToSource and CountBeadPegs all work on Format_ARGB32, so a peg
 * can be tested as the exact pixel value 0xFF000000. PegboardRun reads the chosen picture with
 * these, pads it and uses the pitch.
 */
#include "modes/pegboardmode.h"

#include "core/rounding.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace tegulor {

bool SelectPegboard(PegboardSelection &selection, bool checked)
{
    selection.PegboardMode = checked;
    // The result is the builder button's enabled state, which is always the opposite of the mode.
    return !checked;
}

void MultiPegClick(PegboardSelection &selection, const QString &file)
{
    selection.SelectedFile = file;
    // File and code change together, so the code always belongs to the chosen file.
    selection.PegboardCode = PegboardCodeOfFile(file);
}

std::optional<double> PegboardPitchFactor(const QString &code)
{
    // Codes must match exactly: "05" or " 5" give no factor.
    if (code == QLatin1String("1"))
        return 10.0;
    if (code == QLatin1String("5"))
        return 5.0;
    if (code == QLatin1String("2"))
        return 2.6;
    return std::nullopt;
}

std::optional<int> BeadPitchPixels(const QString &code, int pegEdit)
{
    const std::optional<double> k = PegboardPitchFactor(code);
    if (!k)
        return std::nullopt;
    // Example: code "5" with pegEdit 0 gives 4.1666665 x 5 x 2.54 = 52.92 before rounding; code
    // "1" gives 105.83 and "2" gives 27.52. A negative pegEdit can bring the result to zero or
    // below, which PegboardRun refuses.
    return Round(PegboardDrawScale * *k * 2.54 + pegEdit);
}

QStringList ListPegboards(const QString &folder)
{
    const QStringList filters{QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                              QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")};
    QDir dir(folder);
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files | QDir::Readable);
    QStringList files;
    for (const QFileInfo &info : dir.entryInfoList())
        files << info.absoluteFilePath();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "Heart_2" before "Heart_10"; the stable sort keeps the directory's order
    // for names that compare equal.
    collator.setNumericMode(true);
    std::stable_sort(files.begin(), files.end(), [&](const QString &a, const QString &b) {
        return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    return files;
}

QString FindPegboard(const QString &folder, const QString &nameOrFile)
{
    if (nameOrFile.isEmpty())
        return {};
    const QFileInfo direct(nameOrFile);
    // The argument counts as a path only when it has a '/' or an extension and the file exists;
    // otherwise the folder is searched.
    if ((nameOrFile.contains(QLatin1Char('/')) || direct.suffix().size() > 0) && direct.isFile())
        return direct.absoluteFilePath();
    // The first picture in sorted order whose file name, or name without extension, matches
    // without regard to case is returned.
    for (const QString &file : ListPegboards(folder)) {
        const QFileInfo info(file);
        if (info.fileName().compare(nameOrFile, Qt::CaseInsensitive) == 0
            || info.completeBaseName().compare(nameOrFile, Qt::CaseInsensitive) == 0)
            return file;
    }
    return {};
}

std::optional<QImage> ReadPegboardPicture(const QString &file, QString *error)
{
    auto failWith = [&](const QString &reason) -> std::optional<QImage> {
        if (error)
            *error = QStringLiteral("The pegboard picture %1 %2.").arg(QFileInfo(file).fileName(), reason);
        return std::nullopt;
    };
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return failWith(QStringLiteral("does not exist"));
    QImageReader reader(file);
    const QSize size = reader.size();
    // The size from the file header is checked before decoding, so an oversized picture is not
    // decoded; when the reader cannot tell the size, the check after read() covers it.
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > MaxPegboardPixels)
        return failWith(QStringLiteral("is larger than %1 pixels").arg(MaxPegboardPixels));
    QImage picture = reader.read();
    if (picture.isNull())
        return failWith(QStringLiteral("cannot be read (%1)").arg(reader.errorString()));
    if (static_cast<qint64>(picture.width()) * picture.height() > MaxPegboardPixels)
        return failWith(QStringLiteral("is larger than %1 pixels").arg(MaxPegboardPixels));
    // Five pixels is the least size that leaves one pixel two pixels inside every edge, the region
    // CountBeadPegs counts.
    if (picture.width() < 5 || picture.height() < 5)
        return failWith(QStringLiteral("is too small to hold a peg"));
    return picture.convertToFormat(QImage::Format_ARGB32);
}

QImage PadPegboardToSource(const QImage &board, int sourceWidth, int sourceHeight)
{
    QImage picture = board.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull() || sourceWidth < 1 || sourceHeight < 1)
        return picture;
    int width = picture.width();
    int height = picture.height();
    // Relatively wider: sourceWidth / sourceHeight > width / height.
    if (static_cast<qint64>(sourceWidth) * height > static_cast<qint64>(width) * sourceHeight)
        width = Round(double(height) * sourceWidth / sourceHeight);
    else
        height = Round(double(width) * sourceHeight / sourceWidth);
    if (width == picture.width() && height == picture.height())
        return picture;
    QImage padded(width, height, QImage::Format_ARGB32);
    padded.fill(qRgb(255, 255, 255));
    QPainter painter(&padded);
    // Source composition copies the board's own alpha as it is instead of blending it onto the
    // white.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
    painter.end();
    return padded;
}

int CountBeadPegs(const QImage &board)
{
    const QImage picture = board.convertToFormat(QImage::Format_ARGB32);
    int pegs = 0;
    // Only rows and columns 2 to size - 3 are tested, the same cells DrawPegboardBeads can fill;
    // on a 5 x 5 picture that is pixel (2, 2) alone.
    for (int y = 2; y <= picture.height() - 3; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 2; x <= picture.width() - 3; ++x)
            if (line[x] == 0xFF000000u)
                ++pegs;
    }
    return pegs;
}

} // namespace tegulor
