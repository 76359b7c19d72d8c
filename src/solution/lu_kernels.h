// Ordered complex update kernels of the out-of-core elimination.
//
// Every element update is x = x - a*b with the complex product formed as
// (ar*br - ai*bi, ar*bi + ai*br) and rounded before the subtraction (no fused
// multiply-add), and an element receives its updates in ascending order of k.
// Blocking, packing and the vector path only change which elements are
// computed together, never an element's operations, so every path gives the
// same bits.
//
// Matrices are column-major with leading dimensions in elements; pointers
// point at element (1, 1) itself (0-based inside these kernels).
#pragma once
#include <cstdint>

#include "common/limits.h"

namespace orv {

// x = x - a*b, the single ordered update.
inline void csub_mul(cplx& x, cplx a, cplx b) {
  const double pr = a.real() * b.real() - a.imag() * b.imag();
  const double pi = a.imag() * b.real() + a.real() * b.imag();
  x = cplx(x.real() - pr, x.imag() - pi);
}

// x[i] = x[i] - a[i]*u for i = 0..n-1.
void csub_axpy(std::int64_t n, cplx u, const cplx* a, cplx* x);

// C(i, j) -= sum over p = 1..k, ascending, of A(i, p)*B(p, j), for an m by n
// C. B and C may lie in the same columns as long as their rows do not
// overlap. Uses static packing buffers: not reentrant.
void cgemm_sub_ordered(std::int64_t m, std::int64_t n, std::int64_t k, const cplx* a,
                       std::int64_t lda, const cplx* b, std::int64_t ldb, cplx* c,
                       std::int64_t ldc);

// Tests: choose the plain kernels (false) or, where the processor has it,
// the vector path (true, the default).
void lu_kernels_use_vector_for_tests(bool on);

}  // namespace orv
