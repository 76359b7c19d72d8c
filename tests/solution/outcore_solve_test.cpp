// Storage cases 3 to 5 from the fill's blocks on file 11 to the solution:
// factrs_file re-writes and factors the mode matrices, solves_file solves
// every mode's transposed system; checked by the residual of each mode.
#include "solution/outcore_solve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "common/store_records.h"
#include "common/record_file.h"
#include "support/scratch_dir.h"

namespace orv::test {
namespace {

using i64 = std::int64_t;

struct Plan {
  int icasm, npeq, nop;
  int ncblk;  // fill block width
  int ncsub;  // factor block width (cases 3 and 5)
  const char* what;
};

void PrintTo(const Plan& p, std::ostream* os) { *os << p.what; }

class OutcoreSolve : public ScratchDir, public ::testing::WithParamInterface<Plan> {};

TEST_P(OutcoreSolve, EveryModeSolvesItsTransposedSystem) {
  const Plan p = GetParam();
  const int npeq = p.npeq, nop = p.nop, neq = npeq * nop;
  Matpar& m = matpar;
  m.icasm = p.icasm;
  m.ncblk = p.ncblk;
  m.nblk = (npeq - 1) / p.ncblk + 1;
  m.nclast = npeq - p.ncblk * (m.nblk - 1);
  if (p.icasm == 4) {
    m.nbsub = 1;
    m.ncsub = m.nlsub = npeq;
  } else {
    m.ncsub = p.ncsub;
    m.nbsub = (npeq - 1) / p.ncsub + 1;
    m.nlsub = npeq - p.ncsub * (m.nbsub - 1);
  }

  // The filled matrix: neq rows (mode sections of npeq) by npeq columns.
  std::mt19937 rng(p.icasm * 100 + npeq + nop);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<cplx> a(std::size_t(neq) * npeq);
  for (auto& z : a) z = cplx(u(rng), u(rng));
  auto A = [&](int row, int col) { return a[std::size_t(row - 1) + std::size_t(col - 1) * neq]; };

  // The fill's records: each block full width, spare columns left as junk.
  cplx* cm = cmb.cmat;
  for (int l = 1; l <= m.nblk; ++l) {
    for (int q = 1; q <= m.ncblk; ++q) {
      const int col = (l - 1) * m.ncblk + q;
      for (int r = 1; r <= neq; ++r)
        cm[r + i64(q - 1) * neq] = col <= npeq ? A(r, col) : cplx(1e3 * u(rng), 0.0);
    }
    blckot(cm, 11, 1, 2 * i64(neq) * m.ncblk, m.nblk, 31);
  }
  rec_rewind(11);

  static int ipiv[2 * maxSEG + 1], ix[2 * maxSEG + 1];
  report_capture_begin();
  factrs_file(npeq, neq, cm, ipiv, ix, 11, 12, 13, 14);
  report_capture_text();

  const int nrh = 2;
  std::vector<cplx> b(std::size_t(neq) * nrh + 1);
  for (std::size_t i = 1; i < b.size(); ++i) b[i] = cplx(u(rng), u(rng));
  std::vector<cplx> x = b;
  const int ifl2 = p.icasm == 4 ? 13 : 14;
  solves_file(cm, ipiv, x.data(), neq, nrh, npeq, nop, 13, ifl2);
  // Twice: every solve rewinds and re-reads the files.
  std::vector<cplx> x2 = b;
  solves_file(cm, ipiv, x2.data(), neq, nrh, npeq, nop, 13, ifl2);
  EXPECT_EQ(x, x2);

  for (int ic = 0; ic < nrh; ++ic) {
    for (int k = 1; k <= nop; ++k) {
      const i64 off = i64(ic) * neq + i64(k - 1) * npeq;
      double rmax = 0, xmax = 0;
      for (int i = 1; i <= npeq; ++i) xmax = std::max(xmax, std::abs(x[off + i]));
      // Mode k's matrix is rows (k-1)*npeq+1 .. k*npeq; the system is its
      // transpose: sum over rows i of M(i, j) x(i) = b(j).
      for (int j = 1; j <= npeq; ++j) {
        cplx r = -b[off + j];
        for (int i = 1; i <= npeq; ++i) r += A((k - 1) * npeq + i, j) * x[off + i];
        rmax = std::max(rmax, std::abs(r));
      }
      // Random entries of magnitude below sqrt(2): a backward-stable solve
      // leaves n * eps * growth * |M| |x|; 1e-12 is ample at n <= 13.
      EXPECT_LT(rmax / (npeq * xmax), 1e-12) << "mode " << k << " rhs " << ic + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutcoreSolve,
    ::testing::Values(Plan{3, 13, 1, 5, 5, "case 3, three blocks"},
                      Plan{4, 10, 2, 10, 0, "case 4, a single fill block for every mode"},
                      Plan{4, 10, 4, 4, 0, "case 4, three fill blocks, four modes"},
                      Plan{5, 11, 2, 5, 4, "case 5, fill blocks of 5, factor blocks of 4"},
                      Plan{5, 9, 3, 9, 2, "case 5, one fill block, factor blocks of 2"}));

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// A zero column gives a zero pivot: the run stops with the singular-matrix
// message naming the equation instead of solving with undefined multipliers.
using OutcoreSingular = ScratchDir;

TEST_F(OutcoreSingular, ZeroPivotStopsTheRunWithTheEquation) {
  const int n = 8;
  Matpar& m = matpar;
  m.icasm = 3;
  m.nblk = m.nbsub = 3;
  m.ncblk = m.ncsub = 3;
  m.nclast = m.nlsub = 2;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  cplx* cm = cmb.cmat;
  for (int l = 1; l <= m.nblk; ++l) {
    for (int q = 1; q <= m.ncblk; ++q) {
      const int col = (l - 1) * m.ncblk + q;
      for (int r = 1; r <= n; ++r)
        cm[r + i64(q - 1) * n] = col == 5 ? cplx(0.0) : cplx(u(rng), u(rng));
    }
    blckot(cm, 11, 1, 2 * i64(n) * m.ncblk, m.nblk, 31);
  }
  rec_rewind(11);
  static int ipiv[2 * maxSEG + 1], ix[2 * maxSEG + 1];
  stops_throw_for_tests(true);
  report_capture_begin();
  int status = -1;
  try {
    factrs_file(n, n, cm, ipiv, ix, 11, 12, 13, 14);
  } catch (const RunStopped& s) {
    status = s.status;
  }
  stops_throw_for_tests(false);
  const std::string rep = report_capture_text();
  EXPECT_EQ(status, 0);
  EXPECT_NE(rep.find(" PIVOT(  4)=  0.00000000E+00\n"), std::string::npos) << rep;
  EXPECT_NE(rep.find(" ERROR - INTERACTION MATRIX IS SINGULAR: FACTORIZATION BROKE DOWN AT "
                     "EQUATION      5\n"),
            std::string::npos)
      << rep;
}

}  // namespace
}  // namespace orv::test
