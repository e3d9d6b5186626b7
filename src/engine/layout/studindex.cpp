/*
 * Builds the index form of a layout's stud picture, along with its helpers. Colours are matched by
 * exact opaque value through a hash from each value to its first table colour. Lookups go through
 * a one-entry cache, because equal pixels come in runs. StudIndex::build fills the pixel and owner
 * arrays row by row while cutting each row into runs of equal value, then derives the turned runs
 * from the owner array column by column. StudColourCounts uses the same lookup to count pixels per
 * colour without building an index.
 */
#include "engine/layout/studindex.h"

#include <QHash>

namespace tegulor {

namespace {

// Colour32 -> first table colour with that value.
QHash<QRgb, int> firstColourByValue(const BrickLibrary &library)
{
    QHash<QRgb, int> map;
    map.reserve(library.ColourCount);
    for (int c = 0; c < library.ColourCount; ++c) {
        // Alpha is forced to opaque, so table values and picture pixels compare on RGB alone.
        const QRgb v = library.colours[c].Colour32 | 0xFF000000u;
        // The first colour keeps the value; later colours with the same value map to it.
        if (!map.contains(v))
            map.insert(v, c);
    }
    return map;
}

// Looks colours up with a one-entry cache: neighbouring studs mostly repeat.
class ColourLookup {
public:
    explicit ColourLookup(const BrickLibrary &library) : m_map(firstColourByValue(library)) {}
    int operator()(QRgb v)
    {
        // The hash is consulted only when the value changes; e.g. a row of 100 equal studs costs
        // one lookup.
        if (v != m_last) {
            m_last = v;
            m_lastColour = m_map.value(v, StudIndex::NoColour);
        }
        return m_lastColour;
    }

private:
    QHash<QRgb, int> m_map;
    QRgb m_last = 0; // never an opaque pixel
    int m_lastColour = StudIndex::NoColour;
};

} // namespace

QImage OpaqueStudPicture(const QImage &picture)
{
    // After the conversion every scan line holds QRgb values that the loop can OR the alpha into.
    QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    return copy;
}

std::vector<int> StudColourCounts(const QImage &picture, const BrickLibrary &library, Progress &progress)
{
    std::vector<int> counts(static_cast<size_t>(std::max(0, library.ColourCount)), 0);
    if (library.ColourCount <= 0 || picture.isNull())
        return counts;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    ColourLookup lookup(library);
    // Counted per distinct value first, so colours sharing a value all get it.
    std::vector<int> byFirst(counts.size(), 0);
    for (int y = 0; y < image.height(); ++y) {
        // A cancel leaves the loop, and the counts gathered so far are still returned.
        if (!progress.active())
            break;
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Pixels that match no table colour give NoColour and are not counted.
            const int c = lookup(line[x] | 0xFF000000u);
            if (c >= 0)
                ++byFirst[c];
        }
    }
    // Each colour takes the count gathered under its value's first colour; e.g. colours 2 and 5 of
    // equal value both get the count held under 2.
    const QHash<QRgb, int> first = firstColourByValue(library);
    for (int c = 0; c < library.ColourCount; ++c)
        counts[c] = byFirst[first.value(library.colours[c].Colour32 | 0xFF000000u)];
    return counts;
}

bool StudIndex::build(const QImage &picture, const BrickLibrary &library, Progress &progress)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    m_width = image.width();
    m_height = image.height();
    const size_t n = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    // Every cell of both arrays is written by the row loop below, so nothing left from a previous
    // build is read.
    m_pixels.resize(n);
    m_owner.resize(n);
    const int colours = std::max(0, library.ColourCount);
    // assign drops the runs of any previous build.
    m_rowRuns.assign(colours, {});
    m_turnedRuns.assign(colours, {});

    ColourLookup lookup(library);
    for (int y = 0; y < m_height; ++y) {
        if (!progress.active())
            return false;
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QRgb *px = m_pixels.data() + static_cast<size_t>(y) * m_width;
        int *own = m_owner.data() + static_cast<size_t>(y) * m_width;
        int x = 0;
        // Each pass takes one maximal run of equal values and sets the owner of every stud in it;
        // a run is stored only when it belongs to a table colour.
        while (x < m_width) {
            const QRgb v = line[x] | 0xFF000000u;
            const int c = lookup(v);
            int e = x;
            // Pixels are compared with alpha forced, as in the lookup, so pixels that differ only
            // in alpha join one run.
            while (e < m_width && (line[e] | 0xFF000000u) == v) {
                px[e] = v;
                own[e] = c;
                ++e;
            }
            if (c >= 0)
                m_rowRuns[c].push_back({y, x, e});
            x = e;
        }
    }

    // Turned rows are grid columns; turned x' = H - 1 - y runs along a column
    // from the bottom up.
    for (int col = 0; col < m_width; ++col) {
        if (!progress.active())
            return false;
        // xt walks the column from the bottom up; e.g. with H = 4, xt = 0 reads row 3 and xt = 3
        // reads row 0.
        int xt = 0;
        while (xt < m_height) {
            // Turned runs follow owner values, not pixels; runs of NoColour are walked but not
            // stored.
            const int c = m_owner[static_cast<size_t>(m_height - 1 - xt) * m_width + col];
            int e = xt + 1;
            while (e < m_height && m_owner[static_cast<size_t>(m_height - 1 - e) * m_width + col] == c)
                ++e;
            if (c >= 0)
                m_turnedRuns[c].push_back({col, xt, e});
            xt = e;
        }
    }
    return true;
}

} // namespace tegulor
