// libFuzzer target: one deck, as bytes, through the whole run in process.
//
// The report is captured in memory and the stops throw RunStopped, so a run
// that ends (EN, the end of the deck, a fatal input error, an unhandled file
// failure) returns here. The run state is put back to what a new process
// starts from before each deck (reset_run), so that each input is a run of
// its own. The run works in a fresh directory of its own (scratch and
// plot-data files).
//
// A small store sends structures of more than 100 unknowns out of core, so
// the scratch files of the out-of-core solution are exercised by small
// decks too.
// fuzz-maxmat: 100
#include <ftw.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/blocks.h"
#include "common/cpu_time.h"
#include "common/deck.h"
#include "common/record_file.h"
#include "common/report.h"
#include "control/request.h"
#include "control/runtime.h"
#include "control/structure_loop.h"
#include "ground/grid_interpolation.h"

namespace {

// A block back to zero. A run touches a few pages of blocks sized for
// 30000 segments: the whole pages are handed back to the system (they read
// as zeros again, and only the pages the next run touches cost anything),
// the partial pages at either end are cleared by hand.
template <class T>
void zero(T& block) {
  static_assert(std::is_trivially_copyable<T>::value, "a shared block is plain data");
  static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  char* const begin = reinterpret_cast<char*>(&block);
  char* const end = begin + sizeof block;
  char* const first = reinterpret_cast<char*>((std::uintptr_t(begin) + page - 1) & ~(page - 1));
  char* const last = reinterpret_cast<char*>(std::uintptr_t(end) & ~(page - 1));
  if (last <= first || madvise(first, std::size_t(last - first), MADV_DONTNEED) != 0) {
    std::memset(begin, 0, sizeof block);
    return;
  }
  std::memset(begin, 0, std::size_t(first - begin));
  std::memset(last, 0, std::size_t(end - last));
}

// The run state as a new process starts it, and what its start-up sets
// before the structure loop (control/startup.cpp): every shared block and
// the main program's kept values (req) zero-filled, the grid parameters as
// defined (kept from the first call, before any run changed them), the
// matrix store zero-filled, no record unit open, no cached grid block; then
// the start time and the array dimension. The report and the plot-data file
// are begun and closed around each run below. What else the system keeps
// at file scope is either rewritten before every use (work arrays, the
// parser's fields, the port system while netok is 0, the factorisation's
// breakdown record) or a cache that returns the very values it would
// compute, so a deck cannot see it.
void reset_run() {
  using namespace orv;
  static const Ggrid start_grid = ggrid;
  zero(data); zero(endcon); zero(angl); zero(crnt); zero(dataj); zero(segj);
  zero(incom); zero(zload); zero(vsorc); zero(netcx); zero(fpat); zero(plot);
  zero(yparm); zero(save); zero(csave); zero(ngfnam); zero(gnd); zero(gwav);
  zero(smat); zero(scratm); zero(matpar); zero(req);
  ggrid = start_grid;
  std::fill(cmb.cmat, cmb.cmat + iresrv() + 1, cplx(0.0));
  for (int u = 1; u <= max_record_unit; ++u) rec_close(u);
  reset_interpolation_cache();
  extim = cpu_seconds();
  data.ldim = maxSEG;
}

char work_dir[] = "/tmp/orv_fuzz_XXXXXX";

int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  return ::remove(path);
}

// The directory and what the runs left in it go when the process ends.
void remove_own_directory() {
  if (chdir("/tmp") == 0) nftw(work_dir, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// Runs of a fuzzer worker share one fresh directory.
void enter_own_directory() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!mkdtemp(work_dir) || chdir(work_dir) != 0) std::abort();
  std::atexit(remove_own_directory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  enter_own_directory();
  reset_run();
  orv::stops_throw_for_tests(true);
  orv::report_capture_begin();
  orv::report_capture_limit_for_tests(std::size_t(1) << 16);
  orv::deck_from_text(std::string(reinterpret_cast<const char*>(bytes), size));
  const std::uint64_t nonfinite_before = orv::nonfinite_fields_rendered();
  try {
    orv::structure_loop();
  } catch (const orv::RunStopped&) {
  }
  // Every value the run shows (report, console, plot-data records) is
  // finite; the one row allowed to show NaN is that of a segment of no
  // length, which the SEGMENT DATA ERROR follows. Any other is a finding.
  if (orv::nonfinite_fields_rendered() != nonfinite_before &&
      orv::report_capture_text().find(" SEGMENT DATA ERROR") == std::string::npos)
    std::abort();
  orv::report_capture_end();
  orv::plot_close_for_tests();
  return 0;
}
