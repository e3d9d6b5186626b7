/*
 * Measures pictures as 3 x 3 layouts of mean colours and analyses a folder into picture records.
 * CellLayoutOfBlock does the sampling both for whole pictures, through CellLayoutOf, and for stud
 * blocks of a scaled image; AverageOf and LayoutDistance work only on layouts.
 * AnalysePictureFolder reads each file's size first to reject it without decoding, and decodes
 * only the top-left stud of larger pictures. A second pass then gives every picture its group's
 * average and key, and a final ShellSortPairs of the keys yields the candidate order.
 * PictureGridRows turns the records into text rows.
 */
#include "modes/photopictures.h"

#include "core/rounding.h"
#include "core/shellsortpairs.h"
#include "library/bricklibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>

namespace tegulor {

namespace {

// For example, a 130 x 250 picture is 2 x 4 studs.
constexpr int kStudPixels = 60;   // pixels of a picture per stud
// Studs: the picture files of a table are kept for sides 0..63.
constexpr int kLargestSide = BrickLibrary::MaxSide - 1;

int sampleStep(int cell)
{
    // For a 60-pixel picture the cell is Round(57 / 3) = 19 pixels and the step is Round(19 / 8 +
    // 0.5) = Round(2.875) = 3, giving 7 x 7 samples per cell.
    return std::max(1, Round(cell / 8.0 + 0.5));
}

} // namespace

CellLayout CellLayoutOfBlock(const QImage &picture, int x0, int y0, int blockWidth, int blockHeight)
{
    CellLayout layout;
    // Cells start at the block's top-left corner. For a 16-pixel block each cell is 4 pixels, so
    // 12 of the 16 pixels are covered.
    const int cw = Round((blockWidth - 3) / 3.0);
    const int ch = Round((blockHeight - 3) / 3.0);
    // Too small a block returns a layout whose cells are all zero.
    if (cw < 1 || ch < 1)
        return layout;
    const int sx = sampleStep(cw);
    const int sy = sampleStep(ch);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            std::int64_t r = 0, g = 0, b = 0, n = 0;
            for (int y = 0; y < ch; y += sy) {
                const int py = y0 + j * ch + y;
                // Rows or columns beyond the image edge are dropped; a cell left with no samples
                // stays zero.
                if (py >= picture.height())
                    break;
                // Reading scanlines as QRgb needs a 32-bit format; CellLayoutOf converts other
                // formats for that reason.
                const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(py));
                for (int x = 0; x < cw; x += sx) {
                    const int px = x0 + i * cw + x;
                    if (px >= picture.width())
                        break;
                    const QRgb p = line[px];
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                    ++n;
                }
            }
            if (n > 0)
                layout.cells[static_cast<size_t>(j * 3 + i)] = {
                    static_cast<int>(RoundRatio(r, n)), static_cast<int>(RoundRatio(g, n)),
                    static_cast<int>(RoundRatio(b, n))};
        }
    }
    return layout;
}

CellLayout CellLayoutOf(const QImage &picture)
{
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    return CellLayoutOfBlock(rgb, 0, 0, rgb.width(), rgb.height());
}

QRgb AverageOf(const CellLayout &layout)
{
    // Plain int is enough, since nine cells of at most 255 sum to 2295.
    int sum[3] = {0, 0, 0};
    for (const auto &cell : layout.cells)
        for (int c = 0; c < 3; ++c)
            sum[c] += cell[static_cast<size_t>(c)];
    return qRgb(static_cast<int>(RoundRatio(sum[0], 9)), static_cast<int>(RoundRatio(sum[1], 9)),
                static_cast<int>(RoundRatio(sum[2], 9)));
}

int LayoutDistance(const CellLayout &a, const CellLayout &b)
{
    int d = 0;
    // The largest possible distance is 27 x 255 = 6885.
    for (size_t k = 0; k < 9; ++k)
        for (size_t c = 0; c < 3; ++c)
            d += std::abs(a.cells[k][c] - b.cells[k][c]);
    return d;
}

bool IsListedPictureName(const QString &fileName)
{
    return (fileName.endsWith(QLatin1String(".bmp")) || fileName.endsWith(QLatin1String(".jpg")))
           && fileName.contains(QLatin1Char('_'));
}

QString PictureGroupOf(const QString &fileName)
{
    // For example, "red_1.jpg" gives "red".
    return fileName.left(fileName.indexOf(QLatin1Char('_')));
}

QStringList PictureFolderFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name))
        if (IsListedPictureName(name))
            files << name;
    return files;
}

