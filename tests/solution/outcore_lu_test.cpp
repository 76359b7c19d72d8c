// Out-of-core LU on scratch files: random mode matrices split into column
// blocks, factored by facio/lunscr and solved by ltsolv.
//
// Three checks per case: every pivot choice must be the one the
// column-by-column elimination done in memory makes (the blocked update
// rounds differently, but on these matrices no two candidates come within
// rounding of each other), the factors written for the solution must give
// P M = L U at rounding level, and the solution of the transposed system must
// leave a residual at rounding level.
#include "solution/outcore_lu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "common/store_records.h"
#include "common/record_file.h"
#include "support/scratch_dir.h"

namespace orv::test {
namespace {

using i64 = std::int64_t;

// Column-major square matrix, (i, j) 1-based.
struct Mat {
  int n;
  std::vector<cplx> a;
  explicit Mat(int n_) : n(n_), a(std::size_t(n_) * n_) {}
  cplx& operator()(int i, int j) { return a[std::size_t(i - 1) + std::size_t(j - 1) * n]; }
  cplx operator()(int i, int j) const { return a[std::size_t(i - 1) + std::size_t(j - 1) * n]; }
};

Mat random_matrix(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Mat m(n);
  for (auto& z : m.a) z = cplx(u(rng), u(rng));
  return m;
}

// The elimination one column after the other: for column c, every earlier
// pivot j interchanges rows j and ix(j) and subtracts L(., j) times the row-j
// value; then the pivot is the largest |z|^2 (ties to the later row) and the
// multipliers are the column times conj(d)/|d|^2. L columns keep the rows as
// they were when made.
void reference_lu(Mat& m, std::vector<int>& ix) {
  const int n = m.n;
  std::vector<cplx> scr(n + 1);
  for (int c = 1; c <= n; ++c) {
    for (int i = 1; i <= n; ++i) scr[i] = m(i, c);
    for (int j = 1; j < c; ++j) {
      const int pj = ix[j];
      const cplx ajr = scr[pj];
      m(j, c) = ajr;
      scr[pj] = scr[j];
      for (int i = j + 1; i <= n; ++i) scr[i] -= m(i, j) * ajr;
    }
    double dmax = std::norm(scr[c]);
    int p = c;
    for (int i = c + 1; i <= n; ++i) {
      const double d = scr[i].real() * scr[i].real() + scr[i].imag() * scr[i].imag();
      if (d >= dmax) {
        dmax = d;
        p = i;
      }
    }
    ix[c] = p;
    const cplx d = scr[p];
    scr[p] = scr[c];
    m(c, c) = d;
    const double mag2 = d.real() * d.real() + d.imag() * d.imag();
    const double rr = d.real() / mag2, ri = -d.imag() / mag2;
    for (int i = c + 1; i <= n; ++i)
      m(i, c) = cplx(scr[i].real() * rr - scr[i].imag() * ri,
                     scr[i].real() * ri + scr[i].imag() * rr);
  }
}

struct Case {
  int nrow, ncsub, nop, nrh;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "order " << c.nrow << ", blocks of " << c.ncsub << ", " << c.nop << " modes, " << c.nrh
      << " right-hand sides";
}

double max_abs(const std::vector<cplx>& v) {
  double a = 0;
  for (const cplx& z : v) a = std::max(a, std::abs(z));
  return a;
}

class OutcoreLu : public ScratchDir {
 protected:
  // Writes the mode matrices in blocks onto file 11 the way the fill and the
  // re-blocking do (the last block full width, its spare columns left with
  // junk), sets the block plan and factors.
  void factor(const std::vector<Mat>& mats, int ncsub) {
    const int n = mats[0].n, nop = int(mats.size());
    matpar.ncsub = ncsub;
    matpar.nbsub = (n - 1) / ncsub + 1;
    matpar.nlsub = n - ncsub * (matpar.nbsub - 1);
    matpar.icasm = nop > 1 ? 5 : 3;
    cplx* cm = cmb.cmat;
    std::mt19937 junk(7);
    std::uniform_real_distribution<double> u(-1e3, 1e3);
    for (int k = 0; k < nop; ++k) {
      for (int l = 1; l <= matpar.nbsub; ++l) {
        for (int q = 1; q <= ncsub; ++q) {
          const int gc = (l - 1) * ncsub + q;
          for (int i = 1; i <= n; ++i)
            cm[i + i64(q - 1) * n] =
                gc <= n ? mats[k](i, gc) : cplx(u(junk), u(junk));
        }
        blckot(cm, 11, 1, 2 * i64(n) * ncsub, 1, 193);
      }
    }
    rec_rewind(11);
    ix.assign(std::size_t(nop) * n + 1, 0);
    ipiv.assign(std::size_t(nop) * n + 1, 0);
    facio(cm, n, nop, ix.data(), 11, 12, 13, 14);
    lunscr(cm, n, nop, ipiv.data(), ix.data(), 12, 13, 14);
  }

