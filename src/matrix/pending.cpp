// Weak do-nothing definitions of routines not built yet, so everything links.
#include "matrix/pending.h"

namespace orv {

__attribute__((weak)) void sflds(double, cplx*) {}
__attribute__((weak)) void rom2(double, double, cplx*, double) {}

}  // namespace orv