PictureFolderAnalysis AnalysePictureFolder(const QString &folder, Progress &progress)
{
    PictureFolderAnalysis analysis;
    analysis.Folder = folder;
    const QStringList files = PictureFolderFiles(folder);
    // The minimum of 1 keeps the range valid for a folder with no listed files.
    progress.start(std::max<int>(1, static_cast<int>(files.size())), QStringLiteral("Analysing pictures"));
    for (const QString &name : files) {
        // A cancel keeps the records made so far, and the grouping and ordering below still run
        // over them.
        if (!progress.active()) {
            analysis.cancelled = true;
            break;
        }
        progress.step();
        QImageReader reader(QDir(folder).filePath(name));
        // Reads only the image header, so rejected files are never decoded.
        const QSize size = reader.size();
        if (!size.isValid()) {
            analysis.Skipped.push_back({name, QStringLiteral("cannot be read")});
            continue;
        }
        const int shorter = std::min(size.width(), size.height());
        const int longer = std::max(size.width(), size.height());
        // A shorter side under 60 pixels would give a width of 0 studs.
        if (shorter < kStudPixels) {
            analysis.Skipped.push_back({name, QStringLiteral("smaller than 60 pixels")});
            continue;
        }
        // For example, a longer side of 3840 pixels is 64 studs and is skipped.
        if (longer / kStudPixels > kLargestSide) {
            analysis.Skipped.push_back(
                {name, QStringLiteral("%1 x %2 studs: a side above %3 studs")
                           .arg(shorter / kStudPixels)
                           .arg(longer / kStudPixels)
                           .arg(kLargestSide)});
            continue;
        }
        PictureRecord record;
        record.File = name;
        record.Group = PictureGroupOf(name);
        record.Width = shorter / kStudPixels;
        record.Height = longer / kStudPixels;
        record.PixelWidth = size.width();
        record.PixelHeight = size.height();
        // A picture of two studs or more is judged by its top-left corner.
        if (record.Width >= 2 || record.Height >= 2)
            reader.setClipRect(QRect(0, 0, kStudPixels, kStudPixels));
        const QImage image = reader.read();
        // A file whose header was valid but which fails to decode is reported with the same
        // reason.
        if (image.isNull()) {
            analysis.Skipped.push_back({name, QStringLiteral("cannot be read")});
            continue;
        }
        record.Cells = CellLayoutOf(image);
        record.OwnAverage = AverageOf(record.Cells);
        record.Average = record.OwnAverage;
        // The brightness key before grouping: the mean of the cells' red x 100.
        std::int64_t keySum = 0;
        for (const auto &cell : record.Cells.cells)
            keySum += 100 * cell[0];
        record.Key = static_cast<int>(RoundRatio(keySum, 9));
        analysis.Pictures.push_back(record);
    }

    // Groups: the rounded mean of the members' averages, and one key.
    struct GroupSum {
        std::int64_t r = 0, g = 0, b = 0, n = 0;
    };
    QHash<QString, GroupSum> groups;
    for (const PictureRecord &p : analysis.Pictures) {
        // The first access to a group creates a zero sum.
        GroupSum &s = groups[p.Group];
        s.r += qRed(p.OwnAverage);
        s.g += qGreen(p.OwnAverage);
        s.b += qBlue(p.OwnAverage);
        ++s.n;
    }
    for (PictureRecord &p : analysis.Pictures) {
        // Every picture counts toward its own group, so s.n is at least 1 and the division is
        // defined.
        const GroupSum &s = groups[p.Group];
        p.Average = qRgb(static_cast<int>(RoundRatio(s.r, s.n)), static_cast<int>(RoundRatio(s.g, s.n)),
                         static_cast<int>(RoundRatio(s.b, s.n)));
        // For example, two pictures with average reds 100 and 201 give s.r = 301 and a key of
        // RoundRatio(30100, 2) = 15050.
        p.Key = static_cast<int>(RoundRatio(100 * s.r, s.n));
    }

    // Candidate order: the one ascending sort over positions 1..n.
    const int n = static_cast<int>(analysis.Pictures.size());
    // Positions 1..n carry the data and slot 0 stays unused, as ShellSortPairs expects.
    std::vector<int> keys(static_cast<size_t>(n) + 1, 0);
    std::vector<int> order(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        keys[static_cast<size_t>(i) + 1] = analysis.Pictures[static_cast<size_t>(i)].Key;
        order[static_cast<size_t>(i) + 1] = i;
    }
    if (n > 0)
        ShellSortPairs(keys, order, n);
    // Drops slot 0, leaving n picture indices.
    analysis.CandidateOrder.assign(order.begin() + 1, order.end());
    progress.finish();
    return analysis;
}

QList<QStringList> PictureGridRows(const PictureFolderAnalysis &analysis)
{
    QList<QStringList> rows;
    for (const PictureRecord &p : analysis.Pictures) {
        // The third column holds the table colour once the rebuild has set ColourIndex, and the
        // group key before that.
        const QString column3 = p.ColourIndex >= 0 ? QString::number(p.ColourIndex) : QString::number(p.Key);
        rows << QStringList{p.File,
                            QString::number(p.Width),
                            QString::number(p.Height),
                            column3,
                            p.Group,
                            QString::number(qRed(p.Average)),
                            QString::number(qGreen(p.Average)),
                            QString::number(qBlue(p.Average))};
    }
    return rows;
}

} // namespace tegulor