  // Solves the nop transposed systems for the columns of b (leading
  // dimension nop*n).
  void solve(int n, int nop, int nrh, std::vector<cplx>& b) {
    rec_rewind(13);
    rec_rewind(14);
    for (int k = 0; k < nop; ++k)
      ltsolv(cmb.cmat, n, &ipiv[std::size_t(k) * n], &b[std::size_t(k) * n], nop * n, nrh, 13,
             14);
  }

  std::vector<int> ix, ipiv;
};

class OutcoreLuCases : public OutcoreLu, public ::testing::WithParamInterface<Case> {};

TEST_P(OutcoreLuCases, PivotsOfTheColumnEliminationFactorsAndTransposedSolve) {
  const Case c = GetParam();
  const int n = c.nrow, nop = c.nop;
  std::mt19937 rng(1000 * n + 10 * c.ncsub + nop);
  std::vector<Mat> mats;
  for (int k = 0; k < nop; ++k) mats.push_back(random_matrix(n, rng));
  report_capture_begin();
  factor(mats, c.ncsub);
  const std::string rep = report_capture_text();
  EXPECT_EQ(rep.rfind(" CP TIME TAKEN FOR FACTORIZATION = ", 0), 0u) << rep;

  // File 13 holds the factors with every interchange applied, mode after
  // mode: column g has U in rows 1..g and the multipliers of L below.
  rec_rewind(13);
  std::vector<cplx> blk(std::size_t(n) * c.ncsub + 1);
  for (int k = 0; k < nop; ++k) {
    Mat ref = mats[k];
    std::vector<int> rix(n + 1);
    reference_lu(ref, rix);
    for (int j = 1; j <= n; ++j)
      ASSERT_EQ(ix[std::size_t(k) * n + j], rix[j]) << "mode " << k + 1 << " step " << j;
    Mat f(n);
    for (int l = 1; l <= matpar.nbsub; ++l) {
      ASSERT_TRUE(rec_read(13, &blk[1], i64(n) * c.ncsub * 16));
      for (int q = 1; q <= c.ncsub; ++q) {
        const int gc = (l - 1) * c.ncsub + q;
        if (gc > n) break;
        for (int i = 1; i <= n; ++i) f(i, gc) = blk[i + std::size_t(q - 1) * n];
      }
    }
    // Row i of P M is row ipiv(i) of M; (L U)(i, j) = sum over p <= min(i, j)
    // of L(i, p) U(p, j) with L(i, i) = 1.
    const int* ip = &ipiv[std::size_t(k) * n];
    double rmax = 0;
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) {
        cplx lu = i <= j ? f(i, j) : 0.0;
        for (int p = 1; p <= std::min(i - 1, j); ++p) lu += f(i, p) * f(p, j);
        rmax = std::max(rmax, std::abs(mats[k](ip[i], j) - lu));
      }
    // Backward error of LU with partial pivoting: |P M - L U|(i, j) <= n eps
    // sum over p of |L(i, p)| |U(p, j)|, with |L| <= 1 and |U| <= growth *
    // max|M|, so at most n * (n eps) * growth * max|M|; 1e-12 over n max|M|
    // leaves room for a growth of ~30 at n = 300.
    EXPECT_LT(rmax / (n * max_abs(mats[k].a)), 1e-12) << "mode " << k + 1 << " |PM - LU| " << rmax;
  }

