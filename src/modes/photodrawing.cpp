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
    size_t report = 0; // index into the result's Bricks
    int x = 0;
    int y = 0;
    int extentX = 0;
    int extentY = 0;
};

QRect brickRect(const PendingBrick &b, int studPixels)
{
    return QRect(b.x * studPixels, b.y * studPixels, b.extentX * studPixels, b.extentY * studPixels);
}

} // namespace

bool IsPlainPictureName(const QString &file)
{
    return !file.isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))
           && file != QLatin1String(".") && file != QLatin1String("..");
}

PictureLayoutResult DrawPictureLayout(const Grid<PlacementCell> &placement, const BrickLibrary &library,
                                      int studPixels, Progress &progress)
{
    PictureLayoutResult result;
    const int w = placement.width();
    const int h = placement.height();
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
            PendingBrick brick{{}, x * h + y + 1, result.Bricks.size(), x, y, cell.ExtentX, cell.ExtentY};
            painter.fillRect(brickRect(brick, studPixels),
                             QColor::fromRgb(library.colours[static_cast<size_t>(cell.ColourIndex)].Colour32));
            QString file = library.pictureFile(cell.ColourIndex, cell.ExtentX, cell.ExtentY);
            if (file.isEmpty())
                file = library.pictureFile(cell.ColourIndex, cell.ExtentY, cell.ExtentX);
            result.Bricks.push_back({x, y, QString(), false});
            if (IsPlainPictureName(file) && QFileInfo(folder.filePath(file)).isFile()) {
                brick.file = file;
                pending.push_back(brick);
            } else {
                ++result.Missing;
            }
        }
    }

    // By file, so that each file is decoded once.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PendingBrick &a, const PendingBrick &b) { return a.file < b.file; });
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
        if (brick.file != loadedFile || i == 0) {
            loadedFile = brick.file;
            fitted.clear();
            loaded = QImageReader(folder.filePath(brick.file)).read();
            ++result.Decoded;
        }
        if (loaded.isNull()) {
            ++result.Missing;
            continue;
        }
        const bool turned = (loaded.width() > loaded.height() && brick.extentY > brick.extentX)
                            || (loaded.width() < loaded.height() && brick.extentX > brick.extentY);
        const QRect target = brickRect(brick, studPixels);
        const auto key = std::make_tuple(target.width(), target.height(), turned);
        auto found = fitted.find(key);
        if (found == fitted.end()) {
            QImage picture = turned ? RotateQuarterCounterClockwise(loaded) : ToArgb32(loaded);
            picture = picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            found = fitted.emplace(key, picture).first;
        }
        painter.drawImage(target.topLeft(), found->second);
        BrickPictureCell &report = result.Bricks[brick.report];
        report.File = brick.file;
        report.Turned = turned;
    }
    painter.end();
    progress.finish();
    return result;
}

std::vector<PictureLayer> PictureLayersByColour(const QImage &output, const Grid<PlacementCell> &placement,
                                                int studPixels)
{
    std::map<int, QImage> layers;
    for (int y = 0; y < placement.height(); ++y) {
        for (int x = 0; x < placement.width(); ++x) {
            const PlacementCell &cell = placement.at(x, y);
            if (!cell.isAnchor() || cell.ColourIndex < 0)
                continue;
            QImage &layer = layers[cell.ColourIndex];
            if (layer.isNull()) {
                layer = QImage(output.size(), QImage::Format_ARGB32);
                layer.fill(Qt::transparent);
            }
            const QRect r(x * studPixels, y * studPixels, cell.ExtentX * studPixels, cell.ExtentY * studPixels);
            QPainter painter(&layer);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(r.topLeft(), output, r);
        }
    }
    std::vector<PictureLayer> result;
    for (auto &[colour, layer] : layers)
        result.push_back({colour, layer});
    return result;
}

} // namespace tegulor
