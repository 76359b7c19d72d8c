// Routines this folder calls whose owners have not landed them yet. Each has
// a weak definition in pending.cpp; the owner's header replaces the entry
// when it lands.
#pragma once
#include <cstddef>

#include "common/limits.h"

namespace orv {



// Partitioned solution with a stored numerical Green's function (neq2 >= 1):
// arguments as solgf.
void solgf_partitioned(cplx* cm, cplx* cb, cplx* cc, cplx* cd, cplx* b, int* ipiv, int nsegc,
                       int nsegg, int nseg, int npatc, int npatg, int npat, int neq, int neq2);

}  // namespace orv

