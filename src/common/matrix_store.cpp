// The matrix store, allocated once at start-up.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/blocks.h"
#include "common/maxmat.h"

namespace orv {

namespace {
// The store sides of the six programs, smallest first.
constexpr int program_sides[] = {500, 1500, 3000, 5000, 8000, 10900};
}  // namespace

// Runs while statics are initialised, through ORV_DEFINE_MAXMAT, so failure ends the process here
// and false is never returned.
bool allocate_matrix_store(int n) {
  const std::uint64_t count = std::uint64_t(n) * std::uint64_t(n) + 1;
  errno = 0;
  void* p = std::calloc(count, sizeof(cplx));
  if (p) {
    cmb.cmat = static_cast<cplx*>(p);
    return true;
  }
  // The C standard does not require calloc to set errno, so a zero left from the reset is reported
  // as ENOMEM.
  const int err = errno != 0 ? errno : ENOMEM;
  int smaller = 0;
  // Sides ascend, so the last match is the largest one below n: 5000 gives 3000, while 500 leaves
  // 0.
  for (int side : program_sides)
    if (side < n) smaller = side;
  std::string advice =
      smaller != 0 ? "use a program with a smaller store, orvsolve-" + std::to_string(smaller) +
                         " or below"
                   : std::string("no program has a smaller store; free memory or raise the limit");
  std::fprintf(stderr,
               "orvsolve-%d: cannot allocate the matrix store of %llu bytes (%d x %d complex "
               "numbers): %s; %s\n",
               n, static_cast<unsigned long long>(count * sizeof(cplx)), n, n,
               std::strerror(err), advice.c_str());
  std::fflush(stderr);
  // Skips exit handlers and stdio flushing, hence the explicit fflush before it.
  _exit(2);
}

}  // namespace orv
