/*
 * Draws repeatable pseudo-random numbers from 64-bit integer steps. A draw without a key advances
 * `last`, so its result depends on the draws before it; a draw with a key is computed from `seed`
 * and the key alone and leaves `last` untouched. Value scales such a step to a float, and both
 * Range overloads build on Value. The shared generators live in the world's state, where main and
 * staticMain are created on first request.
 */
#include "core/urandom.h"

#include <chrono>
#include <limits>

#include "core/utf16.h"
#include "platform/scene/world_state.h"

namespace cascade {
namespace {

// Two's-complement arithmetic that wraps on overflow, as the generator is defined.
std::int64_t WrapMul(std::int64_t x, std::int64_t y) {
    // Signed overflow is undefined in C++, so the product is taken in unsigned arithmetic and
    // converted back.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y));
}
std::int64_t WrapAdd(std::int64_t x, std::int64_t y) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(y));
}

std::int64_t SeedFromGeneric() {
    return URandom::genericRandom().NextInt32InRange(std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max());
}

// The game's generators; the world seeds `generic` before anything draws from it.
struct URandomState {
    Random generic{0};
    std::shared_ptr<URandom> main;
    std::shared_ptr<URandom> staticMain;
};

URandomState& State() { return WorldState::Of<URandomState>(); }

std::int64_t SeedOutsideAGame() {
    // Nothing to reproduce outside a game: the clock is as good a seed as any.
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    Random clockRandom(static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(steady) << 21));
    return clockRandom.NextInt32InRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace

Random& URandom::genericRandom() { return State().generic; }

const std::shared_ptr<URandom>& URandom::main() {
    URandomState& state = State();
    if (!state.main) state.main = std::make_shared<URandom>();
    return state.main;
}

const std::shared_ptr<URandom>& URandom::staticMain() {
    URandomState& state = State();
    // The fixed seed gives this generator the same starting point in every world, unlike `main`.
    if (!state.staticMain) state.staticMain = std::make_shared<URandom>(12);
    return state.staticMain;
}

URandom::URandom() : URandom(WorldState::HasCurrent() ? SeedFromGeneric() : SeedOutsideAGame()) {}

URandom::URandom(std::int64_t seed_) : URandom(seed_, seed_) {}

URandom::URandom(std::int64_t seed_, std::int64_t last_) : seed(seed_), last(last_) {}

std::int64_t URandom::Evaluate(std::int64_t current, Key key) {
    if (key) return WrapAdd(WrapMul(WrapMul(seed, GetCode(*key)), a), c) % m;
    last = WrapAdd(WrapMul(current, a), c) % m;
    return last;
}

float URandom::Value(Key key) {
    const float step = static_cast<float>(Evaluate(last, key));
    // The remainder in Evaluate takes the sign of its dividend, so a step can be negative.
    return std::fabs(step * 2.3283064e-10f);
}

float URandom::Range(float min, float max, Key key) {
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return lo + (hi - lo) * Value(key);
}

int URandom::Range(int min, int max, Key key) {
    const int smaller = min < max ? min : max;
    const int larger = min < max ? max : min;
    const float lo = static_cast<float>(smaller);
    // The extra 1 gives the larger bound a share of its own: for 1 and 6, a Value of 0.5 gives
    // floor(1 + 6 * 0.5) = 4, and 0.95 gives 6.
    const float hi = static_cast<float>(larger) + 1.0f;
    const double drawn = std::floor(lo + (hi - lo) * Value(key));
    // Float rounding of large bounds, or a Value of 1, can land outside the range; clamping before
    // the cast also keeps the conversion to int defined.
    if (drawn > larger) return larger;
    if (drawn < smaller) return smaller;
    return static_cast<int>(drawn);
}

std::shared_ptr<URandom> URandom::NewRandom(Key key) {
    const std::int64_t s = Evaluate(last, key);
    return std::make_shared<URandom>(s);
}

void URandom::InvokeCase(const Case& choice, Key key) {
    // Returns before drawing, so an empty case does not advance the generator.
    if (choice.events.empty()) return;
    const auto action = ValueByProbability(choice.events, key);
    if (action && *action) (*action)();
}

std::int64_t URandom::GetCode(std::string_view key) {
    std::int64_t code = c;
    ForEachUtf16Unit(key, [&code](char16_t unit) {
        // A zero unit would multiply away the code of everything before it, so it counts as -1.
        const std::int64_t v = unit == 0 ? -1 : static_cast<std::int64_t>(unit);
        code = WrapAdd(WrapMul(WrapMul(code, v), a), c);
    });
    return code;
}

}  // namespace cascade
