// Matrix fill over the Sommerfeld ground against free space for the same
// structure: a horizontal grid of 20 parallel wires of 50 segments (1000
// segments; wires 1 wavelength long, 0.1 wavelength apart, radius 0.001)
// 0.05 wavelength over a ground of relative dielectric constant 10 and
// conductivity 0.01 at 299.8 MHz. The grids are made once before timing.
// Pairs within 0.975 wavelength of a source's image integrate the grid
// field along the source; the others take one ground-wave evaluation.
// BM_FillPerfect (the image pass alone, over perfect ground) shows how much
// of the difference the image costs before the Sommerfeld correction.
// Run: sommerfeld_fill_bench  (the ratio is BM_FillSommerfeld / BM_FillFree)
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/blocks.h"
#include "fill_timing.h"
#include "ground/sommerfeld_grid.h"

namespace {

using orv::cplx;

constexpr int kWires = 20, kPer = 50;
constexpr double kHeight = 0.05;

void build_grid() {
  orv::bench::clear_structure();
  orv::data.wlam = 1.0;
  for (int w = 0; w < kWires; ++w)
    orv::bench::add_wire(0.0, 0.1 * w, kHeight, 1.0, 0.0, 0.0, kPer, 1.0, 0.001);
}

enum class Ground { free, perfect, sommerfeld };

// Free space, perfect ground, or the Sommerfeld ground as the frequency
// set-up leaves it.
void set_ground(Ground g) {
  using namespace orv;
  if (g != Ground::sommerfeld) {
    gnd.ignd = g == Ground::free ? 1 : 2;
    gnd.igtyp = g == Ground::free ? 0 : 1;
    gnd.frefl = 1.0;
    return;
  }
  const double epr = 10.0, sig = 0.01, fmhz = 299.8;
  const cplx epsc(epr, -1.0 * sig * double(59.96f));
  gnd.ignd = 2;
  gnd.igtyp = 2;
  gnd.nscrw = 0;
  gnd.zsurf = 1.0 / std::sqrt(epsc);
  gwav.ugw = gnd.zsurf;
  gwav.ugw2 = gnd.zsurf * gnd.zsurf;
  gnd.frefl = (epsc - 1.0) / (epsc + 1.0);
  pildu(fmhz, epr, sig);
}

void fill(benchmark::State& state, Ground g) {
  build_grid();
  set_ground(g);
  orv::bench::time_fill(state, orv::data.nseg);
}

void BM_FillFree(benchmark::State& state) { fill(state, Ground::free); }
void BM_FillPerfect(benchmark::State& state) { fill(state, Ground::perfect); }
void BM_FillSommerfeld(benchmark::State& state) { fill(state, Ground::sommerfeld); }
BENCHMARK(BM_FillFree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillPerfect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillSommerfeld)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
