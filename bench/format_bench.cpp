// Rendering speed of report lines: a radiation-pattern row (twelve fields,
// fixed point, scaled exponent, text) and a free-format plot record.
#include <benchmark/benchmark.h>

#include "common/format.h"

namespace {

void BM_PatternRow(benchmark::State& state) {
  double theta = 0.0;
  for (auto _ : state) {
    std::string s = orv::render("(1X,F7.2,F9.2,3X,3F8.2,F11.5,F9.2,2X,A6,2(1P,E15.5,0P,F9.2))",
                                {theta, 0.0, 1.5, -999.99, 1.5, 0.5, 45.0, "LINEAR", 1.0e-3,
                                 10.0, 2.0e-4, -20.0});
    benchmark::DoNotOptimize(s);
    theta += 1e-3;
  }
}
BENCHMARK(BM_PatternRow);

void BM_PlotRecord(benchmark::State& state) {
  double x = 0.1;
  for (auto _ : state) {
    std::string s = orv::free_line({x, 2.0 * x, orv::cplx(x, -x)});
    benchmark::DoNotOptimize(s);
    x += 1e-7;
  }
}
BENCHMARK(BM_PlotRecord);

}  // namespace

BENCHMARK_MAIN();
