// The reference the solver's factorisations are measured against: the
// library's zgetrf on a random complex matrix of order state.range(0),
// timed by hand around the call (UseManualTime), rate 8/3 N^3 real
// operations per call.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <random>
#include <vector>

#include "common/lapack.h"
#include "common/limits.h"

namespace orv::bench {

inline std::vector<cplx> random_matrix(int n) {
  std::mt19937 g(1);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<cplx> a(std::size_t(n) * n);
  for (auto& v : a) v = cplx(u(g), u(g));
  return a;
}

inline void time_bare_zgetrf(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<cplx> a0 = random_matrix(n);
  std::vector<cplx> a(a0.size());
  std::vector<int> ipiv(n);
  for (auto _ : state) {
    a = a0;
    int info = 0;
    const auto t0 = std::chrono::steady_clock::now();
    zgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["GFLOPS"] = benchmark::Counter(8.0 / 3.0 * double(n) * n * n * 1e-9,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace orv::bench
