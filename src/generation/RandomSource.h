#pragma once
// The random choices of a run. Every draw of the generators is one uniform
// index choice, so a run is reproducible from its seed.

#include <cstdint>
#include <random>

namespace corvane {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform index in 0 .. count - 1; count must be at least 1.
    virtual std::size_t uniformIndex(std::size_t count) = 0;
};

// A 64-bit Mersenne Twister; its sequence is fixed by the standard, and the
// index choice is made without bias by rejection, so equal seeds give equal runs
// on every platform.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    std::size_t uniformIndex(std::size_t count) override;

    // A seed for an unseeded run.
    static std::uint64_t freshSeed();

private:
    std::mt19937_64 m_engine;
};

}  // namespace corvane
