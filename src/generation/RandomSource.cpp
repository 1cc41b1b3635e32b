#include "generation/RandomSource.h"

#include <chrono>

namespace corvane {

std::size_t SeededRandom::uniformIndex(std::size_t count)
{
    if (count <= 1) return 0;
    const std::uint64_t range = count;
    // The largest multiple of range that fits; values at or above it would favour small indexes.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t value;
    do value = m_engine();
    while (value >= limit);
    return static_cast<std::size_t>(value % range);
}

std::uint64_t SeededRandom::freshSeed()
{
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return seed ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace corvane
