#pragma once
// Hash lookups over one BrickLinkData, for work that looks up many records at
// once (the data window's matrix, pricing a whole table). Every lookup gives
// exactly the answer of the matching linear lookup of BrickLinkData: the first
// record in file order. The index keeps positions only; it must be rebuilt
// when the data it was built from changes.
#include "bricklink/bricklinkdata.h"

#include <QHash>
#include <utility>

namespace tegulor {

class BrickLinkIndex {
public:
    BrickLinkIndex() = default;
    explicit BrickLinkIndex(const BrickLinkData &data);

    // Position of the first catalogue record with this part ID, or -1.
    int catalogueIndexOf(const QString &partId) const;
    // Position of the first colour with this number, or -1.
    int colourIndexOf(int number) const;
    // Position of the first catalogue record of this size in either
    // orientation, or -1.
    int catalogueIndexBySize(int width, int height) const;
    // Position of the first price row of this part and colour, or -1.
    int priceRowIndexOf(const QString &partId, int colourNumber) const;

private:
    static std::pair<int, int> sizeKey(int width, int height);

    QHash<QString, int> m_partIndex;
    QHash<int, int> m_colourIndex;
    QHash<std::pair<int, int>, int> m_sizeIndex;
    QHash<std::pair<QString, QString>, int> m_priceIndex;
};

} // namespace tegulor
