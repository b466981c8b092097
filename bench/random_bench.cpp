// Cost of URandom draws: the unkeyed step, a keyed draw (which hashes the key each time), and the
// integer range used by shuffles and colour picks.
#include <benchmark/benchmark.h>

#include <string>

#include "core/urandom.h"

namespace cascade {
namespace {

void BM_URandomValueUnkeyed(benchmark::State& state) {
    URandom random(12);
    for (auto _ : state) benchmark::DoNotOptimize(random.Value());
}
BENCHMARK(BM_URandomValueUnkeyed);

void BM_URandomValueKeyed(benchmark::State& state) {
    URandom random(12);
    const std::string key(static_cast<size_t>(state.range(0)), 'k');
    for (auto _ : state) benchmark::DoNotOptimize(random.Value(key));
}
BENCHMARK(BM_URandomValueKeyed)->Arg(5)->Arg(32);

void BM_URandomIntegerRange(benchmark::State& state) {
    URandom random(12);
    for (auto _ : state) benchmark::DoNotOptimize(random.Range(0, 5));
}
BENCHMARK(BM_URandomIntegerRange);

void BM_EngineRandomRange(benchmark::State& state) {
    Random random(12);
    for (auto _ : state) benchmark::DoNotOptimize(random.Range(0, 6));
}
BENCHMARK(BM_EngineRandomRange);

}  // namespace
}  // namespace cascade
