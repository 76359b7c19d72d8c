// Weak stand-ins for routines not yet on the main line (see pending.h).
#include "fields/pending.h"

namespace orv {

__attribute__((weak)) void gfld(double, double, double, cplx&, cplx&, cplx&, cplx, int) {}

}  // namespace orv
