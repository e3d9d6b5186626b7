/*
 * Copies each table colour's RGB, hue byte, tick flag and opaque pixel into parallel vectors, then
 * answers per-pixel distance, winner and ranking queries. winner() looks in a per-pixel cache
 * before calling winnerUncached(), which fills the shared m_work buffer and hands it to
 * ShellSortWinner. ranked() sorts every distance with ShellSortPairs in 1-based buffers that are
 * reused between calls.
 */
#include "engine/matching/colourmatcher.h"

#include "core/shellsortpairs.h"
#include "engine/matching/colourmatching.h"
#include "library/bricklibrary.h"

#include <algorithm>
#include <cstdlib>

namespace tegulor {

ColourMatcher::ColourMatcher(const BrickLibrary &library, bool useHue)
    : m_count(std::max(0, library.ColourCount)), m_useHue(useHue), m_cache(1 << 14)
{
    const size_t n = static_cast<size_t>(m_count);
    m_red.resize(n);
    m_green.resize(n);
    m_blue.resize(n);
    m_hue.resize(n);
    m_enabled.resize(n);
    m_pixels.resize(n);
    m_work.resize(n);
    for (size_t c = 0; c < n; ++c) {
        // A colour beyond the rows of the colour list counts as unticked.
        const bool listed = c < library.colours.size();
        const LibraryColour colour = listed ? library.colours[c] : LibraryColour();
        m_red[c] = colour.Red;
        m_green[c] = colour.Green;
        m_blue[c] = colour.Blue;
        m_hue[c] = HueByte(colour.Red, colour.Green, colour.Blue);
        m_enabled[c] = listed && colour.Ticked ? 1 : 0;
        m_pixels[c] = qRgb(colour.Red, colour.Green, colour.Blue);
    }
}

void ColourMatcher::distances(QRgb pixel, int *out) const
{
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    const int n = m_count;
    const int *red = m_red.data();
    const int *green = m_green.data();
    const int *blue = m_blue.data();
    const unsigned char *enabled = m_enabled.data();
    if (!m_useHue) {
        for (int c = 0; c < n; ++c) {
            const int d = std::abs(r - red[c]) + std::abs(g - green[c]) + std::abs(b - blue[c]);
            // 100000 exceeds any ticked distance (at most 765 + 127), so an unticked colour wins
            // only when no colour is ticked.
            out[c] = enabled[c] ? d : UncheckedDistance;
        }
        return;
    }
    const int hue = HueByte(r, g, b);
    const int *hues = m_hue.data();
    for (int c = 0; c < n; ++c) {
        const int lo = std::min(hue, hues[c]);
        const int hi = std::max(hue, hues[c]);
        // Circular hue distance: hues 10 and 250 give min(240, 15) = 15, and the factor never
        // exceeds 127.
        const int factor = std::min(hi - lo, lo - hi + 255);
        const int d = std::abs(r - red[c]) + std::abs(g - green[c]) + std::abs(b - blue[c]) + factor;
        out[c] = enabled[c] ? d : UncheckedDistance;
    }
}

int ColourMatcher::winnerUncached(QRgb pixel)
{
    distances(pixel, m_work.data());
    return m_winner.winner(m_work.data(), m_count);
}

int ColourMatcher::winner(QRgb pixel)
{
    // The key is the QRgb exactly as passed. MatchColours masks alpha off first, so each 24-bit
    // colour has one entry.
    if (const int *known = m_cache.find(pixel))
        return *known;
    const int w = winnerUncached(pixel);
    m_cache.insert(pixel, w);
    return w;
}

void ColourMatcher::ranked(QRgb pixel, int count, int *out)
{
    const int n = m_count;
    // Position 0 of both buffers is unused: ShellSortPairs works on positions 1..n, and each index
    // holds c + 1.
    m_sortValues.resize(static_cast<size_t>(n) + 1);
    m_sortIndices.resize(static_cast<size_t>(n) + 1);
    distances(pixel, m_sortValues.data() + 1);
    for (int p = 1; p <= n; ++p)
        m_sortIndices[static_cast<size_t>(p)] = p;
    ShellSortPairs(m_sortValues, m_sortIndices, n);
    for (int k = 0; k < count; ++k) {
        // Example: with n = 3 and count = 4, positions 1, 2, 3, 3 are read. With n = 0, p is 0 and
        // every entry is -1.
        const int p = std::min(k + 1, n);
        out[k] = p >= 1 ? m_sortIndices[static_cast<size_t>(p)] - 1 : -1;
    }
}

} // namespace tegulor
