#include "analysis/colourmatchers.h"

#include "library/bricklibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tegulor {

namespace {

// Keeps the three smallest distances; a later candidate enters only with a
// strictly smaller distance, so the first of equal colours stays ahead.
template <typename D>
class TopThree {
public:
    void offer(D distance, int index)
    {
        int pos = m_count;
        while (pos > 0 && distance < m_distance[pos - 1])
            --pos;
        if (pos >= 3)
            return;
        for (int k = std::min(m_count, 2); k > pos; --k) {
            m_distance[k] = m_distance[k - 1];
            m_index[k] = m_index[k - 1];
        }
        m_distance[pos] = distance;
        m_index[pos] = index;
        if (m_count < 3)
            ++m_count;
    }
    RankedMatch result() const { return m_index; }

private:
    std::array<D, 3> m_distance{};
    RankedMatch m_index{-1, -1, -1};
    int m_count = 0;
};

template <typename Distance>
RankedMatch matchTable(const std::vector<Triple> &table, Distance distance)
{
    TopThree<float> best;
    for (size_t c = 0; c < table.size(); ++c)
        best.offer(distance(table[c]), static_cast<int>(c));
    return best.result();
}

} // namespace

QString MatchEngineKey(MatchEngine engine)
{
    switch (engine) {
    case MatchEngine::Rgb: return QStringLiteral("rgb");
    case MatchEngine::Lab: return QStringLiteral("lab");
    case MatchEngine::HunterLab: return QStringLiteral("hunterlab");
    case MatchEngine::Xyz: return QStringLiteral("xyz");
    case MatchEngine::Hsl: return QStringLiteral("hsl");
    case MatchEngine::Hsv: return QStringLiteral("hsv");
    }
    return QString();
}

std::optional<MatchEngine> ParseMatchEngine(const QString &key)
{
    for (int e = 0; e < MatchEngineCount; ++e)
        if (MatchEngineKey(static_cast<MatchEngine>(e)) == key.trimmed().toLower())
            return static_cast<MatchEngine>(e);
    return std::nullopt;
}

float HueDistance(float h1, float h2)
{
    const float d = std::fabs(h1 - h2);
    return std::min(d, 1.0f - d);
}

RankedMatch MatchColoursRGB(int r, int g, int b, const BrickLibrary &library)
{
    TopThree<int> best;
    for (size_t c = 0; c < library.colours.size(); ++c) {
        const LibraryColour &colour = library.colours[c];
        best.offer(std::abs(r - colour.Red) + std::abs(g - colour.Green) + std::abs(b - colour.Blue),
                   static_cast<int>(c));
    }
    return best.result();
}

RankedMatch MatchColoursXYZ(const Triple &xyz, const std::vector<Triple> &table)
{
    return matchTable(table, [&](const Triple &t) {
        return std::fabs(xyz[0] - t[0]) + std::fabs(xyz[1] - t[1]) + std::fabs(xyz[2] - t[2]);
    });
}

RankedMatch MatchColoursLab(const Triple &lab, const std::vector<Triple> &table)
{
    return matchTable(table, [&](const Triple &t) {
        const float dl = lab[0] - t[0];
        const float da = lab[1] - t[1];
        const float db = lab[2] - t[2];
        return dl * dl + da * da + db * db;
    });
}

namespace {
RankedMatch matchHueSpace(const Triple &hsx, const std::vector<Triple> &table)
{
    return matchTable(table, [&](const Triple &t) {
        return std::min(hsx[1], t[1]) * HueDistance(hsx[0], t[0]) + std::fabs(hsx[1] - t[1])
               + std::fabs(hsx[2] - t[2]);
    });
}
} // namespace

RankedMatch MatchColoursHSL(const Triple &hsl, const std::vector<Triple> &table)
{
    return matchHueSpace(hsl, table);
}

RankedMatch MatchColoursHSV(const Triple &hsv, const std::vector<Triple> &table)
{
    return matchHueSpace(hsv, table);
}

RankedMatch MatchColour(MatchEngine engine, QRgb colour, const BrickLibrary &library,
                        const ColourSpaceTables &tables)
{
    switch (engine) {
    case MatchEngine::Rgb:
        return MatchColoursRGB(qRed(colour), qGreen(colour), qBlue(colour), library);
    case MatchEngine::Xyz:
        return MatchColoursXYZ(ConvertRgb(colour, ColourSpace::Xyz, tables.Space), tables.XyzTable);
    case MatchEngine::Lab:
        return MatchColoursLab(ConvertRgb(colour, ColourSpace::Lab, tables.Space), tables.LabTable);
    case MatchEngine::HunterLab:
        return MatchColoursLab(ConvertRgb(colour, ColourSpace::HunterLab, tables.Space), tables.HunterLabTable);
    case MatchEngine::Hsl:
        return MatchColoursHSL(ConvertRgb(colour, ColourSpace::Hsl, tables.Space), tables.HslTable);
    case MatchEngine::Hsv:
        return MatchColoursHSV(ConvertRgb(colour, ColourSpace::Hsv, tables.Space), tables.HsvTable);
    }
    return RankedMatch{-1, -1, -1};
}

} // namespace tegulor
