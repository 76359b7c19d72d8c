// Routines this folder calls whose owners have not landed them yet. Each has
// a weak do-nothing definition in pending.cpp; the owner's header replaces
// the entry when it lands.
#pragma once
#include <cstddef>

#include "common/limits.h"

namespace orv {

// Solves the factored system for one right-hand side b, in place.
void solgf(cplx* cm, cplx* cb, cplx* cc, cplx* cd, cplx* b, int* ipiv,
           int nsegc, int nsegg, int nseg, int npatc, int npatg, int npat,
           int neq, int neq2);

// Phase in degrees; 20 log10 with the floor.
double cang(cplx z);
double db20(double x);

}  // namespace orv

extern "C" {
void zgetrf_(const int* m, const int* n, orv::cplx* a, const int* lda, int* ipiv,
             int* info);
void zgetrs_(const char* trans, const int* n, const int* nrhs, const orv::cplx* a,
             const int* lda, const int* ipiv, orv::cplx* b, const int* ldb, int* info,
             std::size_t trans_len);
}
