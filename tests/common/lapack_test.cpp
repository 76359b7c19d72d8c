// The LAPACK interface: factor a complex matrix, solve the transposed
// system with the factors, and check the residual.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/lapack.h"

namespace orv {
namespace {

TEST(Lapack, TransposedSolveWithTheFactors) {
  const int n = 4, one = 1;
  // Column-major, non-symmetric, so A and A^T systems differ; a pivot is
  // forced by the small leading element.
  std::vector<cplx> a = {
      {1e-3, 0.0}, {2.0, 1.0}, {0.5, -1.0}, {1.0, 0.0},   // column 1
      {3.0, -2.0}, {1.0, 1.0}, {0.0, 2.0}, {-1.0, 0.5},   // column 2
      {0.0, 1.0}, {4.0, 0.0}, {2.0, 2.0}, {0.5, 0.5},     // column 3
      {1.0, 1.0}, {-2.0, 0.0}, {1.0, -3.0}, {5.0, 1.0}};  // column 4
  const std::vector<cplx> a0 = a;
  const std::vector<cplx> b0 = {{1.0, 0.0}, {0.0, 1.0}, {-2.0, 0.5}, {3.0, -1.0}};
  std::vector<cplx> x = b0;
  std::vector<int> ipiv(n);
  int info = -1;
  zgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  const char trans = 'T';
  zgetrs_(&trans, &n, &one, a.data(), &n, ipiv.data(), x.data(), &n, &info, 1);
  ASSERT_EQ(info, 0);
  // Residual of A^T x = b: (A^T x)_i = sum_k A(k,i) x_k.
  double res = 0.0, bnorm = 0.0;
  for (int i = 0; i < n; ++i) {
    cplx s = 0.0;
    for (int k = 0; k < n; ++k) s += a0[std::size_t(k + i * n)] * x[std::size_t(k)];
    res = std::fmax(res, std::abs(s - b0[std::size_t(i)]));
    bnorm = std::fmax(bnorm, std::abs(b0[std::size_t(i)]));
  }
  // Backward-stable LU: residual of order n * eps * |A| |x|, far below 1e-12.
  EXPECT_LT(res / bnorm, 1e-12);
  // The same x does not solve A x = b: the transposed system was solved.
  double other = 0.0;
  for (int i = 0; i < n; ++i) {
    cplx s = 0.0;
    for (int k = 0; k < n; ++k) s += a0[std::size_t(i + k * n)] * x[std::size_t(k)];
    other = std::fmax(other, std::abs(s - b0[std::size_t(i)]));
  }
  EXPECT_GT(other, 1e-3);
}

}  // namespace
}  // namespace orv
