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
  data.ldim = maxSEG;
  data.nseg = 0;
  data.npat = data.npatc = 0;
  data.nsegg = data.npatg = 0;
  data.isymfl = 0;
  gnd.ignd = 1;
  gnd.igtyp = 0;
  zload.nldcrd = 0;
  const int per = 50;
  for (int w = 0; w < n / per; ++w) {
    const double x = 0.3 * (w % 10), y = 0.3 * (w / 10);
    for (int k = 1; k <= per; ++k) {
      const int i = ++data.nseg;
      data.segx[i] = x;
      data.segy[i] = y;
      data.segz[i] = -0.25 + (k - 0.5) * (0.5 / per);
      data.segdx[i] = 0.0;
      data.segdy[i] = 0.0;
      angl.segdz[i] = 1.0;
      data.seglen[i] = 0.5 / per;
      data.segrad[i] = 0.001;
      data.iend1[i] = k == 1 ? 0 : i - 1;
      data.iend2[i] = k == per ? 0 : i + 1;
    }
  }
  data.nsegc = data.nseg;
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
