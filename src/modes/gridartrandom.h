#pragma once
// The random source of the Gridart generators: a seeded 64-bit Mersenne
// twister, whose output sequence the C++ standard fixes, reduced by modulo
// (the library's distributions differ between implementations, and the same
// seed must give the same painting everywhere).
#include <cstdint>
#include <random>

namespace tegulor {

class GridartRandom {
public:
    explicit GridartRandom(std::uint64_t seed = 1) : m_engine(seed) {}
    void seed(std::uint64_t seed) { m_engine.seed(seed); }
    // A number 0 .. n - 1 (0 when n <= 1).
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(m_engine() % static_cast<std::uint64_t>(n)); }
    bool chance() { return below(2) == 1; }

private:
    std::mt19937_64 m_engine;
};

} // namespace tegulor
