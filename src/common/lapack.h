// The LAPACK and BLAS routines the system calls, from the serial OpenBLAS.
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

// Triangular solve with several right-hand sides: B = alpha op(A)^-1 B
// (side 'L', B m x n, A m x m) or B = alpha B op(A)^-1 (side 'R', A n x n).
// uplo 'L' or 'U' names the triangle of A that is read, transa 'N', 'T' or
// 'C' gives op, diag 'U' takes the diagonal of A as ones without reading it.
void ztrsm_(const char* side, const char* uplo, const char* transa, const char* diag,
            const int* m, const int* n, const orv::cplx* alpha, const orv::cplx* a,
            const int* lda, orv::cplx* b, const int* ldb, std::size_t side_len,
            std::size_t uplo_len, std::size_t transa_len, std::size_t diag_len);

// General product: C = alpha op(A) op(B) + beta C, C m x n, op(A) m x k,
// op(B) k x n; transa and transb 'N', 'T' or 'C'. C must not overlap A or B.
void zgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const orv::cplx* alpha, const orv::cplx* a, const int* lda, const orv::cplx* b,
            const int* ldb, const orv::cplx* beta, orv::cplx* c, const int* ldc,
            std::size_t transa_len, std::size_t transb_len);
}
