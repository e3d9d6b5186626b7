#pragma once
// The nearest-colour search of matching for one table and one set of ticks.
//
// Contract: for a pixel, distance(c) is 100000 when colour c is unticked (or
// beyond the colour list), else |dR| + |dG| + |dB| plus, with the hue term,
// HueFactor; winner() is exactly the index that ShellSortPairs over those
// distances (positions 1..n holding c + 1) leaves at position 1. Winners are
// remembered per distinct 24-bit colour. The table must not change while a
// matcher lives.
#include "engine/matching/rgbcache.h"
#include "engine/matching/shellsortwinner.h"

#include <QRgb>
#include <array>
#include <vector>

namespace tegulor {

class BrickLibrary;

class ColourMatcher {
public:
    static constexpr int UncheckedDistance = 100000;

    ColourMatcher(const BrickLibrary &library, bool useHue);

    int colourCount() const { return m_count; }
    bool useHue() const { return m_useHue; }

    // out[c] for c = 0..colourCount()-1 (position c + 1 of the sort).
    void distances(QRgb pixel, int *out) const;
    // The winning table index for the pixel (remembered per colour).
    int winner(QRgb pixel);
    // The same, worked out afresh.
    int winnerUncached(QRgb pixel);
    // The table indices at sorted positions 1..count (position 1 first) as
    // ShellSortPairs leaves them; positions beyond the table repeat the last.
    void ranked(QRgb pixel, int count, int *out);

    // The table colour's RGB as an opaque pixel.
    QRgb colourPixel(int c) const { return m_pixels[static_cast<size_t>(c)]; }

    // Distinct colours remembered so far.
    std::size_t rememberedColours() const { return m_cache.size(); }

private:
    int m_count = 0;
    bool m_useHue = false;
    std::vector<int> m_red, m_green, m_blue, m_hue;
    std::vector<unsigned char> m_enabled;
    std::vector<QRgb> m_pixels;
    std::vector<int> m_work;
    std::vector<int> m_sortValues, m_sortIndices;
    ShellSortWinner m_winner;
    RgbCache<int> m_cache;
};

} // namespace tegulor
