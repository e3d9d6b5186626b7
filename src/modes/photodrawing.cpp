/*
 * Draws a finished placement with per-colour brick pictures in place of flat bricks, and redraws a
 * single brick after its colour changes. DrawPictureLayout makes two passes: the first fills every
 * anchored brick with its colour, appends its report entry in column-by-column order and collects
 * the bricks that have a picture file; the second decodes those files one at a time and draws
 * fitted copies over the colour. BrickPictureFile and FitBrickPicture serve both drawing
 * functions, so a brick redrawn by RedrawBrickPicture gets the same file choice, turn and scaling
 * as in the full layout.
 */
#include "modes/photodrawing.h"

#include "picture/imaging.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <map>
#include <tuple>

namespace tegulor {

namespace {

struct PendingBrick {
    QString file;
    int sequence = 0; // position in the column-by-column visit, from 1
    // Lets the second pass find the brick's report entry after the sort has reordered the pending
    // bricks.
    size_t report = 0; // index into the result's Bricks
    int x = 0;
    int y = 0;
    int extentX = 0;
    int extentY = 0;
};

// A picture wider than high on a brick higher than wide, or the other way
// round, is turned a quarter.
bool turnsOnBrick(const QImage &picture, int extentX, int extentY)
{
    // A square picture or a square brick never turns. Example: a 200 x 100 picture on a brick of
    // extent 1 x 2 is turned.
    return (picture.width() > picture.height() && extentY > extentX)
           || (picture.width() < picture.height() && extentX > extentY);
}

QRect brickRect(const PendingBrick &b, int studPixels)
{
    // Example: x = 3 and extentX = 2 at 10 pixels per stud give left 30 and width 20.
    return QRect(b.x * studPixels, b.y * studPixels, b.extentX * studPixels, b.extentY * studPixels);
}

} // namespace

bool IsPlainPictureName(const QString &file)
{
    // Both separators and the names "." and ".." are rejected, so the joined path stays in the
    // picture folder.
    return !file.isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))
           && file != QLatin1String(".") && file != QLatin1String("..");
}

QString BrickPictureFile(const BrickLibrary &library, int colour, int extentX, int extentY)
{
    // The colour is range-checked before the table is asked.
    if (colour < 0 || colour >= library.ColourCount)
        return {};
    QString file = library.pictureFile(colour, extentX, extentY);
    if (file.isEmpty())
        file = library.pictureFile(colour, extentY, extentX);
    // The file must exist in PictureFolder; the returned name stays relative to it.
    if (!IsPlainPictureName(file) || !QFileInfo(QDir(library.PictureFolder).filePath(file)).isFile())
        return {};
    return file;
}

