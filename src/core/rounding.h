#pragma once
// The one rounding rule of the program: nearest integer, halves to the even
// neighbour (Round(2.5) = 2, Round(1.5) = 2). Integer division and truncation
// cut toward zero, as C++ does for int.
#include <cmath>
#include <cstdint>

namespace tegulor {

inline int Round(double x)
{
    // nearbyint honours the current rounding mode, which is never changed here
    // (round-to-nearest-even by default).
    return static_cast<int>(std::nearbyint(x));
}

inline std::int64_t Round64(double x)
{
    return static_cast<std::int64_t>(std::nearbyint(x));
}

// num / den (den > 0) to the nearest integer, halves to the even neighbour,
// exactly: for formulas whose value is a ratio of integers, where a double
// could land a hair beside a half.
inline std::int64_t RoundRatio(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) { // floor division
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0))
        ++q;
    return q;
}

// Truncation toward zero of a real number.
inline int Trunc(double x)
{
    return static_cast<int>(std::trunc(x));
}

// Integer division that cuts toward zero (what "div" means in every formula).
inline int Div(int a, int b)
{
    return a / b;
}

} // namespace tegulor
