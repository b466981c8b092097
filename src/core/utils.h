// Collection helpers of Utils: random picks and shuffles, search, counting, and dictionary access.
// C++ references cannot be absent, so "absent collection" cases only exist where a pointer is taken.
#pragma once

#include <cstddef>
#include <iterator>
#include <limits>
#include <numeric>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/maybe.h"
#include "core/urandom.h"
#include "platform/random.h"

namespace cascade::Utils {

// An element at a uniform index in [0, count) of the engine generator; absent when empty. Counted
// random-access collections are indexed in place; other sequences are first copied to an array.
template <std::ranges::input_range R>
Maybe<std::ranges::range_value_t<R>> GetRandom(R&& collection) {
    using T = std::ranges::range_value_t<R>;
    if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
        const auto count = std::ranges::size(collection);
        if (count == 0) return Maybe<T>{};
        const int index = Random::engine().Range(0, static_cast<int>(count));
        return std::ranges::begin(collection)[index];
    } else {
        std::vector<T> items(std::ranges::begin(collection), std::ranges::end(collection));
        return GetRandom(items);
    }
}

// A new list with the elements in a random order. For i from n-1 down to 1, idx[i] is swapped with
// idx[j], j drawn from 0 to i-1 (with `random`: random->Range(0, i - 1), which advances it; without:
// the engine generator in [0, i)). j never equals i, so for n >= 2 no element keeps its place and
// the permutation is a single cycle.
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> Unsort(const R& collection, URandom* random = nullptr) {
    using T = std::ranges::range_value_t<R>;
    const std::vector<T> items(std::ranges::begin(collection), std::ranges::end(collection));
    const int n = static_cast<int>(items.size());
    std::vector<int> idx(items.size());
    std::iota(idx.begin(), idx.end(), 0);
    for (int i = n - 1; i >= 1; --i) {
        const int j = random ? random->Range(0, i - 1) : Random::engine().Range(0, i);
        std::swap(idx[static_cast<size_t>(i)], idx[static_cast<size_t>(j)]);
    }
    std::vector<T> result;
    result.reserve(items.size());
    for (const int k : idx) result.push_back(items[static_cast<size_t>(k)]);
    return result;
}

// The element with the greatest value; the first among equals. The running best starts at INT_MIN
// and is replaced only by a strictly greater value, so a sequence whose every value is INT_MIN, like
// an empty one, gives absent.
template <std::ranges::input_range R, typename F>
Maybe<std::ranges::range_value_t<R>> GetMax(const R& sequence, F value) {
    using T = std::ranges::range_value_t<R>;
    Maybe<T> best{};
    int bestValue = std::numeric_limits<int>::min();
    for (const auto& item : sequence) {
        const int v = value(item);
        if (v > bestValue) {
            bestValue = v;
            best = item;
        }
    }
    return best;
}

// The value under the key, or a default-made value (null, zero, empty) when there is none.
template <typename Map, typename K>
typename Map::mapped_type Get(const Map& dictionary, const K& key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? typename Map::mapped_type{} : found->second;
}

// Stores the value under the key, replacing any earlier one.
template <typename Map, typename K, typename V>
void Set(Map& dictionary, const K& key, V&& value) {
    dictionary.insert_or_assign(key, std::forward<V>(value));
}

// The value under the key; a default-made value is stored first when there is none.
template <typename Map, typename K>
typename Map::mapped_type& GetAndAdd(Map& dictionary, const K& key) {
    return dictionary.try_emplace(key).first->second;
}

template <std::ranges::input_range R, typename P>
bool Contains(const R& sequence, P predicate) {
    for (const auto& item : sequence) {
        if (predicate(item)) return true;
    }
    return false;
}

template <std::ranges::input_range R, typename P>
int Count(const R& collection, P predicate) {
    int count = 0;
    for (const auto& item : collection) {
        if (predicate(item)) ++count;
    }
    return count;
}

template <std::ranges::input_range R, typename A>
void ForEach(R&& sequence, A action) {
    for (auto&& item : sequence) action(item);
}

// A dictionary of key-value pairs; a repeated key keeps the later value.
template <std::ranges::input_range R>
auto ToDictionary(const R& pairs) {
    using Entry = std::ranges::range_value_t<R>;
    using K = std::remove_const_t<typename Entry::first_type>;
    using V = typename Entry::second_type;
    std::unordered_map<K, V> dictionary;
    for (const auto& [key, value] : pairs) dictionary.insert_or_assign(key, value);
    return dictionary;
}

// True for an absent or empty collection (texts: see text_utils.h).
template <typename C>
requires requires(const C& c) {
    std::ranges::empty(c);
}
bool IsNullOrEmpty(const C* collection) {
    return collection == nullptr || std::ranges::empty(*collection);
}
template <typename C>
requires(requires(const C& c) { std::ranges::empty(c); } &&
         !std::is_convertible_v<const C&, std::string_view>) bool IsNullOrEmpty(const C& collection) {
    return std::ranges::empty(collection);
}

}  // namespace cascade::Utils
