// Radiation-pattern speed: a 2000-segment structure evaluated over a
// 361 x 181 direction grid (every degree in phi and theta). Reports segment
// evaluations per second, for the far field alone (free space and over
// ground) and for the whole pattern report written to memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/report.h"
#include "fields/far_field.h"
#include "fields/pattern.h"

namespace {

using orv::cplx;

constexpr int kSegs = 2000;
constexpr int kPhi = 361;
constexpr int kTheta = 181;

// A helix-like wire of 2000 segments, 0.05 wavelength each, with smooth
// complex current coefficients.
void build_structure(int ignd) {
  using namespace orv;
  data.ldim = maxSEG;
  data.nseg = kSegs;
  data.npat = 0;
  data.wlam = 1.0;
  for (int i = 1; i <= kSegs; ++i) {
    const double t = 0.05 * i;
    data.segx[i] = 0.3 * std::cos(t);
    data.segy[i] = 0.3 * std::sin(t);
    data.segz[i] = 0.01 * i + 0.1;
    double dx = -std::sin(t), dy = std::cos(t), dz = 0.2;
    const double n = std::sqrt(dx * dx + dy * dy + dz * dz);
    data.segdx[i] = dx / n;
    data.segdy[i] = dy / n;
    angl.segdz[i] = dz / n;
    data.seglen[i] = 0.05;
    data.segrad[i] = 1e-3;
    crnt.car[i] = std::cos(0.01 * i);
    crnt.cai[i] = std::sin(0.01 * i);
    crnt.cbr[i] = 0.1;
    crnt.cbi[i] = -0.05;
    crnt.ccr[i] = 0.2;
    crnt.cci[i] = 0.0;
  }
  gnd.ignd = ignd;
  gnd.igtyp = 0;
  gnd.ifarp = 0;
  gnd.zsurf = 1.0 / std::sqrt(cplx(13.0, -2.0));
}

void BM_ffld_grid(benchmark::State& state) {
  build_structure(int(state.range(0)));
  using orv::ta;
  for (auto _ : state) {
    cplx acc = 0.0;
    for (int ip = 0; ip < kPhi; ++ip) {
      for (int it = 0; it < kTheta; ++it) {
        cplx eth, eph;
        orv::ffld(ta * it, ta * ip, eth, eph);
        acc += eth + eph;
      }
    }
    benchmark::DoNotOptimize(acc);
  }
  const double evals = double(kSegs) * kPhi * kTheta * state.range(0);
  state.counters["segment_evals_per_s"] =
      benchmark::Counter(evals, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ffld_grid)->Arg(1)->Arg(2)->ArgNames({"passes"})->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_rdpat(benchmark::State& state) {
  using namespace orv;
  build_structure(1);
  fpat.thst = 0.0;
  fpat.thinc = 1.0;
  fpat.nthp = kTheta;
  fpat.phst = 0.0;
  fpat.phinc = 1.0;
  fpat.nphp = kPhi;
  fpat.rdist = 0.0;
  fpat.idgd = 0;
  fpat.idga = 1;
  fpat.idgn = 5;
  fpat.idgx = 0;
  fpat.iextyp = 0;
  fpat.pwinr = 1.0;
  fpat.pwstr = 0.0;
  fpat.pwnetr = 0.0;
  plot.iplt1 = 0;
  for (auto _ : state) {
    report_capture_begin();
    rdpat();
    benchmark::DoNotOptimize(report_capture_text().size());
  }
  const double evals = double(kSegs) * kPhi * kTheta;
  state.counters["segment_evals_per_s"] =
      benchmark::Counter(evals, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_rdpat)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
