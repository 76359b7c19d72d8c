// In-core factorisation and solution: residual of the transposed system in
// storage cases 1 and 2 (with the natural/cell reorder and the mode
// transforms), and the stop on a singular matrix.
#include "solution/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "matrix/storage_plan.h"

namespace orv {
namespace {

using Mat = std::vector<cplx>;  // n by n, first index fastest, 0-based

std::mt19937& rng() {
  static std::mt19937 g(12345);
  return g;
}
cplx rnd() {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  return cplx(u(rng()), u(rng()));
}

void set_counts(int nsegc, int npatc, int nop) {
  data.nsegc = nsegc;
  data.npatc = npatc;
  data.nseg = nsegc * nop;
  data.npat = npatc * nop;
}

// Cell-order position of natural entry i (segments, then two per patch).
int cell_pos(int i, int nsegc, int npatc, int nseg) {
  const int npeq = nsegc + 2 * npatc;
  if (i <= nseg) return ((i - 1) / nsegc) * npeq + (i - 1) % nsegc + 1;
  const int q = i - nseg;  // patch entry 1..2 npat
  const int c = (q - 1) / (2 * npatc);
  return c * npeq + nsegc + (q - 1) % (2 * npatc) + 1;
}

struct ResidualCase {
  const char* name;
  int nsegc, npatc, nop, isym;  // isym: 0 none, 1 plane, -1 rotation
};

class TransposedSolution : public ::testing::TestWithParam<ResidualCase> {};

// A symmetric structure's full matrix (cell order) is determined by the
// columns of the first cell, F_c (source cell c on observation cell 1):
// block (source k, observation m) = F_{g(k, m)} with g the group law of
// the cells (xor of the reflection bits for planes, difference of the
// rotation steps for rotations). The fill hands the solution the mode sums
// of F; the solution must solve the full transposed system.
TEST_P(TransposedSolution, ResidualIsAtRoundingLevel) {
  const ResidualCase& rc = GetParam();
  const int nop = rc.nop;
  set_counts(rc.nsegc, rc.npatc, nop);
  const int npeq = rc.nsegc + 2 * rc.npatc;
  const int neq = npeq * nop;
  matpar.imat = 0;
  fblock(npeq, neq, std::int64_t(neq) * neq, 0, rc.isym == 1 ? 1 : -1);
  ASSERT_EQ(matpar.icasm, nop == 1 ? 1 : 2);

  // F: neq rows (cell order) by npeq columns; diagonal loading keeps the
  // full matrix well conditioned.
  Mat f(std::size_t(neq) * npeq);
  for (auto& v : f) v = rnd();
  for (int j = 0; j < npeq; ++j) f[j + std::size_t(j) * neq] += 4.0 * npeq;
  auto g = [&](int k, int m) {  // 0-based cells
    return rc.isym == 1 ? (k ^ m) : ((k - m) % nop + nop) % nop;
  };
  Mat full(std::size_t(neq) * neq);
  for (int k = 0; k < nop; ++k)
    for (int m = 0; m < nop; ++m)
      for (int e = 0; e < npeq; ++e)
        for (int o = 0; o < npeq; ++o)
          full[(k * npeq + e) + std::size_t(m * npeq + o) * neq] =
              f[(g(k, m) * npeq + e) + std::size_t(o) * neq];

  // The store as the fill leaves it: mode k = sum over cells of
  // ssym(k, c) F_c (row and column 1 of ssym taken as ones).
  std::vector<cplx> cm(std::size_t(neq) * npeq + 1);
  for (int o = 0; o < npeq; ++o)
    for (int e = 0; e < npeq; ++e)
      for (int k = 1; k <= nop; ++k) {
        cplx s = 0.0;
        for (int c = 1; c <= nop; ++c) {
          const cplx w = (k == 1 || c == 1) ? cplx(1.0) : ssym(k, c);
          s += w * f[((c - 1) * npeq + e) + std::size_t(o) * neq];
        }
        cm[1 + ((k - 1) * npeq + e) + std::size_t(o) * neq] = s;
      }
  factrs(npeq, neq, cm.data(), save.ipiv, nullptr, 11, 12, 13, 14);

  const int nrh = 3;
  std::vector<cplx> b(std::size_t(neq) * nrh + 1);
  for (std::size_t i = 1; i < b.size(); ++i) b[i] = rnd();
  std::vector<cplx> x(b);
  solves(cm.data(), save.ipiv, x.data(), neq, nrh, rc.nsegc, data.nseg, rc.npatc, data.npat, 13,
         14);

  double anorm = 0.0;  // Frobenius norm of the full matrix
  for (const cplx& v : full) anorm += std::norm(v);
  anorm = std::sqrt(anorm);
  for (int ic = 0; ic < nrh; ++ic) {
    // Residual of A^T x = b in cell order: (A^T x)_m = sum_k A(k, m) x_k.
    double r2 = 0.0, x2 = 0.0;
    for (int m = 1; m <= neq; ++m) {
      cplx s = 0.0;
      for (int k = 1; k <= neq; ++k) {
        const int pk = cell_pos(k, rc.nsegc, rc.npatc, data.nseg);
        s += full[(pk - 1) + std::size_t(cell_pos(m, rc.nsegc, rc.npatc, data.nseg) - 1) * neq] *
             x[1 + k - 1 + std::size_t(ic) * neq];
      }
      r2 += std::norm(s - b[1 + m - 1 + std::size_t(ic) * neq]);
      x2 += std::norm(x[1 + m - 1 + std::size_t(ic) * neq]);
    }
    // Backward stable LU: residual a small multiple of n eps ||A|| ||x||.
    EXPECT_LT(std::sqrt(r2), 1e-13 * neq * anorm * std::sqrt(x2)) << "right-hand side " << ic;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransposedSolution,
    ::testing::Values(ResidualCase{"Case1Wires", 60, 0, 1, 0},
                      ResidualCase{"Case1Mixed", 17, 5, 1, 0},
                      ResidualCase{"Case2Plane2Mixed", 7, 3, 2, 1},
                      ResidualCase{"Case2Plane8Mixed", 4, 2, 8, 1},
                      ResidualCase{"Case2Plane4Patches", 0, 3, 4, 1},
                      ResidualCase{"Case2Rotation3Mixed", 6, 2, 3, -1},
                      ResidualCase{"Case2Rotation16Wires", 5, 0, 16, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two plane cells: mode 1 is (y1 + y2)/2, mode 2 (y1 - y2)/2; with unit
// mode matrices the solution of the cell system is y1 = m1 + m2 = the
// excitation of cell 1 itself (A = identity in every mode).
TEST(TransposedSolution, IdentityModesReturnTheExcitation) {
  set_counts(2, 1, 2);
  const int npeq = 4, neq = 8;
  matpar.imat = 0;
  fblock(npeq, neq, 64, 0, 1);
  std::vector<cplx> cm(std::size_t(neq) * npeq + 1, 0.0);
  for (int k = 0; k < 2; ++k)
    for (int j = 1; j <= npeq; ++j) cm[k * npeq + j + std::size_t(j - 1) * neq] = 1.0;
  factrs(npeq, neq, cm.data(), save.ipiv, nullptr, 11, 12, 13, 14);
  std::vector<cplx> b(neq + 1);
  for (int i = 1; i <= neq; ++i) b[i] = cplx(i, -i);
  std::vector<cplx> x(b);
  solves(cm.data(), save.ipiv, x.data(), neq, 1, 2, 4, 1, 2, 13, 14);
  for (int i = 1; i <= neq; ++i) EXPECT_EQ(x[i], b[i]) << i;  // exact: +-1 and halves
}

// A singular matrix is not a result: the factorisation names the equation
// where it broke down and ends the run (status 0) before any solve.
struct SingularCase {
  const char* name;
  int nsegc, npatc, nop;
  int zero_mode, zero_col;  // a mode-matrix column set to zero (1-based)
  std::string text;
};

class SingularMatrix : public ::testing::TestWithParam<SingularCase> {};

TEST_P(SingularMatrix, StopsNamingTheEquation) {
  const SingularCase& c = GetParam();
  set_counts(c.nsegc, c.npatc, c.nop);
  const int npeq = c.nsegc + 2 * c.npatc, neq = npeq * c.nop;
  matpar.imat = 0;
  fblock(npeq, neq, std::int64_t(neq) * neq, 0, 1);
  std::vector<cplx> cm(std::size_t(neq) * npeq + 1);
  for (std::size_t i = 1; i < cm.size(); ++i) cm[i] = rnd();
  const int r0 = (c.zero_mode - 1) * npeq;
  for (int e = 1; e <= npeq; ++e) cm[r0 + e + std::size_t(c.zero_col - 1) * neq] = 0.0;
  stops_throw_for_tests(true);
  report_capture_begin();
  int status = -1;
  try {
    factrs(npeq, neq, cm.data(), save.ipiv, nullptr, 11, 12, 13, 14);
  } catch (const RunStopped& s) {
    status = s.status;
  }
  stops_throw_for_tests(false);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(report_capture_text(), c.text);
}

// A zero first column stops at once (zgetrf reports column 1); a zero
// later column of a random matrix is met at that column's step.
const char* const kHead =
    "\n ERROR - INTERACTION MATRIX IS SINGULAR: FACTORIZATION BROKE DOWN AT EQUATION";
INSTANTIATE_TEST_SUITE_P(
    Cases, SingularMatrix,
    ::testing::Values(
        SingularCase{"Case1Segment", 6, 0, 1, 1, 1,
                     std::string(kHead) + "      1 (SEGMENT     1)\n"},
        SingularCase{"Case1PatchTangent2", 3, 2, 1, 1, 7,
                     std::string(kHead) + "      7 (PATCH     2, TANGENT 2)\n"},
        SingularCase{"Case2SecondMode", 2, 1, 2, 2, 1,
                     std::string(kHead) + "      1 (SEGMENT     1)\n IN SYMMETRY MODE  2 OF  2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// NaN elements factor without a zero pivot but give no solution: refused.
TEST(SingularMatrix, NonFiniteFactorsStop) {
  set_counts(5, 0, 1);
  matpar.imat = 0;
  fblock(5, 5, 25, 0, 0);
  std::vector<cplx> cm(26);
  for (std::size_t i = 1; i < cm.size(); ++i) cm[i] = rnd();
  cm[7] = cplx(std::nan(""), 0.0);
  stops_throw_for_tests(true);
  report_capture_begin();
  bool stopped = false;
  try {
    factrs(5, 5, cm.data(), save.ipiv, nullptr, 11, 12, 13, 14);
  } catch (const RunStopped&) {
    stopped = true;
  }
  stops_throw_for_tests(false);
  EXPECT_TRUE(stopped);
  EXPECT_NE(report_capture_text().find("INTERACTION MATRIX IS SINGULAR"), std::string::npos);
}

}  // namespace
}  // namespace orv
