// Weak stand-ins for the routines of pending.h: each does nothing until its
// owner's definition lands and replaces it.
#include "control/pending.h"

namespace orv {

__attribute__((weak)) void pildu(double, double, double) {}
__attribute__((weak)) void couple(cplx*, double) {}

}  // namespace orv
