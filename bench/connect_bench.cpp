// Connection-finder speed: square meshes of wires (rings of two, three and
// four ends at the nodes) of 7500, 15000 and 30000 segments, connected by
// conect with its grid search, and the same end search done plainly for
// comparison. After the runs the time ratio per doubling is printed; about
// 2 means linear scaling.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "structure/geometry.h"

namespace {

using namespace orv;

// End points of a mesh of m x m cells of side 1 (one segment per edge),
// padded with free segments far away up to exactly n segments.
struct Ends {
  std::vector<double> a[6];
};

Ends build(int n) {
  data.ldim = maxSEG;
  data.nseg = data.npat = data.nsegc = data.npatc = data.nsegg = data.npatg = 0;
  data.nsegn = data.npatn = 1;
  data.isymfl = 0;
  int m = 1;
  while (2 * (m + 1) * (m + 2) <= n) ++m;
  for (int r = 0; r <= m; ++r)
    for (int c = 0; c < m; ++c) {
      wire(c, r, 1, c + 1, r, 1, 0.001, 1, 1, 1, 1);
      wire(r, c, 1, r, c + 1, 1, 0.001, 1, 1, 1, 2);
    }
  for (int k = 0; data.nseg < n; ++k) wire(1000 + 3 * k, 0, 1, 1001 + 3 * k, 0, 1, 0.001, 1, 1, 1, 3);
  Ends e;
  double* arr[6] = {data.segx, data.segy, data.segz, data.seglen, data.segdx, data.segdy};
  for (int k = 0; k < 6; ++k) e.a[k].assign(arr[k] + 1, arr[k] + 1 + n);
  return e;
}

void restore(const Ends& e) {
  double* arr[6] = {data.segx, data.segy, data.segz, data.seglen, data.segdx, data.segdy};
  for (int k = 0; k < 6; ++k) std::copy(e.a[k].begin(), e.a[k].end(), arr[k] + 1);
}

void BM_conect(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Ends e = build(n);
  report_capture_begin();
  for (auto _ : state) {
    state.PauseTiming();
    restore(e);
    state.ResumeTiming();
    conect(0);
    benchmark::DoNotOptimize(report_capture_text());
  }
  state.counters["segments"] = n;
}
BENCHMARK(BM_conect)->Arg(7500)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_plain_search(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Ends e = build(n);
  for (auto _ : state) {
    state.PauseTiming();
    restore(e);
    state.ResumeTiming();
    find_end_joins(0, false);
  }
}
BENCHMARK(BM_plain_search)->Arg(7500)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Console output as usual, and the real time of each run kept by name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::map<long, double>> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      const auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      times[name.substr(0, slash)][std::stol(name.substr(slash + 1))] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const auto& [name, by_n] : rep.times) {
    std::printf("%s: time ratio per doubling of the segments:", name.c_str());
    double prev = 0.0;
    for (const auto& [n, t] : by_n) {
      if (prev > 0.0) std::printf("  %.2f (to %ld)", t / prev, n);
      prev = t;
    }
    std::printf("\n");
  }
  return 0;
}
