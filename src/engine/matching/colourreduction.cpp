/*
 * Reduces a prepared picture to a limited palette and finds its most used colours with
 * libimagequant. Both public functions go through quantise, which copies the picture into a
 * tightly packed RGBA buffer owned by a Quantised record and builds the quantiser's attributes,
 * image and result on it. The record must stay alive through every later remap call, because the
 * image reads that buffer. ReduceToColourCount remaps with full dithering and rebuilds an RGB32
 * picture from the palette. RepresentativeColours remaps without dithering, counts the pixels of
 * each palette entry and returns the entries by falling use.
 */
#include "engine/matching/colourreduction.h"

#include "engine/matching/colourmodes.h"

#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tegulor {

namespace {

// The quantiser's state for one picture: attributes, image and result. The
// image keeps pointing into `pixels`, which therefore lives as long.
struct Quantised {
    std::vector<unsigned char> pixels;
    // Each handle carries its library destroy function, so a return at any failed step in quantise
    // still releases whatever was already created.
    std::unique_ptr<liq_attr, void (*)(liq_attr *)> attr{nullptr, liq_attr_destroy};
    std::unique_ptr<liq_image, void (*)(liq_image *)> image{nullptr, liq_image_destroy};
    std::unique_ptr<liq_result, void (*)(liq_result *)> result{nullptr, liq_result_destroy};
};

// Quantises the picture to at most `colours` (2..256) colours; false when the
// quantiser fails.
bool quantise(const QImage &picture, int colours, Quantised &q)
{
    const int w = picture.width();
    const int h = picture.height();
    // The quantiser reads RGBA bytes; the prepared picture is opaque.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBX8888);
    // Qt scanlines may be padded past w*4 bytes, so rows are copied one at a time into a buffer
    // whose stride is exactly w*4; the size_t casts keep w*h*4 from overflowing int.
    q.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.constScanLine(y), static_cast<size_t>(w) * 4, q.pixels.data() + static_cast<size_t>(y) * w * 4);

    q.attr.reset(liq_attr_create());
    // Requests outside 2..256 are clamped, e.g. 1000 becomes 256 and 1 becomes 2, the range the
    // quantiser accepts.
    if (!q.attr || liq_set_max_colors(q.attr.get(), std::clamp(colours, 2, 256)) != LIQ_OK)
        return false;
    q.image.reset(liq_image_create_rgba(q.attr.get(), q.pixels.data(), w, h, 0));
    if (!q.image)
        return false;
    liq_result *raw = nullptr;
    // The result handle is adopted only after success, so a failed quantise leaves q.result empty.
    if (liq_image_quantize(q.image.get(), q.attr.get(), &raw) != LIQ_OK || !raw)
        return false;
    q.result.reset(raw);
    return true;
}

} // namespace

bool ReduceToColourCount(QImage &picture, int colours)
{
    if (picture.isNull())
        return false;
    // Below 3 colours (2, 1, 0 or negative) the quantiser is skipped and the picture becomes
    // dithered black and white, reported as success.
    if (colours < 3) {
        picture = ToDitheredBlackWhite(picture);
        return true;
    }
    const int w = picture.width();
    const int h = picture.height();
    Quantised q;
    if (!quantise(picture, colours, q))
        return false;
    // Level 1.0 asks for full dithering while remapping to the palette.
    liq_set_dithering_level(q.result.get(), 1.0f);
    // One palette index byte per pixel, filled row by row with stride w.
    std::vector<unsigned char> indices(static_cast<size_t>(w) * h);
    if (liq_write_remapped_image(q.result.get(), q.image.get(), indices.data(), indices.size()) != LIQ_OK)
        return false;
    const liq_palette *palette = liq_get_palette(q.result.get());
    if (!palette || palette->count == 0)
        return false;
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const unsigned char *row = indices.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            // Indices are clamped to the last palette entry, so no index can read past the
            // entries.
            const liq_color &c = palette->entries[std::min<unsigned>(row[x], palette->count - 1)];
            line[x] = qRgb(c.r, c.g, c.b);
        }
    }
    // Only here is the caller's picture replaced; every earlier return leaves it as it was.
    picture = out;
    return true;
}

std::vector<QRgb> RepresentativeColours(const QImage &picture, int colours)
{
    // colours reaches quantise, where it is clamped to 2..256, so a request for 1 builds a palette
    // of up to two entries and the cut at count returns only one.
    if (picture.isNull() || colours < 1)
        return {};
    Quantised q;
    if (!quantise(picture, colours, q))
        return {};
    // The quantiser's own palette order is not by use, so the pixels are
    // mapped (without dithering, each to its nearest entry) and counted.
    liq_set_dithering_level(q.result.get(), 0.0f);
    std::vector<unsigned char> indices(static_cast<size_t>(picture.width()) * picture.height());
    if (liq_write_remapped_image(q.result.get(), q.image.get(), indices.data(), indices.size()) != LIQ_OK)
        return {};
    const liq_palette *palette = liq_get_palette(q.result.get());
    if (!palette || palette->count == 0)
        return {};
    std::vector<long long> uses(palette->count, 0);
    for (unsigned char i : indices)
        ++uses[std::min<unsigned>(i, palette->count - 1)];
    std::vector<unsigned> order(palette->count);
    for (unsigned i = 0; i < palette->count; ++i)
        order[i] = i;
    // stable_sort keeps palette order among equally used entries, e.g. uses {5, 9, 5} give the
    // order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return uses[a] > uses[b]; });
    // The smaller of palette size and request, e.g. a 3-entry palette asked for 8 gives 3 colours.
    const size_t count = std::min<size_t>(order.size(), static_cast<size_t>(colours));
    std::vector<QRgb> result;
    result.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const liq_color &c = palette->entries[order[k]];
        result.push_back(qRgb(c.r, c.g, c.b));
    }
    return result;
}

} // namespace tegulor
