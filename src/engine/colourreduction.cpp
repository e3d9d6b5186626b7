/*
 * Quantises the prepared picture with libimagequant. The pixels are packed into a tight RGBA
 * buffer, and a palette of at most the requested number of colours is made. Every pixel is then
 * remapped to that palette with full dithering, and the indices become an opaque RGB32 picture
 * that replaces the input.
 */
#include "engine/colourreduction.h"

#include "engine/colourmodes.h"

#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tegulor {

bool ReduceToColourCount(QImage &picture, int colours)
{
    if (picture.isNull())
        return false;
    if (colours < 3) {
        picture = ToDitheredBlackWhite(picture);
        return true;
    }
    const int w = picture.width();
    const int h = picture.height();
    // The quantiser reads RGBA bytes; the prepared picture is opaque.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBX8888);
    // Filled row by row at w * 4 bytes per row. It is declared before the liq objects, so it
    // outlives the image that reads it.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.constScanLine(y), static_cast<size_t>(w) * 4, pixels.data() + static_cast<size_t>(y) * w * 4);

    std::unique_ptr<liq_attr, void (*)(liq_attr *)> attr(liq_attr_create(), liq_attr_destroy);
    if (!attr || liq_set_max_colors(attr.get(), std::min(colours, 256)) != LIQ_OK)
        return false;
    std::unique_ptr<liq_image, void (*)(liq_image *)> image(
        liq_image_create_rgba(attr.get(), pixels.data(), w, h, 0), liq_image_destroy);
    if (!image)
        return false;
    liq_result *raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
        return false;
    std::unique_ptr<liq_result, void (*)(liq_result *)> result(raw, liq_result_destroy);
    liq_set_dithering_level(result.get(), 1.0f);
    std::vector<unsigned char> indices(static_cast<size_t>(w) * h);
    if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
        return false;
    const liq_palette *palette = liq_get_palette(result.get());
    if (!palette)
        return false;
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const unsigned char *row = indices.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            // An index past the palette is clamped to the last entry instead of being read out of
            // range.
            const liq_color &c = palette->entries[std::min<unsigned>(row[x], palette->count - 1)];
            line[x] = qRgb(c.r, c.g, c.b);
        }
    }
    // The picture is replaced only here, so any failure above leaves it unchanged.
    picture = out;
    return true;
}

} // namespace tegulor
