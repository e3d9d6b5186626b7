/*
 * Finds the distinct 24-bit colours of a picture in two passes over its pixels. The first pass
 * sets one bit per colour in a 2^24-bit flag table. A prefix count over the 64-bit flag words then
 * gives each colour its place in the ascending colour list. The second pass, indexPixels, turns
 * each pixel's colour into that place with a bit count. It adds to the pixels of that colour and,
 * when memory was had, writes a per-pixel index. indexOf later uses the same flags and running
 * counts to find a colour's place in constant time.
 */
#include "analysis/uniquecolours.h"

#include "analysis/colourspaces.h"
#include "core/vectorclones.h"
#include "picture/largepicture.h"

#include <bit>

namespace tegulor {

namespace {
// One bit for every possible 24-bit colour value: 2^24 / 64 = 262144 words.
constexpr size_t FlagWords = (size_t(1) << 24) / 64;

// The position of every pixel's colour (running count before its word plus
// the marked colours below it in the word) and the pixels per colour. The
// processor's own bit count makes this several times faster, hence the
// clones.
TEGULOR_VECTOR_CLONES void indexPixels(const QImage &image, const std::uint64_t *flags, const std::int32_t *before,
                                       std::int32_t *index, long long *pixels)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t v = ColourValueOf(line[x]);
            const std::uint64_t word = flags[v >> 6];
            // Example: v = 130 is word 2, bit 2; with before[2] = 5 and bits 0 and 1 of that word
            // set, the mask 0b11 counts 2, so j = 7. This needs flags marked from the same image,
            // so every pixel's own bit is set.
            const int j = before[v >> 6] + std::popcount(word & ((std::uint64_t(1) << (v & 63u)) - 1));
            // A null index means the per-pixel block could not be allocated; the per-colour counts
            // are still filled.
            if (index)
                *index++ = j;
            ++pixels[j];
        }
    }
}

} // namespace

UniqueColours UniqueColours::count(const QImage &picture)
{
    UniqueColours result;
    // With every flag zero, indexOf on a null picture's result returns -1 before reading m_before,
    // which stays empty.
    result.m_flags.assign(FlagWords, 0);
    if (picture.isNull())
        return result;
    // Both 32-bit formats let every scan line be read directly as QRgb values; any other format is
    // converted first.
    const QImage image = picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t v = ColourValueOf(line[x]);
            result.m_flags[v >> 6] |= std::uint64_t(1) << (v & 63u);
        }
    }
    result.m_before.resize(FlagWords);
    std::int32_t running = 0;
    // Words are walked upwards and bits lowest first, so m_colours comes out in ascending colour
    // value, matching the running counts.
    for (size_t w = 0; w < FlagWords; ++w) {
        result.m_before[w] = running;
        std::uint64_t word = result.m_flags[w];
        running += std::popcount(word);
        while (word) {
            const int bit = std::countr_zero(word);
            result.m_colours.push_back(static_cast<std::uint32_t>(w * 64 + static_cast<size_t>(bit)));
            // Clears the lowest set bit, so the loop runs once per marked colour.
            word &= word - 1;
        }
    }
    result.m_pixels.assign(result.m_colours.size(), 0);
    const size_t pixels = static_cast<size_t>(image.width()) * static_cast<size_t>(image.height());
    // An empty block makes indexPixels receive a null index and leaves pixelIndex() empty.
    const std::shared_ptr<void> block = NewLargeBlock(pixels * sizeof(std::int32_t));
    indexPixels(image, result.m_flags.data(), result.m_before.data(), static_cast<std::int32_t *>(block.get()),
                result.m_pixels.data());
    if (block) {
        // The aliasing constructor shares ownership of the raw block while exposing it as const
        // int32 entries, so copies of the result share one index.
        result.m_pixelIndex = std::shared_ptr<const std::int32_t[]>(block, static_cast<const std::int32_t *>(block.get()));
        result.m_pixelCount = pixels;
    }
    return result;
}

int UniqueColours::indexOf(std::uint32_t v) const
{
    // Only the low 24 bits select a flag, so alpha or any top byte is ignored.
    v &= 0xFFFFFFu;
    if (m_flags.empty())
        return -1;
    const std::uint64_t word = m_flags[v >> 6];
    const std::uint64_t bit = std::uint64_t(1) << (v & 63u);
    if (!(word & bit))
        return -1;
    return m_before[v >> 6] + std::popcount(word & (bit - 1));
}

int UniqueColours::indexOfPixel(QRgb pixel) const
{
    return indexOf(ColourValueOf(pixel));
}

} // namespace tegulor
