/*
 * Seeds the Ministeck generator from the clock by mixing wall-clock milliseconds with steady-clock
 * ticks, so two runs started in the same millisecond can still get different seeds.
 */
#include "engine/layout/ministeckrandom.h"

#include <QDateTime>
#include <chrono>

namespace tegulor {

std::uint64_t MinisteckRandom::clockSeed()
{
    const auto wall = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return wall * 0x9E3779B97F4A7C15ull ^ ticks;
}

MinisteckRandom MinisteckRandom::fromClock()
{
    return MinisteckRandom(clockSeed());
}

} // namespace tegulor
