// Pair: an unordered pair of names, used as a key for a pair of pieces. (a,b) and (b,a) are the
// same pair and hash alike.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace cascade {

struct Pair {
    std::string a;
    std::string b;

    Pair() = default;
    Pair(std::string a_, std::string b_) : a(std::move(a_)), b(std::move(b_)) {}

    bool operator==(const Pair& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
};

}  // namespace cascade

template <>
struct std::hash<cascade::Pair> {
    // A sum is symmetric, so it agrees with the order-free equality.
    std::size_t operator()(const cascade::Pair& p) const noexcept {
        return std::hash<std::string>{}(p.a) + std::hash<std::string>{}(p.b);
    }
};
