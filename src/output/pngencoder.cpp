#include "output/pngencoder.h"

#include "engine/render/opaqueview.h"

#include <QIODevice>
#include <algorithm>
#include <csetjmp>
#include <png.h>

namespace tegulor
{

namespace
{

struct EncodeContext {
    QIODevice *device = nullptr;
    QString error;
};

void onError(png_structp png, png_const_charp message)
{
    auto *context = static_cast<EncodeContext *>(png_get_error_ptr(png));
    if (context->error.isEmpty())
        context->error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp)
{
}

void onWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto *context = static_cast<EncodeContext *>(png_get_io_ptr(png));
    if (context->device->write(reinterpret_cast<const char *>(data), static_cast<qint64>(length))
        != static_cast<qint64>(length)) {
        context->error = context->device->errorString();
        if (context->error.isEmpty())
            context->error = QStringLiteral("the PNG could not be written");
        png_error(png, "write failed");
    }
}

void onFlush(png_structp)
{
}

// The libpng calls between the error jump point and the end; kept free of
// objects with destructors, which a longjmp out of libpng would skip.
bool encodeRows(png_structp png, png_infop info, const QImage &picture, int level)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
        static_cast<png_uint_32>(picture.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    // The mosaic is flat colour and repeating studs: the left-neighbour
    // filter keeps nearly all of the adaptive filters' gain for a fraction
    // of their time; uncompressed files need no filter at all.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, level == 0 ? PNG_FILTER_NONE : PNG_FILTER_SUB);
    png_set_compression_buffer_size(png, 1 << 18);
    png_write_info(png, info);
    // 32-bit pixels in memory: blue, green, red, alpha on little-endian
    // machines, alpha first on big-endian ones; the alpha byte is dropped.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    const uchar *bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(bits + y * stride));
    png_write_end(png, info);
    return true;
}

} // namespace

bool EncodePng(const QImage &source, QIODevice *device, int level, QString *error)
{
    const QImage picture = OpaqueView(source);
    if (picture.isNull() || picture.format() != QImage::Format_RGB32) {
        if (error)
            *error = QStringLiteral("no picture to write");
        return false;
    }
    EncodeContext context;
    context.device = device;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        if (error)
            *error = QStringLiteral("out of memory for the PNG encoder");
        return false;
    }
    png_set_write_fn(png, &context, onWrite, onFlush);
    const bool written = encodeRows(png, info, picture, std::clamp(level, 0, 9));
    png_destroy_write_struct(&png, &info);
    if (!written && error)
        *error = context.error.isEmpty() ? QStringLiteral("the PNG could not be encoded")
                                         : context.error;
    return written;
}

} // namespace tegulor
