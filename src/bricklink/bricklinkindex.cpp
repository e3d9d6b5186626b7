/*
 * Builds four hash maps over one BrickLinkData, each from a key to the position of the first
 * record with that key, and answers every lookup from them with -1 on a miss. Each map is filled
 * in one pass over its list in file order and inserts a key only when it is absent, so later
 * duplicates are ignored. Price rows are keyed by part ID and the colour text as the file holds
 * it.
 */
#include "bricklink/bricklinkindex.h"

#include <algorithm>

namespace tegulor {

BrickLinkIndex::BrickLinkIndex(const BrickLinkData &data)
{
    // Walk in file order and insert only unseen keys, so the first record wins.
    for (std::size_t i = 0; i < data.catalogue.size(); ++i) {
        const CatalogueRecord &r = data.catalogue[i];
        const int at = static_cast<int>(i);
        if (!m_partIndex.contains(r.PartId))
            m_partIndex.insert(r.PartId, at);
        const auto key = sizeKey(r.Width, r.Length);
        if (!m_sizeIndex.contains(key))
            m_sizeIndex.insert(key, at);
    }
    for (std::size_t i = 0; i < data.colours.size(); ++i)
        if (!m_colourIndex.contains(data.colours[i].Number))
            m_colourIndex.insert(data.colours[i].Number, static_cast<int>(i));
    for (std::size_t i = 0; i < data.prices.size(); ++i) {
        const auto key = std::make_pair(data.prices[i].PartId, data.prices[i].Color);
        if (!m_priceIndex.contains(key))
            m_priceIndex.insert(key, static_cast<int>(i));
    }
}

// Ordering the pair makes the key orientation-free: 2 x 4 and 4 x 2 both give (2, 4).
std::pair<int, int> BrickLinkIndex::sizeKey(int width, int height)
{
    return { std::min(width, height), std::max(width, height) };
}

int BrickLinkIndex::catalogueIndexOf(const QString &partId) const
{
    return m_partIndex.value(partId, -1);
}

int BrickLinkIndex::colourIndexOf(int number) const
{
    return m_colourIndex.value(number, -1);
}

int BrickLinkIndex::catalogueIndexBySize(int width, int height) const
{
    return m_sizeIndex.value(sizeKey(width, height), -1);
}

int BrickLinkIndex::priceRowIndexOf(const QString &partId, int colourNumber) const
{
    // The number becomes decimal text and is compared exactly, so colour 11 matches a stored "11"
    // but not "011" or " 11".
    return m_priceIndex.value(std::make_pair(partId, QString::number(colourNumber)), -1);
}

} // namespace tegulor
