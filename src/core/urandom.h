// URandom: the game's seeded generator, whose draws can be made reproducible per name ("key").
//
// It is a linear congruential generator with the Numerical Recipes constants. A draw without a key
// steps the running state `last`; a draw with a key is a pure function of the seed and the key, so
// the same level with the same seed always gets the same colour mask, whatever else was drawn.
//
// Instances are shared by reference and never copied: owners hold std::shared_ptr<URandom>
// (main(), staticMain() and NewRandom() hand those out); functions borrow URandom&, or URandom*
// where the generator is optional. Main thread only.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/errors.h"
#include "core/maybe.h"
#include "core/ranges.h"
#include "platform/random.h"

namespace cascade {

class URandom {
public:
    // An absent key (the default) makes an unkeyed draw; any text, the empty one included, is a key.
    using Key = std::optional<std::string_view>;

    static constexpr std::int64_t a = 1664525;
    static constexpr std::int64_t c = 1013904223;
    static constexpr std::int64_t m = 4294967296;  // 2^32

    // A value with a relative weight.
    template <typename T>
    struct Event {
        T info{};
        float probability = 0.0f;
    };

    // A choice between actions, made with InvokeCase.
    struct Case {
        std::vector<Event<std::function<void()>>> events;

        Case() = default;
        Case(std::initializer_list<Event<std::function<void()>>> list) : events(list) {}
        explicit Case(std::vector<Event<std::function<void()>>> list) : events(std::move(list)) {}
    };

    // The platform generator behind the unseeded instances: seeded by the game (from its seed, or from
    // the clock in the window).
    static Random& genericRandom();
    // Game-wide; seeded from genericRandom when first used.
    static const std::shared_ptr<URandom>& main();
    // Game-wide with seed 12: the same sequence in every game.
    static const std::shared_ptr<URandom>& staticMain();

    // Seed and state from genericRandom's 32-bit draw in [-2147483648, 2147483646].
    URandom();
    explicit URandom(std::int64_t seed);
    URandom(std::int64_t seed, std::int64_t last);

    URandom(const URandom&) = delete;
    URandom& operator=(const URandom&) = delete;

    const std::int64_t seed;  // fixed after construction
    std::int64_t last;        // the running state, advanced by every unkeyed draw

    // The generator step: unkeyed, (current * a + c) mod m, stored in `last`; keyed,
    // (seed * GetCode(key) * a + c) mod m with `last` untouched. 64-bit wrapping arithmetic, and a
    // remainder whose sign follows the dividend, so results lie strictly between -2^32 and 2^32.
    std::int64_t Evaluate(std::int64_t current, Key key = {});
    std::int64_t Seed(Key key = {}) { return Evaluate(last, key); }

    // |Evaluate| scaled by 2^-32 in single precision: in [0, 1]. It is exactly 1 only for step
    // results within 128 of +-2^32.
    float Value(Key key = {});
    // lo + (hi - lo) * Value, lo and hi the smaller and larger bound.
    float Range(float min, float max, Key key = {});
    float Range(const FloatRange& range, Key key = {}) { return Range(range.min, range.max, key); }
    // A whole number from the smaller to the larger bound, both included:
    // floor(lo + (hi + 1 - lo) * Value) in single precision. The formula alone would give hi + 1
    // on the rare draw where Value is exactly 1 (and bounds beyond 2^24, not exact in a float,
    // can round outside too); such results are clamped into the bounds. Every other draw is the
    // formula's.
    int Range(int min, int max, Key key = {});
    int Range(const IntRange& range, Key key = {}) { return Range(range.min, range.max, key); }

    bool Chance(float probability, Key key = {}) { return Value(key) < probability; }
    int Sign(Key key = {}) { return Value(key) > 0.5f ? 1 : -1; }

    // A new generator whose seed and state are Evaluate(last, key).
    std::shared_ptr<URandom> NewRandom(Key key = {});

    // values[Range(0, count - 1, key)]; absent for no values. Never past the end (see Range).
    template <typename T>
    Maybe<T> ValueRange(Key key, std::span<const T> values) {
        if (values.empty()) return Maybe<T>{};
        return values[static_cast<size_t>(Range(0, static_cast<int>(values.size()) - 1, key))];
    }
    template <typename T>
    Maybe<T> ValueRange(Key key, const std::vector<T>& values) {
        return ValueRange(key, std::span<const T>(values));
    }
    template <typename T>
    Maybe<T> ValueRange(Key key, std::initializer_list<T> values) {
        return ValueRange(key, std::span<const T>(values.begin(), values.size()));
    }

    // One event's info, chosen with odds proportional to the probabilities: the first event at which
    // the running remainder of sum * Value reaches 0 or below. A single event is returned without
    // drawing; no events, or a walk that never reaches 0, give absent.
    template <typename T>
    Maybe<T> ValueByProbability(const std::vector<Event<T>>& events, Key key = {}) {
        if (events.empty()) return Maybe<T>{};
        if (events.size() == 1) return events.front().info;
        float total = 0.0f;
        for (const Event<T>& e : events) total += e.probability;
        float r = total * Value(key);
        for (const Event<T>& e : events) {
            r -= e.probability;
            if (r <= 0.0f) return e.info;
        }
        return Maybe<T>{};
    }
    template <typename T>
    Maybe<T> ValueByProbability(const std::vector<Event<T>>* events, Key key = {}) {
        if (!events) return Maybe<T>{};
        return ValueByProbability(*events, key);
    }

    // One element, chosen with odds proportional to getWeight: r = Range(0, total weight, key), then
    // the first element at which r minus the running weights reaches 0 or below. A weight-0 element
    // is chosen only when r is exactly 0 at its turn. Empty gives absent; an empty getWeight (or an
    // absent collection) throws ArgumentNullError.
    template <typename T>
    Maybe<T> ValueByWeight(const std::vector<T>& collection,
                           const std::type_identity_t<std::function<float(const T&)>>& getWeight,
                           Key key = {}) {
        if (!getWeight) throw ArgumentNullError("getWeight");
        if (collection.empty()) return Maybe<T>{};
        float total = 0.0f;
        for (const T& item : collection) total += getWeight(item);
        float r = Range(0.0f, total, key);
        for (const T& item : collection) {
            r -= getWeight(item);
            if (r <= 0.0f) return item;
        }
        return Maybe<T>{};
    }
    template <typename T>
    Maybe<T> ValueByWeight(const std::vector<T>* collection,
                           const std::type_identity_t<std::function<float(const T&)>>& getWeight,
                           Key key = {}) {
        if (!collection) throw ArgumentNullError("collection");
        return ValueByWeight(*collection, getWeight, key);
    }

    // Runs the action ValueByProbability picks; nothing for a case without events.
    void InvokeCase(const Case& choice, Key key = {});

    // c, then for each UTF-16 unit u of the key: code = code * (u, or -1 for u = 0) * a + c.
    static std::int64_t GetCode(std::string_view key);
};

}  // namespace cascade
