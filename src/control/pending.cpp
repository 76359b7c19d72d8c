// Weak stand-ins for the routines of pending.h: each does nothing until its
// owner's definition lands and replaces it.
#include "control/pending.h"

namespace orv {

__attribute__((weak)) void cmngf(cplx*, cplx*, cplx*, int, int, int, double, int) {}
__attribute__((weak)) void facgf(cplx*, cplx*, cplx*, cplx*, cplx*, int*, int*, int, int,
                                 int, int, int, int) {}
__attribute__((weak)) void gfout() {}

}  // namespace orv
