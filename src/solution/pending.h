// Routines this folder calls whose owners have not landed them yet. Each has
// a weak definition in pending.cpp; the owner's header replaces the entry
// when it lands.
#pragma once
#include <cstddef>

#include "common/limits.h"

namespace orv {


// Out-of-core factorisation, storage cases 3 to 5: arguments as factrs.
void factrs_file(int npeq, int neq, cplx* cm, int* ipiv, int* ix, int iun1, int iun2, int iun3,
                 int iun4);

// Out-of-core solution of the nop mode systems, storage cases 3 to 5, for
// nrh right-hand sides already in mode order (b with leading dimension
// neq): rewinds ifl1 and ifl2 and solves mode after mode in place.
void solves_file(cplx* cm, int* ipiv, cplx* b, int neq, int nrh, int npeq, int nop, int ifl1,
                 int ifl2);

// Partitioned solution with a stored numerical Green's function (neq2 >= 1):
// arguments as solgf.
void solgf_partitioned(cplx* cm, cplx* cb, cplx* cc, cplx* cd, cplx* b, int* ipiv, int nsegc,
                       int nsegg, int nseg, int npatc, int npatg, int npat, int neq, int neq2);

}  // namespace orv

extern "C" {
// LAPACK (OpenBLAS): LU factorisation with partial pivoting, and solution
// with its factors; 32-bit integer interface, Fortran character length last.
void zgetrf_(const int* m, const int* n, orv::cplx* a, const int* lda, int* ipiv,
             int* info);
void zgetrs_(const char* trans, const int* n, const int* nrhs, const orv::cplx* a,
             const int* lda, const int* ipiv, orv::cplx* b, const int* ldb, int* info,
             std::size_t trans_len);
}
