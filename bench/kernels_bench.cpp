// Calls per second of the segment field routines as the matrix fill makes
// them: efld for far pairs (closed form beyond rkh), near pairs (kernel with
// the adaptive constant-term integral), self terms, and hsfld.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "common/blocks.h"
#include "matrix/segment_efield.h"
#include "matrix/segment_hfield.h"

namespace {

struct Point {
  double x, y, z;
};

// Replacing the whole gnd block clears the ground settings another benchmark left, so each
// benchmark calls this first and changes fields afterwards. The direction (0.6, 0, 0.8) is a unit
// vector, since 0.36 + 0.64 = 1.
void setup_source(int iexk) {
  orv::gnd = orv::Gnd{};
  orv::gnd.ignd = 1;
  orv::gnd.zsurf = 1.0;
  orv::gnd.frefl = 1.0;
  orv::dataj.sj = 0.05;
  orv::dataj.bj = 0.001;
  orv::dataj.xcj = orv::dataj.ycj = orv::dataj.zcj = 0.0;
  orv::dataj.dxj = 0.6;
  orv::dataj.dyj = 0.0;
  orv::dataj.dzj = 0.8;
  // The distance ranges of the efld benchmarks are chosen around this limit: far points start at
  // 1.0, near ones end at 0.99.
  orv::dataj.rkh = 1.0;
  orv::dataj.iexk = iexk;
  orv::dataj.kend1_tan2yj.set_int(0);
  orv::dataj.kend2_tan2zj.set_int(0);
}

// Points on a spiral between distances r0 and r1 from the source centre.
std::vector<Point> points(double r0, double r1, int n) {
  std::vector<Point> p;
  for (int k = 0; k < n; ++k) {
    // Midpoints keep t strictly between 0 and 1, so r stays off both limits: for 1.0 to 10.0 and n
    // = 256 the first r is about 1.018.
    const double t = (k + 0.5) / n;
    const double r = r0 + (r1 - r0) * t;
    const double th = std::acos(1.0 - 2.0 * t), ph = 2.399963 * k;
    p.push_back({r * std::sin(th) * std::cos(ph), r * std::sin(th) * std::sin(ph),
                 r * std::cos(th)});
  }
  return p;
}

void efld_over(benchmark::State& state, const std::vector<Point>& pts) {
  std::size_t k = 0;
  for (auto _ : state) {
    const Point& p = pts[k];
    orv::efld(p.x, p.y, p.z, 0.001, 1);
    benchmark::DoNotOptimize(orv::dataj.fkx);
    // The list is reused in a cycle; it must not be empty, because pts[k] is read before this
    // test.
    if (++k == pts.size()) k = 0;
  }
  // One call per iteration, so items per second are calls per second.
  state.SetItemsProcessed(state.iterations());
}

void BM_efld_far(benchmark::State& state) {
  setup_source(0);
  efld_over(state, points(1.0, 10.0, 256));
}

void BM_efld_near(benchmark::State& state) {
  setup_source(int(state.range(0)));
  efld_over(state, points(0.03, 0.99, 256));
}

void BM_efld_self(benchmark::State& state) {
  setup_source(int(state.range(0)));
  for (auto _ : state) {
    orv::efld(0.0, 0.0, 0.0, 0.001, 0);
    benchmark::DoNotOptimize(orv::dataj.fkx);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_efld_near_perfect_ground(benchmark::State& state) {
  setup_source(0);
  // These overrides must follow setup_source, which sets ignd back to 1 and zcj to 0.
  orv::gnd.ignd = 2;
  orv::gnd.igtyp = 1;
  orv::dataj.zcj = 0.3;
  efld_over(state, points(0.03, 0.29, 256));
}

void BM_hsfld(benchmark::State& state) {
  setup_source(0);
  // One list spans both sides of rkh, so the rate is a mix of near and far points.
  const std::vector<Point> pts = points(0.03, 2.0, 256);
  std::size_t k = 0;
  for (auto _ : state) {
    const Point& p = pts[k];
    orv::hsfld(p.x, p.y, p.z, 0.001);
    benchmark::DoNotOptimize(orv::dataj.fkx);
    if (++k == pts.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_efld_far);
// Each Arg reaches setup_source as iexk, giving one run with the reduced kernel (0) and one with
// the extended (1).
BENCHMARK(BM_efld_near)->Arg(0)->Arg(1)->ArgName("iexk");
BENCHMARK(BM_efld_self)->Arg(0)->Arg(1)->ArgName("iexk");
BENCHMARK(BM_efld_near_perfect_ground);
BENCHMARK(BM_hsfld);

BENCHMARK_MAIN();
