// Weak stand-ins for routines not yet on the main line (see pending.h).
#include "fields/pending.h"

namespace orv {

__attribute__((weak)) double db10(double) { return 0.0; }
__attribute__((weak)) double db20(double) { return 0.0; }
__attribute__((weak)) double atgn2(double, double) { return 0.0; }
__attribute__((weak)) double cang(cplx) { return 0.0; }
__attribute__((weak)) void unere(double, double, double) {}
__attribute__((weak)) void hintg(double, double, double) {}
__attribute__((weak)) void gfld(double, double, double, cplx&, cplx&, cplx&, cplx, int) {}

}  // namespace orv
