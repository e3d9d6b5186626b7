#pragma once
// A small open-addressing hash map from a 24-bit colour to a value, for
// remembering per distinct colour what matching found (photographs repeat
// their colours many times). Keys are 0x00RRGGBB; the alpha byte of a QRgb
// given to it is ignored.
#include <QRgb>
#include <cstdint>
#include <vector>

namespace tegulor {

template <typename Value>
class RgbCache {
public:
    explicit RgbCache(int expected = 4096) { rehash(capacityFor(expected)); }

    // The value stored for the colour, or nullptr.
    const Value *find(QRgb colour) const
    {
        const std::uint32_t key = colour & 0xFFFFFFu;
        std::size_t i = slot(key);
        while (true) {
            const std::uint32_t k = m_keys[i];
            if (k == key)
                return &m_values[i];
            if (k == Empty)
                return nullptr;
            i = (i + 1) & m_mask;
        }
    }

    void insert(QRgb colour, const Value &value)
    {
        if ((m_size + 1) * 2 > m_keys.size())
            rehash(m_keys.size() * 2);
        const std::uint32_t key = colour & 0xFFFFFFu;
        std::size_t i = slot(key);
        while (m_keys[i] != Empty && m_keys[i] != key)
            i = (i + 1) & m_mask;
        if (m_keys[i] == Empty)
            ++m_size;
        m_keys[i] = key;
        m_values[i] = value;
    }

    std::size_t size() const { return m_size; }
    void clear() { rehash(m_keys.size()); }

private:
    static constexpr std::uint32_t Empty = 0xFFFFFFFFu; // never a 24-bit key

    static std::size_t capacityFor(int expected)
    {
        std::size_t c = 64;
        while (c < static_cast<std::size_t>(expected) * 2)
            c *= 2;
        return c;
    }
    std::size_t slot(std::uint32_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B1u) >> m_shift) & m_mask;
    }
    void rehash(std::size_t capacity)
    {
        std::vector<std::uint32_t> oldKeys;
        std::vector<Value> oldValues;
        oldKeys.swap(m_keys);
        oldValues.swap(m_values);
        m_keys.assign(capacity, Empty);
        m_values.assign(capacity, Value());
        m_mask = capacity - 1;
        int bits = 0;
        while ((std::size_t(1) << bits) < capacity)
            ++bits;
        m_shift = 32 - bits;
        m_size = 0;
        for (std::size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] != Empty)
                insert(oldKeys[i], oldValues[i]);
        }
    }

    std::vector<std::uint32_t> m_keys;
    std::vector<Value> m_values;
    std::size_t m_mask = 0;
    int m_shift = 32;
    std::size_t m_size = 0;
};

} // namespace tegulor
