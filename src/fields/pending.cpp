// Weak stand-ins for routines not yet on the main line (see pending.h). The
// numeric helpers carry their documented behaviour so that the pattern code
// gives true numbers until the shared helpers replace them.
#include "fields/pending.h"

#include <cmath>

namespace orv {

__attribute__((weak)) double db10(double x) {
  return x < 1e-20 ? double(-999.99f) : 10.0 * std::log10(x);
}
__attribute__((weak)) double db20(double x) {
  return x < 1e-20 ? double(-999.99f) : 20.0 * std::log10(x);
}
__attribute__((weak)) double atgn2(double y, double x) {
  return (y == 0.0 && x == 0.0) ? 0.0 : std::atan2(y, x);
}
__attribute__((weak)) double cang(cplx z) { return 57.29577951 * atgn2(z.imag(), z.real()); }
__attribute__((weak)) void gfld(double, double, double, cplx&, cplx&, cplx&, cplx, int) {}

}  // namespace orv
