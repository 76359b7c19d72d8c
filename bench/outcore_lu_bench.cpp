// bench-maxmat: 1500
// Out-of-core LU speed apart from the fill: a random complex matrix of order
// N in column blocks that use the whole store (two blocks in core), factored
// by facio and lunscr on scratch files in a temporary directory, against
// LAPACK's zgetrf on the same matrix in memory. Rates count 8/3 N^3 real
// operations. Run: outcore_lu_bench --benchmark_filter=...
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/lapack.h"
#include "common/report.h"
#include "common/store_records.h"
#include "solution/outcore_lu.h"
#include "common/record_file.h"
#include "zgetrf_reference.h"

namespace {

using orv::cplx;

using orv::bench::random_matrix;

void BM_OutcoreFacio(benchmark::State& state) {
  const int n = int(state.range(0));
  char tmpl[] = "/tmp/orv-bench-XXXXXX";
  if (!mkdtemp(tmpl) || chdir(tmpl) != 0) {
    state.SkipWithError("no scratch directory");
    return;
  }
  const std::vector<cplx> a = random_matrix(n);
  orv::Matpar& m = orv::matpar;
  m.ncsub = int(std::min<std::int64_t>(orv::iresrv() / (2 * std::int64_t(n)), n - 1));
  m.nbsub = (n - 1) / m.ncsub + 1;
  m.nlsub = n - m.ncsub * (m.nbsub - 1);
  m.icasm = 3;
  std::vector<int> ix(n + 1), ipiv(n + 1);
  cplx* cm = orv::cmb.cmat;
  const std::int64_t words = 2 * std::int64_t(n) * m.ncsub;
  orv::report_capture_begin();
  for (auto _ : state) {
    orv::rec_rewind(11);
    for (int l = 1; l <= m.nbsub; ++l) {
      const int cols = l == m.nbsub ? m.nlsub : m.ncsub;
      std::copy(a.begin() + std::int64_t(l - 1) * m.ncsub * n,
                a.begin() + (std::int64_t(l - 1) * m.ncsub + cols) * n, cm + 1);
      orv::blckot(cm, 11, 1, words, 1, 0);
    }
    orv::rec_rewind(11);
    const auto t0 = std::chrono::steady_clock::now();
    orv::facio(cm, n, 1, ix.data(), 11, 12, 13, 14);
    orv::lunscr(cm, n, 1, ipiv.data(), ix.data(), 12, 13, 14);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    orv::report_capture_text();
  }
  state.counters["blocks"] = m.nbsub;
  state.counters["GFLOPS"] = benchmark::Counter(8.0 / 3.0 * double(n) * n * n * 1e-9,
                                                benchmark::Counter::kIsIterationInvariantRate);
  for (int u = 11; u <= 14; ++u) orv::rec_close(u);
  std::system((std::string("rm -rf '") + tmpl + "'").c_str());
}

void BM_InCoreZgetrf(benchmark::State& state) { orv::bench::time_bare_zgetrf(state); }

}  // namespace

BENCHMARK(BM_OutcoreFacio)->Arg(2000)->Arg(3000)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_InCoreZgetrf)->Arg(2000)->Arg(3000)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
