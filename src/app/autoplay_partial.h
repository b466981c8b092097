// Partial results of `cascade autoplay --shard I/N`: every game of one slice as written, and the
// merge that puts the slices back into the results one run of all seeds gives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_pool.h"
#include "core/json.h"

namespace cascade {

struct MergedResults {
    std::string agent;
    std::uint64_t seed = 0;
    AutoplayResults results;
};

JsonValue PartialResults(const AutoplayPlan& plan, const std::string& agent, const AutoplayResults& results);

// A slice's file holds some 60 bytes a game: this is some four million games, far more than a slice of a
// night's play on one machine. A larger file, and anything but a regular file, is refused.
inline constexpr std::size_t maxPartialFileBytes = 256u << 20;

// Every slice 1..N exactly once, of the same play; otherwise what is wrong, naming the file.
std::optional<std::string> MergePartials(const std::vector<std::string>& files, MergedResults& out);

// "I/N" with 1 <= I <= N: the slice as (I - 1, N).
std::optional<std::pair<int, int>> ParseShard(const std::string& text);

}  // namespace cascade
