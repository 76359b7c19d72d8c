// The structures of the fill benchmarks, built straight into the shared
// blocks, and the timing of the interaction-matrix fill.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "common/blocks.h"
#include "matrix/fill.h"
#include "matrix/storage_plan.h"

namespace orv::bench {

// No segments, no patches, no loads, no symmetry.
inline void clear_structure() {
  data.ldim = maxSEG;
  data.nseg = 0;
  data.npat = data.npatc = 0;
  data.nsegg = data.npatg = 0;
  data.isymfl = 0;
  zload.nldcrd = 0;
}

// Appends a straight wire of per segments from (x0, y0, z0) along the unit
// vector (dx, dy, dz), of length len and radius rad (wavelengths), its
// segments joined in order and free at both ends.
inline void add_wire(double x0, double y0, double z0, double dx, double dy, double dz, int per,
                     double len, double rad) {
  const double s = len / per;
  for (int k = 1; k <= per; ++k) {
    const int i = ++data.nseg;
    const double t = (k - 0.5) * s;
    data.segx[i] = x0 + t * dx;
    data.segy[i] = y0 + t * dy;
    data.segz[i] = z0 + t * dz;
    data.segdx[i] = dx;
    data.segdy[i] = dy;
    angl.segdz[i] = dz;
    data.seglen[i] = s;
    data.segrad[i] = rad;
    data.iend1[i] = k == 1 ? 0 : i - 1;
    data.iend2[i] = k == per ? 0 : i + 1;
  }
  data.nsegc = data.nseg;
}

// Times the fill of the structure now in the shared blocks: plans in-core
// storage for its n unknowns, fills once per iteration, and reports the
// time per matrix element.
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
