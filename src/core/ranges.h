// IntRange and FloatRange: intervals whose two bounds are kept as written (in either order), with a
// one-line text form "(min,max)" used in authored settings.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>

namespace cascade {

struct IntRange {
    int min = 0;
    int max = 0;

    constexpr IntRange() = default;
    constexpr IntRange(int min_, int max_) : min(min_), max(max_) {}
    constexpr IntRange(int n) : min(n), max(n) {}  // NOLINT: a plain number is the range (n,n)

    constexpr int Min() const { return min < max ? min : max; }
    constexpr int Max() const { return min < max ? max : min; }
    constexpr int interval() const { return static_cast<int>(Span()); }
    constexpr int count() const { return static_cast<int>(Span() + 1); }

    constexpr bool IsInRange(int v) const { return Min() <= v && v <= Max(); }
    // From min to max at t (clamped to 0..1), rounded to the nearest integer, halves to even.
    int Lerp(float t) const;

    constexpr IntRange GetClone() const { return *this; }
    constexpr bool operator==(const IntRange&) const = default;

    // "(min,max)" as written, no spaces.
    std::string ToString() const;
    // Reads the first "(digits,digits)" anywhere in the text (no signs, no spaces). Throws
    // FormatError when there is none, std::out_of_range when a number does not fit 32 bits.
    static IntRange Parse(std::string_view text);

    // Iteration yields Min, Min+1, ..., Max.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = int;

        constexpr iterator() = default;
        constexpr explicit iterator(long long v) : v_(v) {}
        constexpr int operator*() const { return static_cast<int>(v_); }
        constexpr iterator& operator++() {
            ++v_;
            return *this;
        }
        constexpr iterator operator++(int) {
            iterator old = *this;
            ++v_;
            return old;
        }
        constexpr bool operator==(const iterator&) const = default;

    private:
        long long v_ = 0;  // wide, so a range ending at INT_MAX still reaches its end
    };
    constexpr iterator begin() const { return iterator(Min()); }
    constexpr iterator end() const { return iterator(static_cast<long long>(Max()) + 1); }

private:
    constexpr long long Span() const {
        const long long d = static_cast<long long>(max) - min;
        return d < 0 ? -d : d;
    }
};

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float min_, float max_) : min(min_), max(max_) {}
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a plain number is the range (v,v)

    constexpr float Min() const { return min < max ? min : max; }
    constexpr float Max() const { return min < max ? max : min; }
    constexpr float interval() const { return max > min ? max - min : min - max; }

    constexpr bool IsInRange(float v) const { return Min() <= v && v <= Max(); }
    // min + (max - min) * t, t clamped to 0..1.
    float Lerp(float t) const;

    constexpr FloatRange GetClone() const { return *this; }
    constexpr bool operator==(const FloatRange&) const = default;

    // "(min,max)" as written, numbers in their shortest form, e.g. "(0.5,1.25)".
    std::string ToString() const;
    // Reads the first "(decimal,decimal)" anywhere in the text: unsigned, optional point, no spaces.
    // Throws FormatError when there is none.
    static FloatRange Parse(std::string_view text);
};

std::ostream& operator<<(std::ostream& out, const IntRange& value);
std::ostream& operator<<(std::ostream& out, const FloatRange& value);

}  // namespace cascade
