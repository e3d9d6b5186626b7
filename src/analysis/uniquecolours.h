#pragma once
// The distinct 24-bit colours of a picture, in ascending order of the colour
// value (red in the lowest byte, blue in the third), with the pixels of each.
// Marks every pixel in a table of 2^24 flags and keeps a running count per
// 64 flags, so the position of any colour in the list is found in constant
// time without a hash table: the matchers use that to work once per distinct
// colour and then paint every pixel by look-up.
#include <QImage>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tegulor {

class UniqueColours {
public:
    UniqueColours() = default;

    // The colours of every pixel of the picture over its own width and
    // height; alpha is ignored.
    static UniqueColours count(const QImage &picture);

    int size() const { return static_cast<int>(m_colours.size()); }
    bool empty() const { return m_colours.empty(); }
    // Colour values, red lowest, ascending.
    const std::vector<std::uint32_t> &colours() const { return m_colours; }
    // Pixels of each colour, same order.
    const std::vector<long long> &pixels() const { return m_pixels; }
    // The position of every pixel's colour in colours(), row by row, for
    // the picture that was counted (width x height entries; empty when the
    // memory for it could not be had).
    std::span<const std::int32_t> pixelIndex() const { return {m_pixelIndex.get(), m_pixelCount}; }
    // The position of a colour value in colours(), -1 when the picture has none.
    int indexOf(std::uint32_t colourValue) const;
    // The position of the colour of a QRgb pixel (alpha ignored).
    int indexOfPixel(QRgb pixel) const;

private:
    std::vector<std::uint64_t> m_flags;  // 2^24 bits
    std::vector<std::int32_t> m_before;  // colours marked in the words before
    std::vector<std::uint32_t> m_colours;
    std::vector<long long> m_pixels;
    // One entry per pixel, shared by copies (it never changes after counting).
    std::shared_ptr<const std::int32_t[]> m_pixelIndex;
    size_t m_pixelCount = 0;
};

// The number of distinct colours, U.
inline int CountUniqueColours(const QImage &picture) { return UniqueColours::count(picture).size(); }

} // namespace tegulor
