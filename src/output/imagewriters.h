#pragma once
// The result image writers: the rendered mosaic (MosaicPictures::Rendered)
// stored as opaque 24-bit colour in PNG, JPEG or BMP. PNG is encoded by our
// own libpng encoder (EncodePng) at a fast zlib level unless
// OutputSettings::PngLevel asks for another; JPEG and BMP go through Qt's
// writers, JPEG at OutputSettings::JpegQuality.
#include "output/mosaicwriter.h"

#include <QImage>

namespace tegulor {

class ImageWriter : public MosaicWriter {
public:
    bool write(const MosaicResult &result, QIODevice *device) override;
    // Writes one picture; the result writers and the window's picture saves
    // share it.
    bool writeImage(const QImage &picture, QIODevice *device);
    bool writeImageFile(const QImage &picture, const QString &path);

protected:
    virtual const char *qtFormat() const = 0;
};

class PngWriter final : public ImageWriter {
public:
    // The zlib level used when OutputSettings::PngLevel is -1.
    static constexpr int FastLevel = 1;
    QString name() const override { return QStringLiteral("png"); }
    QString nameFilter() const override { return QStringLiteral("Portable Network Graphics (*.png)"); }
    QString defaultExtension() const override { return QStringLiteral("png"); }

protected:
    const char *qtFormat() const override { return "png"; }
};

class JpegWriter final : public ImageWriter {
public:
    QString name() const override { return QStringLiteral("jpg"); }
    QString nameFilter() const override { return QStringLiteral("Compressed bitmaps (*.jpg)"); }
    QString defaultExtension() const override { return QStringLiteral("jpg"); }

protected:
    const char *qtFormat() const override { return "jpeg"; }
};

class BmpWriter final : public ImageWriter {
public:
    QString name() const override { return QStringLiteral("bmp"); }
    QString nameFilter() const override { return QStringLiteral("Bitmaps (*.bmp)"); }
    QString defaultExtension() const override { return QStringLiteral("bmp"); }

protected:
    const char *qtFormat() const override { return "bmp"; }
};

} // namespace tegulor