  // Residual of M_k^T x = b_k for every right-hand side.
  const int neq = nop * n;
  std::mt19937 rhs(99);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<cplx> b(std::size_t(neq) * c.nrh + 1), x;
  for (std::size_t i = 1; i < b.size(); ++i) b[i] = cplx(u(rhs), u(rhs));
  x = b;
  solve(n, nop, c.nrh, x);
  for (int ic = 0; ic < c.nrh; ++ic) {
    for (int k = 0; k < nop; ++k) {
      Mat& m = mats[k];
      const cplx* xs = &x[std::size_t(ic) * neq + std::size_t(k) * n];
      const cplx* bs = &b[std::size_t(ic) * neq + std::size_t(k) * n];
      double xmax = 0, mmax = 0, rmax = 0;
      for (int i = 1; i <= n; ++i) xmax = std::max(xmax, std::abs(xs[i]));
      for (auto& z : m.a) mmax = std::max(mmax, std::abs(z));
      for (int j = 1; j <= n; ++j) {
        cplx r = -bs[j];
        for (int i = 1; i <= n; ++i) r += m(i, j) * xs[i];
        rmax = std::max(rmax, std::abs(r));
      }
      // Backward-stable LU with partial pivoting: residual of order
      // n * eps * growth * |M| |x|; 1e-12 leaves room for a growth of ~15
      // at n = 300.
      EXPECT_LT(rmax / (n * mmax * xmax), 1e-12)
          << "mode " << k + 1 << " rhs " << ic + 1 << " residual " << rmax;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, OutcoreLuCases,
    ::testing::Values(Case{5, 2, 1, 1},     // 3 blocks, last of one column
                      Case{7, 3, 2, 2},     // 3 blocks, last of one column, 2 modes
                      Case{12, 6, 1, 1},    // 2 blocks: one pair does it all
                      Case{13, 4, 3, 3},    // 4 blocks, last of one column, 3 modes
                      Case{20, 1, 1, 2},    // many blocks of one column
                      Case{17, 2, 2, 1},    // 9 blocks
                      Case{19, 5, 3, 2},    // 4 blocks, 3 modes
                      Case{16, 8, 2, 3},    // 2 blocks, 2 modes
                      Case{200, 33, 1, 1},  // 7 blocks, last of 2 columns
                      Case{300, 70, 1, 2},  // blocked update and recursive panels
                      Case{257, 130, 2, 1},
                      Case{9, 9, 2, 2},     // a single block per mode
                      Case{301, 151, 1, 1}, // 2 blocks, the last one column short
                      Case{250, 17, 2, 1})); // 15 blocks, last of 12 columns

// Identity, except that column c has entries of magnitude 1 with different
// phases on rows c..n: the pivot of step c must be the last row.
TEST_F(OutcoreLu, EqualMagnitudeCandidatesPickTheLastRow) {
  const cplx phases[] = {1.0, cplx(0, 1), -1.0, cplx(0.6, 0.8), cplx(0, -1), cplx(-0.8, 0.6)};
  struct Tie { int n, ncsub, c; };
  for (Tie t : {Tie{6, 3, 1}, Tie{9, 3, 4}, Tie{9, 3, 7}, Tie{10, 4, 6}}) {
    Mat m(t.n);
    for (int i = 1; i <= t.n; ++i) m(i, i) = 1.0;
    for (int i = t.c; i <= t.n; ++i) m(i, t.c) = phases[(i - t.c) % 6];
    factor({m}, t.ncsub);
    EXPECT_EQ(ix[t.c], t.n) << "n " << t.n << " column " << t.c;
    close_units();
  }
}

// A pivot whose squared magnitude is below 1e-10 is reported with the
// number of its step less one, then the elimination goes on. The line is
// "(1H ,6HPIVOT(,I3,2H)=,1P,E16.8)" with that number and |pivot|^2.
TEST_F(OutcoreLu, SmallPivotWritesThePivotLine) {
  struct Small { int n, ncsub, c; const char* head; };
  for (Small s : {Small{8, 3, 1, " PIVOT(  0)=  "}, Small{8, 3, 5, " PIVOT(  4)=  "},
                  Small{8, 3, 8, " PIVOT(  7)=  "}}) {
    std::mt19937 rng(5);
    Mat m = random_matrix(s.n, rng);
    // Column c becomes a combination of the earlier columns plus 1e-6 e_c,
    // so what is left of it after their elimination is of order 1e-6.
    for (int i = 1; i <= s.n; ++i) {
      cplx v = i == s.c ? cplx(1e-6) : cplx(0.0);
      for (int j = 1; j < s.c; ++j) v += m(i, j) * double(j);
      m(i, s.c) = v;
    }
    Mat ref = m;
    std::vector<int> rix(s.n + 1);
    reference_lu(ref, rix);
    const double d2 = std::norm(ref(s.c, s.c));
    ASSERT_LT(d2, 1e-10);
    report_capture_begin();
    factor({m}, s.ncsub);
    const std::string rep = report_capture_text();
    const std::size_t at = rep.find(s.head);
    ASSERT_EQ(at, 0u) << rep;
    EXPECT_EQ(rep.find("PIVOT", at + 2), std::string::npos) << "one small pivot only: " << rep;
    // E16.8 shows 9 significant digits: 1e-8 relative.
    EXPECT_NEAR(std::stod(rep.substr(12, 16)), d2, 1e-8 * d2) << rep;
    if (s.c == 1) {
      EXPECT_EQ(rep.substr(0, 29), " PIVOT(  0)=  1.00000000E-12\n");
    }
    close_units();
  }
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// A zero column leaves a zero pivot: the elimination reports it (PIVOT line
// with |pivot|^2 = 0) and records the step and mode, so that the caller stops
// instead of solving with undefined multipliers.
TEST_F(OutcoreLu, ZeroPivotIsRecordedWithItsStepAndMode) {
  std::mt19937 rng(11);
  std::vector<Mat> mats = {random_matrix(7, rng), random_matrix(7, rng)};
  for (int i = 1; i <= 7; ++i) mats[1](i, 4) = 0.0;
  report_capture_begin();
  factor(mats, 3);
  const std::string rep = report_capture_text();
  EXPECT_NE(rep.find(" PIVOT(  3)=  0.00000000E+00\n"), std::string::npos) << rep;
  int mode = 0;
  EXPECT_EQ(facio_breakdown(mode), 4);
  EXPECT_EQ(mode, 2);

  close_units();
  mats[1] = random_matrix(7, rng);
  report_capture_begin();
  factor(mats, 3);
  report_capture_text();
  EXPECT_EQ(facio_breakdown(mode), 0);
}

}  // namespace
}  // namespace orv::test
