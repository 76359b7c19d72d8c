// Time of one grid generation (pildu: 257 grid points of Sommerfeld
// integrals) at 10 MHz over three grounds: dry (epsilon_r 4, sigma 0.001),
// wet (10, 0.01) and sea water (80, 5). The bessel and hankel tables are
// built before timing starts.
#include <benchmark/benchmark.h>

#include "common/blocks.h"
#include "ground/sommerfeld_grid.h"

namespace {

void BM_pildu(benchmark::State& state, double epr, double sig) {
  orv::pildu(10.0, epr, sig);
  for (auto _ : state) {
    orv::pildu(10.0, epr, sig);
    benchmark::DoNotOptimize(orv::ggrid.grd1[0][0][1]);
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(BM_pildu, dry_4_0p001, 4.0, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pildu, wet_10_0p01, 10.0, 0.01)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pildu, sea_80_5, 80.0, 5.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
