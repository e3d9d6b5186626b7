/*
 * Builds the builder's layers for a finished run. CreateBuilderLayers sends a run whose photo was
 * drawn with rendered pictures to CreateMosaicLayers. That function fits the drawing to the
 * builder's pixel size and passes it to BuilderLayers::build as the Pictures setting. Any other
 * run goes straight to build with the run's own settings.
 */
#include "engine/builder/mosaiclayers.h"

#include "engine/mosaicresult.h"

namespace tegulor
{

bool IsPictureLayout(const MosaicResult &result)
{
    return result.Photo.Drawn && !result.Pictures.Rendered.isNull();
}

bool CreateMosaicLayers(BuilderLayers &layers, const BuilderGrid &grid,
    const std::vector<int> &coloursUsed, const MosaicResult &result, Progress &progress)
{
    // Cleared first, so every false return from this function leaves no layers built.
    layers.clear();
    if (!IsPictureLayout(result) || grid.width() < 1 || grid.height() < 1)
        return false;
    BuilderLayerSettings settings = BuilderLayerSettings::fromResult(result);
    // The pictures take the place of bricks and studs: nothing is multiplied.
    settings.StudTile = QImage();
    // A 40 x 30 grid at 12 pixels per stud and per row gives 480 x 360. A drawing of any other
    // size is stretched to that, ignoring its aspect.
    const QSize size(
        grid.width() * settings.Size.StudPixels, grid.height() * settings.Size.RowPixels);
    const QImage &drawing = result.Pictures.Rendered;
    settings.Pictures = (drawing.size() == size
            ? drawing
            : drawing.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                            .convertToFormat(QImage::Format_RGB32);
    if (settings.Pictures.isNull())
        return false;
    return layers.build(grid, coloursUsed, settings, progress);
}

bool CreateBuilderLayers(BuilderLayers &layers, const BuilderGrid &grid,
    const std::vector<int> &coloursUsed, const MosaicResult &result, Progress &progress)
{
    if (IsPictureLayout(result))
        return CreateMosaicLayers(layers, grid, coloursUsed, result, progress);
    return layers.build(grid, coloursUsed, BuilderLayerSettings::fromResult(result), progress);
}

} // namespace tegulor
