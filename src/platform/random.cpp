/*
 * Turns a 64-bit seed into a repeatable stream of draws. Seed fills the four state words, and
 * NextUInt64 steps them; the other draws reshape its results. Integer ranges go through NextBelow,
 * which may take several steps, while the floating-point draws take exactly one. Changing how many
 * steps a draw takes shifts every later result from the same seed.
 */
#include "platform/random.h"
#include "platform/scene/world_state.h"

#include <stdexcept>

namespace cascade {
namespace {

// k must lie in 1 to 63, since shifting a 64-bit value by 64 is undefined.
constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words, the one state xoshiro cannot leave.
    for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

std::uint64_t Random::NextUInt64() {
    std::array<std::uint64_t, 4>& s = state_;
    const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

std::uint32_t Random::NextUInt32() {
    return static_cast<std::uint32_t>(NextUInt64() >> 32);
}

std::uint64_t Random::NextBelow(std::uint64_t bound) {
    if (bound == 0) return 0;
    unsigned __int128 product = static_cast<unsigned __int128>(NextUInt64()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // Reject the few low words that would make some results one draw more likely.
        const std::uint64_t threshold = (0 - bound) % bound;
        // With bound 6 the threshold is 2^64 mod 6 = 4, so low words 0 to 3 are drawn again.
        while (low < threshold) {
            product = static_cast<unsigned __int128>(NextUInt64()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    // Widened first, because the distance between two ints can overflow int.
    const long long lo = minInclusive;
    const long long hi = maxExclusive;
    if (hi > lo)
        return static_cast<int>(lo + static_cast<long long>(NextBelow(static_cast<std::uint64_t>(hi - lo))));
    // Range(5, 2) draws 0, 1 or 2 below 3 and gives 5, 4 or 3.
    return static_cast<int>(lo - static_cast<long long>(NextBelow(static_cast<std::uint64_t>(lo - hi))));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // A float holds 24 bits exactly, so the largest result is 1 - 2^-24 and rounding cannot reach
    // 1.
    return static_cast<float>(NextUInt64() >> 40) * 0x1.0p-24f;
}

double Random::NextDouble() {
    return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53;
}

std::int32_t Random::NextInt32InRange(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (minInclusive > maxExclusive)
        throw std::invalid_argument("minInclusive must not be greater than maxExclusive");
    return Range(minInclusive, maxExclusive);
}

namespace {
struct EngineRandom {
    Random random{0};
};
}  // namespace

Random& Random::engine() { return WorldState::Of<EngineRandom>().random; }

}  // namespace cascade
