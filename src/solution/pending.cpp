#include "solution/pending.h"

#include "matrix/basis.h"
#include "matrix/segment_efield.h"
#include "matrix/segment_hfield.h"

namespace orv {

// Declared by their owners' headers, defined there once built.
__attribute__((weak)) void tbf(int, int) {}
__attribute__((weak)) void efld(double, double, double, double, int) {}
__attribute__((weak)) void hsfld(double, double, double, double) {}
// Declared in pending.h.
__attribute__((weak)) void solgf(cplx*, cplx*, cplx*, cplx*, cplx*, int*, int, int,
                                 int, int, int, int, int, int) {}
__attribute__((weak)) double cang(cplx) { return 0.0; }
__attribute__((weak)) double db20(double) { return 0.0; }

}  // namespace orv
