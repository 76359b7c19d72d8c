// The matrix store, allocated once at start-up, and the work space of the
// factorisation beyond it.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/blocks.h"
#include "common/lapack.h"
#include "common/maxmat.h"

namespace orv {

namespace {
// The store sides of the six programs, smallest first.
constexpr int program_sides[] = {500, 1500, 3000, 5000, 8000, 10900};

// The serial OpenBLAS maps one work buffer of 128 MiB (its BUFFER_SIZE,
// 32 << 22 on x86-64; measured with strace as one anonymous map of
// 134217728 bytes at the first zgetrf) on its first call and keeps it for
// every later call until the process ends. When an address-space limit
// leaves no room for it the library retries the map for ever, so the
// factorisation would never return.
constexpr std::uint64_t blas_work_bytes = std::uint64_t(128) << 20;

std::string smaller_program_advice(int n) {
  int smaller = 0;
  for (int side : program_sides)
    if (side < n) smaller = side;
  return smaller != 0 ? "use a program with a smaller store, orvsolve-" +
                            std::to_string(smaller) + " or below"
                      : std::string("no program has a smaller store; free memory or raise the limit");
}

// Makes the library take its work buffer now: the room for it is checked
// with a reservation of the same size (released just before the call, so
// the call's own map fits where the reservation was), and a 1 x 1
// factorisation maps the buffer, which the library then holds. False, with
// errno set, when the room is not there. The reservation is mapped as the
// library maps its buffer (readable, writable, private), so every limit
// that counts the library's map counts it too: the address space, the data
// segment (which leaves maps without access out) and the commit charge.
// Its pages are never touched and cost no memory.
bool take_blas_work_space() {
  errno = 0;
  void* room = ::mmap(nullptr, blas_work_bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) {
    if (errno == 0) errno = ENOMEM;
    return false;
  }
  ::munmap(room, blas_work_bytes);
  cplx a(1.0, 0.0);
  int ipiv = 0, info = 0;
  const int one = 1;
  zgetrf_(&one, &one, &a, &one, &ipiv, &info);
  return true;
}
}  // namespace

bool allocate_matrix_store(int n) {
  const std::uint64_t count = std::uint64_t(n) * std::uint64_t(n) + 1;
  const unsigned long long store_bytes = count * sizeof(cplx);
  errno = 0;
  void* p = std::calloc(count, sizeof(cplx));
  if (!p) {
    const int err = errno != 0 ? errno : ENOMEM;
    std::fprintf(stderr,
                 "orvsolve-%d: cannot allocate the matrix store of %llu bytes (%d x %d complex "
                 "numbers): %s; %s\n",
                 n, store_bytes, n, n, std::strerror(err), smaller_program_advice(n).c_str());
    std::fflush(stderr);
    _exit(2);
  }
  if (!take_blas_work_space()) {
    const int err = errno;
    std::fprintf(stderr,
                 "orvsolve-%d: cannot allocate the %llu bytes of work space that the "
                 "factorisation needs beyond the matrix store of %llu bytes (%d x %d complex "
                 "numbers): %s; %s\n",
                 n, static_cast<unsigned long long>(blas_work_bytes), store_bytes, n, n,
                 std::strerror(err), smaller_program_advice(n).c_str());
    std::fflush(stderr);
    _exit(2);
  }
  cmb.cmat = static_cast<cplx*>(p);
  return true;
}

}  // namespace orv
