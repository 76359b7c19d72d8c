// Times the interaction-matrix fill of the structure now in the shared
// blocks: plans in-core storage for its n unknowns, fills once per
// iteration, and reports the time per matrix element.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "common/blocks.h"
#include "matrix/fill.h"
#include "matrix/storage_plan.h"

namespace orv::bench {

inline void time_fill(benchmark::State& state, int n) {
  matpar = Matpar{};
  fblock(n, n, std::int64_t(n) * n, 0, 0);
  std::vector<cplx> cm(std::size_t(n) * n + 1);
  double secs = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    cmset(n, cm.data(), 1.0, 0);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(cm.data());
    secs += std::chrono::duration<double>(t1 - t0).count();
  }
  state.counters["ns_per_element"] =
      secs * 1e9 / (double(state.iterations()) * double(n) * double(n));
}

}  // namespace orv::bench
