#include "solution/outcore_lu.h"

#include <algorithm>
#include <cmath>
#include <cassert>
#include <cstdint>
#include <utility>

#include "common/blocks.h"
#include "common/cpu_time.h"
#include "common/lapack.h"
#include "common/record_file.h"
#include "common/report.h"
#include "common/store_records.h"

namespace orv {

namespace {

// ---- Elimination of one block pair -----------------------------------------
//
// Column r of the matrix receives the steps of every earlier pivot j
// (interchange rows j and ix(j), then x(i) = x(i) - L(i, j)*x(j) for i > j),
// then its own pivot: the largest |x(i)|^2 over rows i >= r, ties to the
// later row. The L columns on the files are held as they were made: later
// interchanges are not applied to them (lunscr does that once the
// factorisation is done).
//
// The steps of a range of pivots pa..pb over a range of columns are done
// at once: the interchanges pa..pb are applied to the target columns X
// first, and each L column j of the range is used with the interchanges
// after j through pb applied to it (the L' form, as an LU factorisation that
// swaps whole rows holds it). Then rows pa..pb of X become
// U = L'(pa..pb, pa..pb)^-1 X (unit lower triangle, ztrsm) and the rows below
// pb take X = X - L'(pb+1..nr, pa..pb) U (zgemm). The L' form is made in
// place for the duration of one lfactr call and undone before it returns.

// The first elimination step of the current facio call whose pivot was zero
// or not finite, with its mode (0 when none): such a column has no valid
// multipliers, and the caller stops rather than solve with them.
int breakdown_step = 0;
int breakdown_mode = 0;
int current_mode = 0;

struct Pair {
  cplx* cm;       // the store, 1-based
  std::int64_t nr;
  int j1;         // global number of the pivot of buffer column 1
  int* ixk;       // pivot choices of the mode, 1-based by global step
  // Buffer column r with p[i] its row i.
  cplx* col(int r) const { return cm + std::int64_t(r - 1) * nr; }
  // Buffer column of global pivot j.
  int bc(int j) const { return j - j1 + 1; }
  int g(int r) const { return j1 + r - 1; }
};

// Interchanges of pivots pa..pb, in that order, on the rows of column x.
inline void swap_forward(cplx* x, const int* ixk, int pa, int pb) {
  for (int p = pa; p <= pb; ++p) std::swap(x[p], x[ixk[p]]);
}
// Their inverse: pb..pa.
inline void swap_backward(cplx* x, const int* ixk, int pa, int pb) {
  for (int p = pb; p >= pa; --p) std::swap(x[p], x[ixk[p]]);
}

// x(i) = x(i) - a(i)*u for i = 0..n-1.
inline void sub_scaled(std::int64_t n, cplx u, const cplx* a, cplx* x) {
  const double ur = u.real(), ui = u.imag();
  const double* ad = reinterpret_cast<const double*>(a);
  double* xd = reinterpret_cast<double*>(x);
  for (std::int64_t i = 0; i < n; ++i) {
    const double ar = ad[2 * i], ai = ad[2 * i + 1];
    xd[2 * i] -= ar * ur - ai * ui;
    xd[2 * i + 1] -= ai * ur + ar * ui;
  }
}

constexpr int base_width = 8;  // columns factored one by one

// Target buffer columns ca..cb, already through the steps of pivots below pa,
// receive the steps of pivots pa..pb, whose L columns are in the buffer in
// the L' form through pb.
void update_columns(const Pair& b, int ca, int cb, int pa, int pb) {
  if (ca > cb || pa > pb) return;
  for (int c = ca; c <= cb; ++c) swap_forward(b.col(c), b.ixk, pa, pb);
  const int k = pb - pa + 1, n = cb - ca + 1, ld = int(b.nr), below = int(b.nr) - pb;
  const cplx one = 1.0, minus_one = -1.0;
  const cplx* l = &b.col(b.bc(pa))[pa];  // L'(pa, pa)
  cplx* x = &b.col(ca)[pa];              // X(pa, ca)
  ztrsm_("L", "L", "N", "U", &k, &n, &one, l, &ld, x, &ld, 1, 1, 1, 1);
  if (below > 0)
    zgemm_("N", "N", &below, &n, &k, &minus_one, l + k, &ld, x, &ld, &one, x + k, &ld, 1, 1);
}

// Columns c..ce one by one; each is already through the steps of pivots below
// g(c). Leaves L columns c..ce in the L' form through g(ce).
void factor_base(const Pair& b, int c, int ce) {
  for (int r = c; r <= ce; ++r) {
    cplx* x = b.col(r);
    const int gr = b.g(r);
    swap_forward(x, b.ixk, b.g(c), gr - 1);
    for (int j = b.g(c); j < gr; ++j)
      sub_scaled(b.nr - j, x[j], &b.col(b.bc(j))[j + 1], &x[j + 1]);
    // Pivot: the largest |x(i)|^2 over rows gr..nr, ties to the later row.
    double dmax = x[gr].real() * x[gr].real() + x[gr].imag() * x[gr].imag();
    int piv = gr;
    for (std::int64_t i = gr + 1; i <= b.nr; ++i) {
      const double d = x[i].real() * x[i].real() + x[i].imag() * x[i].imag();
      if (d >= dmax) {
        dmax = d;
        piv = int(i);
      }
    }
    b.ixk[gr] = piv;
    const cplx diag = x[piv];
    x[piv] = x[gr];
    x[gr] = diag;
    // Multipliers: x(i) times 1/diag, formed as conj(diag)/|diag|^2.
    const double mag2 = diag.real() * diag.real() + diag.imag() * diag.imag();
    const double rr = diag.real() / mag2, ri = -diag.imag() / mag2;
    for (std::int64_t i = gr + 1; i <= b.nr; ++i) {
      const double xr = x[i].real(), xi = x[i].imag();
      x[i] = cplx(xr * rr - xi * ri, xr * ri + xi * rr);
    }
    if (dmax < 1e-10) report_warning("PIVOT", "(1H ,6HPIVOT(,I3,2H)=,1P,E16.8)", {gr - 1, dmax});
    if ((!(mag2 > 0.0) || !std::isfinite(mag2)) && breakdown_step == 0) {
      breakdown_step = gr;
      breakdown_mode = current_mode;
    }
    for (int q = c; q < r; ++q) std::swap(b.col(q)[gr], b.col(q)[piv]);
  }
}

// Columns c..ce (already through the steps of pivots below g(c)), recursively:
// the left half, then the right half's update by it, then the right half.
// Leaves L columns c..ce in the L' form through g(ce).
void factor_columns(const Pair& b, int c, int ce) {
  if (ce - c + 1 <= base_width) {
    factor_base(b, c, ce);
    return;
  }
  const int cm = c + (ce - c + 1) / 2 - 1;
  factor_columns(b, c, cm);
  update_columns(b, cm + 1, ce, b.g(c), b.g(cm));
  factor_columns(b, cm + 1, ce);
  for (int q = c; q <= cm; ++q) swap_forward(b.col(q), b.ixk, b.g(cm + 1), b.g(ce));
}

// L columns qa..qb as made to the L' form through pivot last (each takes
// the interchanges after its own pivot through last), and back.
void to_lprime(const Pair& b, int qa, int qb, int last) {
  for (int q = qa; q <= qb; ++q) swap_forward(b.col(q), b.ixk, b.g(q) + 1, last);
}
void undo_lprime(const Pair& b, int qa, int qb, int last) {
  for (int q = qa; q <= qb; ++q) swap_backward(b.col(q), b.ixk, b.g(q) + 1, last);
}

// Columns 1..w of the buffer factored on their own (all earlier steps done),
// the L columns left as made.
void factor_alone(const Pair& b, int w) {
  factor_columns(b, 1, w);
  undo_lprime(b, 1, w - 1, b.g(w));
}

}  // namespace

void lfactr(cplx* cm, int nrow, int ixblk1, int ixblk2, int* ixk) {
  const int ncsub = matpar.ncsub, nlsub = matpar.nlsub, nbsub = matpar.nbsub;
  assert(ixblk1 < ixblk2 && ixblk2 <= nbsub);
  const bool l1 = ixblk1 == 1 && ixblk2 == 2;  // first pair: both blocks factored
  const bool l2 = ixblk2 == ixblk1 + 1;        // the second block is the next diagonal one
  const bool l3 = ixblk2 == nbsub;             // the second block is the last
  const int r2 = l3 ? ncsub + nlsub : 2 * ncsub;
  Pair b{cm, nrow, l1 ? 1 : (ixblk1 - 1) * ncsub + 1, ixk};

  if (l1) {
    factor_alone(b, r2);
    return;
  }
  // The first block is final: the second takes all of its steps at once.
  const int last = b.g(ncsub);
  to_lprime(b, 1, ncsub - 1, last);
  update_columns(b, ncsub + 1, r2, b.j1, last);
  undo_lprime(b, 1, ncsub - 1, last);
  if (l2) {
    // The second block is the next diagonal block: factor it.
    factor_columns(b, ncsub + 1, r2);
    undo_lprime(b, ncsub + 1, r2 - 1, b.g(r2));
  }
}

void facio(cplx* cm, int nrow, int nop, int* ix, int iu1, int iu2, int iu3, int iu4) {
  const std::int64_t it = 2 * std::int64_t(nrow) * matpar.ncsub;
  const int nbsub = matpar.nbsub;
  const int nbm = nbsub - 1;
  double time = 0.0;
  breakdown_step = breakdown_mode = 0;
  rec_rewind(iu1);
  rec_rewind(iu2);
  for (int k = 1; k <= nop; ++k) {
    int* ixk = &ix[std::int64_t(nrow) * (k - 1)];
    current_mode = k;
    if (nbsub == 1) {
      // A matrix in one block (the planners never make one, but a caller
      // could): without a pair to eliminate, it is factored alone in the
      // first half of the buffer.
      blckin(cm, iu1, 1, it, 1, 17);
      const double t0 = cpu_seconds();
      factor_alone(Pair{cm, nrow, 1, ixk}, matpar.nlsub);
      time += cpu_seconds() - t0;
      blckot(cm, iu2, 1, it, 1, 19);
      continue;
    }
    int ifile3 = iu1, ifile4 = iu3;
    for (int ixblk1 = 1; ixblk1 <= nbm; ++ixblk1) {
      rec_rewind(iu3);
      rec_rewind(iu4);
      blckin(cm, ifile3, 1, it, 1, 17);
      for (int ixblk2 = ixblk1 + 1; ixblk2 <= nbsub; ++ixblk2) {
        blckin(cm, ifile3, it + 1, 2 * it, 1, 18);
        // The next block of this pass comes from disk while this pair is
        // eliminated, should the system have dropped it from memory.
        if (ixblk2 < nbsub) rec_prefetch(ifile3, it * 8);
        const double t0 = cpu_seconds();
        lfactr(cm, nrow, ixblk1, ixblk2, ixk);
        time += cpu_seconds() - t0;
        if (ixblk2 == ixblk1 + 1) blckot(cm, iu2, 1, it, 1, 19);
        if (ixblk1 == nbm && ixblk2 == nbsub) ifile4 = iu2;
        blckot(cm, ifile4, it + 1, 2 * it, 1, 20);
      }
      // The next pass reads what this one wrote.
      if (ixblk1 % 2 == 1) {
        ifile3 = iu3;
        ifile4 = iu4;
      } else {
        ifile3 = iu4;
        ifile4 = iu3;
      }
    }
  }
  rec_rewind(iu1);
  rec_rewind(iu2);
  rec_rewind(iu3);
  rec_rewind(iu4);
  report("(35H CP TIME TAKEN FOR FACTORIZATION = ,1P,E12.5)", {time});
}

int facio_breakdown(int& mode) {
  mode = breakdown_mode;
  return breakdown_step;
}

void lunscr(cplx* cm, int nrow, int nop, int* ipiv, const int* ix, int iu2, int iu3, int iu4) {
  const int ncsub = matpar.ncsub, nbsub = matpar.nbsub;
  const std::int64_t it = 2 * std::int64_t(nrow) * ncsub;
  const int nm1 = nrow - 1;
  rec_rewind(iu2);
  rec_rewind(iu3);
  rec_rewind(iu4);
  for (int m = 1; m <= nop; ++m) {
    const std::int64_t ka = std::int64_t(m - 1) * nrow;
    const int* ixm = &ix[ka];
    for (int ixblk1 = 1; ixblk1 <= nbsub; ++ixblk1) {
      blckin(cm, iu2, 1, it, 1, 121);
      // Column q of the block (global column gq) lies left of the rows
      // gq+1..nm1: it takes their interchanges, in order.
      for (int q = 1; q <= ncsub; ++q) {
        const int gq = (ixblk1 - 1) * ncsub + q;
        if (gq + 1 > nm1) break;
        swap_forward(cm + std::int64_t(q - 1) * nrow, ixm, gq + 1, nm1);
      }
      blckot(cm, iu3, 1, it, 1, 122);
    }
    // The same blocks, last first, onto iu4.
    for (int ixblk1 = 1; ixblk1 <= nbsub; ++ixblk1) {
      rec_backspace(iu3);
      if (ixblk1 > 1) rec_backspace(iu3);
      blckin(cm, iu3, 1, it, 1, 123);
      blckot(cm, iu4, 1, it, 1, 124);
    }
    int* ipm = &ipiv[ka];
    for (int i = 1; i <= nrow; ++i) ipm[i] = i;
    for (int i = 1; i <= nrow; ++i) std::swap(ipm[i], ipm[ixm[i]]);
    // Past this mode's blocks on iu3, so the next mode's follow them.
    if (nop > 1)
      for (int i = 1; i <= nbsub - 1; ++i) blckin(cm, iu3, 1, 0, 1, 125);
  }
  rec_rewind(iu2);
  rec_rewind(iu3);
  rec_rewind(iu4);
}

void ltsolv(cplx* cm, int nrow, const int* ipv, cplx* b, int neq, int nrh, int ifl1,
            int ifl2) {
  const int ncsub = matpar.ncsub, nlsub = matpar.nlsub, nbsub = matpar.nbsub;
  const std::int64_t it = 2 * std::int64_t(nrow) * ncsub;
  // Forward: U^T y = b, block columns in order.
  for (int ixblk1 = 1; ixblk1 <= nbsub; ++ixblk1) {
    blckin(cm, ifl1, 1, it, 1, 121);
    const int jst = ncsub * (ixblk1 - 1);
    const int k2 = ixblk1 == nbsub ? nlsub : ncsub;
    for (int k = 1; k <= k2; ++k) {
      const int j = jst + k;
      const cplx* u = cm + std::int64_t(k - 1) * nrow;
      for (int ic = 1; ic <= nrh; ++ic) {
        cplx* bb = b + std::int64_t(ic - 1) * neq;
        cplx sum = 0.0;
        for (int i = 1; i < j; ++i) sum += u[i] * bb[i];
        bb[j] = (bb[j] - sum) / u[j];
      }
    }
  }
  // Backward: L^T z = y, block columns last first.
  for (int ixblk = nbsub; ixblk >= 1; --ixblk) {
    blckin(cm, ifl2, 1, it, 1, 122);
    const int jst = ncsub * (ixblk - 1);
    const int k2 = ixblk == nbsub ? nlsub : ncsub;
    for (int k = k2; k >= 1; --k) {
      const int j = jst + k;
      const cplx* l = cm + std::int64_t(k - 1) * nrow;
      for (int ic = 1; ic <= nrh; ++ic) {
        cplx* bb = b + std::int64_t(ic - 1) * neq;
        cplx sum = 0.0;
        for (int i = j + 1; i <= nrow; ++i) sum += l[i] * bb[i];
        bb[j] = bb[j] - sum;
      }
    }
  }
  // x = P^T z.
  cplx* scr = scratm.scr;
  for (int ic = 1; ic <= nrh; ++ic) {
    cplx* bb = b + std::int64_t(ic - 1) * neq;
    for (int i = 1; i <= nrow; ++i) scr[ipv[i]] = bb[i];
    for (int i = 1; i <= nrow; ++i) bb[i] = scr[i];
  }
}

}  // namespace orv
