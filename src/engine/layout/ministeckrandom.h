#pragma once
// The random source of the Ministeck layout: a small, fast generator
// (xoshiro256**) that can be seeded, so that a layout can be repeated
// exactly (tests, `tegulor-cli mosaic --seed`), while the program seeds it
// from the clock and gives a new layout on every run.
#include <cstdint>

namespace tegulor {

class MinisteckRandom {
public:
    explicit MinisteckRandom(std::uint64_t seed) { reseed(seed); }

    // A generator seeded from the clock (wall time and the steady clock).
    static MinisteckRandom fromClock();
    static std::uint64_t clockSeed();

    void reseed(std::uint64_t seed)
    {
        m_seed = seed;
        // splitmix64 spreads any seed (also 0) over the whole state.
        for (std::uint64_t &word : m_state) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t seed() const { return m_seed; }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // Uniform in 0 .. n - 1 (n > 0), by the multiply-and-shift reduction of
    // the upper 32 bits (the bias is below 2^-32 n, far below anything a
    // layout could show).
    int below(int n)
    {
        const std::uint64_t x = next() >> 32;
        return static_cast<int>((x * static_cast<std::uint64_t>(n)) >> 32);
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t m_seed = 0;
    std::uint64_t m_state[4] = {};
};

} // namespace tegulor
