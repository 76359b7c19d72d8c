// Fill and factorisation speed. BM_BareZgetrf is the reference rate of the
// library's LU on a random complex matrix (8/3 N^3 real operations);
// BM_Fill fills the interaction matrix of the wire grid that
// bench/fill_factor.sh runs through a whole program, and reports the time
// per matrix element. Run: fill_factor_bench --benchmark_filter=...
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/blocks.h"
#include "common/lapack.h"
#include "fill_timing.h"
#include "zgetrf_reference.h"

namespace {

using orv::cplx;

void BM_BareZgetrf(benchmark::State& state) { orv::bench::time_bare_zgetrf(state); }
BENCHMARK(BM_BareZgetrf)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// The grid of bench/fill_factor.sh: n/50 parallel half-wave wires of 50
// segments, radius 0.001, 0.3 wavelengths apart in rows of 10.
void build_grid(int n) {
  using namespace orv;
  bench::clear_structure();
  gnd.ignd = 1;
  gnd.igtyp = 0;
  for (int w = 0; w < n / 50; ++w)
    bench::add_wire(0.3 * (w % 10), 0.3 * (w / 10), -0.25, 0.0, 0.0, 1.0, 50, 0.5, 0.001);
}

void BM_Fill(benchmark::State& state) {
  const int n = int(state.range(0));
  build_grid(n);
  orv::bench::time_fill(state, n);
}
BENCHMARK(BM_Fill)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
