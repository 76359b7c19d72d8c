// The two LAPACK routines the system calls, from the serial OpenBLAS.
// Fortran calling convention: every argument by address, 32-bit integers,
// column-major arrays, and the length of each character argument passed by
// value after the last argument.
#pragma once
#include <cstddef>

#include "common/limits.h"

extern "C" {

// LU factorisation with partial pivoting of the m x n matrix a (leading
// dimension lda), in place: a = P L U; ipiv[0..min(m,n)-1] are the 1-based
// pivot rows. info = 0 on success, k > 0 when U(k,k) is exactly zero.
void zgetrf_(const int* m, const int* n, orv::cplx* a, const int* lda, int* ipiv,
             int* info);

// Solves op(A) x = b with the factors from zgetrf_, op(A) = A ('N'), A^T
// ('T') or A^H ('C'); b (n x nrhs, leading dimension ldb) is replaced by x.
void zgetrs_(const char* trans, const int* n, const int* nrhs, const orv::cplx* a,
             const int* lda, const int* ipiv, orv::cplx* b, const int* ldb, int* info,
             std::size_t trans_len);
}