QImage FitBrickPicture(const QImage &picture, int extentX, int extentY, QSize size, bool *turned)
{
    const bool turn = turnsOnBrick(picture, extentX, extentY);
    if (turned)
        *turned = turn;
    // IgnoreAspectRatio makes the picture fill the brick's rectangle exactly, stretching it when
    // needed.
    const QImage upright = turn ? RotateQuarterCounterClockwise(picture) : ToArgb32(picture);
    return upright.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage RedrawBrickPicture(QImage &output, const Grid<PlacementCell> &placement, const BrickLibrary &library,
                          QPoint anchor, int studPixels, std::vector<BrickPictureCell> *bricks)
{
    // When the anchor is outside, the output is null, or the cell is not an anchor with a valid
    // colour, nothing is drawn and a null picture is returned.
    if (!placement.contains(anchor.x(), anchor.y()) || output.isNull())
        return {};
    const PlacementCell &cell = placement.at(anchor.x(), anchor.y());
    if (!cell.isAnchor() || cell.ColourIndex < 0 || cell.ColourIndex >= library.ColourCount)
        return {};
    const QRect target(anchor.x() * studPixels, anchor.y() * studPixels, cell.ExtentX * studPixels,
                       cell.ExtentY * studPixels);
    const QString file = BrickPictureFile(library, cell.ColourIndex, cell.ExtentX, cell.ExtentY);
    QImage picture;
    bool turned = false;
    if (!file.isEmpty()) {
        const QImage loaded = QImageReader(QDir(library.PictureFolder).filePath(file)).read();
        // A file that fails to decode falls back to the colour fill, as a missing file does.
        if (!loaded.isNull())
            picture = FitBrickPicture(loaded, cell.ExtentX, cell.ExtentY, target.size(), &turned);
    }
    QPainter painter(&output);
    // Source composition replaces the old brick's pixels, alpha included.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (picture.isNull())
        painter.fillRect(target, QColor::fromRgb(library.colours[static_cast<size_t>(cell.ColourIndex)].Colour32));
    else
        painter.drawImage(target.topLeft(), picture);
    painter.end();
    if (bricks)
        for (BrickPictureCell &brick : *bricks)
            if (brick.X == anchor.x() && brick.Y == anchor.y()) {
                // Every entry at this anchor is updated; a filled brick gets no file and no turn.
                brick.File = picture.isNull() ? QString() : file;
                brick.Turned = !picture.isNull() && turned;
            }
    return picture;
}

PictureLayoutResult DrawPictureLayout(const Grid<PlacementCell> &placement, const BrickLibrary &library,
                                      int studPixels, Progress &progress)
{
    PictureLayoutResult result;
    const int w = placement.width();
    const int h = placement.height();
    // The output is opaque RGB32, filled white before any brick is drawn.
    result.Output = QImage(w * studPixels, h * studPixels, QImage::Format_RGB32);
    result.Output.fill(Qt::white);
    QPainter painter(&result.Output);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QDir folder(library.PictureFolder);

    // The visit: every brick in its colour first, so that a brick whose
    // picture cannot be drawn still shows.
    std::vector<PendingBrick> pending;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const PlacementCell &cell = placement.at(x, y);
            if (!cell.isAnchor() || cell.ColourIndex < 0 || cell.ColourIndex >= library.ColourCount)
                continue;
            // The report index is that of the entry about to be pushed, so entries stay in
            // column-by-column order.
            PendingBrick brick{{}, x * h + y + 1, result.Bricks.size(), x, y, cell.ExtentX, cell.ExtentY};
            painter.fillRect(brickRect(brick, studPixels),
                             QColor::fromRgb(library.colours[static_cast<size_t>(cell.ColourIndex)].Colour32));
            const QString file = BrickPictureFile(library, cell.ColourIndex, cell.ExtentX, cell.ExtentY);
            result.Bricks.push_back({x, y, QString(), false});
            if (!file.isEmpty()) {
                brick.file = file;
                pending.push_back(brick);
            } else {
                // Bricks without a usable file keep their colour and are counted here; bricks with
                // a file are counted only if their drawing fails or is cancelled.
                ++result.Missing;
            }
        }
    }

    // By file, so that each file is decoded once.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PendingBrick &a, const PendingBrick &b) { return a.file < b.file; });
    // One step per three bricks, rounded up: 7 pending bricks give 3 steps.
    progress.start(std::max<int>(1, static_cast<int>((pending.size() + 2) / 3)), QStringLiteral("Drawing pictures"));
    QString loadedFile;
    QImage loaded;
    std::map<std::tuple<int, int, bool>, QImage> fitted; // the loaded file's copies
    for (size_t i = 0; i < pending.size(); ++i) {
        if (i % 3 == 0) {
            if (!progress.active()) {
                result.cancelled = true;
                // The bricks not drawn keep their colour and count as missing.
                result.Missing += static_cast<int>(pending.size() - i);
                break;
            }
            progress.step();
        }
        const PendingBrick &brick = pending[i];
        // A new file clears the fitted copies, so only the current file's copies are kept in
        // memory.
        if (brick.file != loadedFile || i == 0) {
            loadedFile = brick.file;
            fitted.clear();
            loaded = QImageReader(folder.filePath(brick.file)).read();
            ++result.Decoded;
        }
        // When a file fails to decode, each of its bricks keeps its colour and is counted missing.
        if (loaded.isNull()) {
            ++result.Missing;
            continue;
        }
        const bool turned = turnsOnBrick(loaded, brick.extentX, brick.extentY);
        const QRect target = brickRect(brick, studPixels);
        // Bricks of one file with the same pixel size and turn share one fitted copy.
        const auto key = std::make_tuple(target.width(), target.height(), turned);
        auto found = fitted.find(key);
        if (found == fitted.end())
            found = fitted.emplace(key, FitBrickPicture(loaded, brick.extentX, brick.extentY, target.size())).first;
        painter.drawImage(target.topLeft(), found->second);
        BrickPictureCell &report = result.Bricks[brick.report];
        report.File = brick.file;
        report.Turned = turned;
    }
    painter.end();
    progress.finish();
    return result;
}

} // namespace tegulor
