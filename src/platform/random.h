// Random: the engine's general-purpose generator.
//
// xoshiro256** (Blackman and Vigna, 2018) with its state filled from the seed by splitmix64, and
// bounded draws by Lemire's multiply-and-reject method, which is unbiased. Every step is written
// out here rather than taken from <random>'s distributions (whose results differ between standard
// libraries), so a seed gives the same draws on every machine.
//
// Random::engine() is the running game's instance (kept in its world) behind every unseeded draw.
// It starts from seed 0 and the game seeds it when a world starts, so headless runs are deterministic.
#pragma once

#include <array>
#include <cstdint>

namespace cascade {

class Random {
public:
    explicit Random(std::uint64_t seed = 0);

    void Seed(std::uint64_t seed);

    std::uint64_t NextUInt64();
    std::uint32_t NextUInt32();  // the high half of NextUInt64
    // Uniform in [0, bound); 0 when bound is 0.
    std::uint64_t NextBelow(std::uint64_t bound);

    // Uniform in [minInclusive, maxExclusive). Equal bounds give minInclusive; reversed bounds give
    // the mirrored interval (maxExclusive, minInclusive].
    int Range(int minInclusive, int maxExclusive);
    // minInclusive + (maxInclusive - minInclusive) * Value().
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1), a multiple of 2^-24.
    float Value();
    // Uniform in [0, 1), a multiple of 2^-53.
    double NextDouble();
    // Uniform in [minInclusive, maxExclusive), as the platform's 32-bit draw; equal bounds give
    // minInclusive. Throws std::invalid_argument when minInclusive > maxExclusive.
    std::int32_t NextInt32InRange(std::int32_t minInclusive, std::int32_t maxExclusive);

    static Random& engine();

private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace cascade
