// LU factorisation per symmetry mode and solution of the transposed system
// in every storage case, with the reorder between natural and cell order
// and the transform between cells and symmetry modes.
#include "solution/solve.h"

#include <cassert>
#include <cstdint>

#include "common/blocks.h"
#include "common/lapack.h"
#include "common/singular_matrix.h"
#include "matrix/storage_plan.h"
#include "solution/outcore_solve.h"

namespace orv {

namespace {

using i64 = std::int64_t;

// Natural order -> cell order of one vector of neq entries (inverse = false),
// or back (inverse = true). Natural: segments 1..nseg, then two entries per
// patch; cell c: its segments, then its patch entries.
void reorder(cplx* b, int nsegc, int nseg, int npatc, int nop, bool inverse) {
  const int mp2 = 2 * npatc;
  const int npeq = nsegc + mp2;
  const int neq = nop * npeq;
  cplx* scr = scratm.scr;
  for (int i = 1; i <= neq; ++i) scr[i] = b[i];
  for (int c = 1; c <= nop; ++c) {
    const i64 cell = i64(c - 1) * npeq;
    const i64 segs = i64(c - 1) * nsegc;
    const i64 pats = nseg + i64(c - 1) * mp2;
    for (int s = 1; s <= nsegc; ++s) {
      if (inverse) b[segs + s] = scr[cell + s];
      else b[cell + s] = scr[segs + s];
    }
    for (int q = 1; q <= mp2; ++q) {
      if (inverse) b[pats + q] = scr[cell + nsegc + q];
      else b[cell + nsegc + q] = scr[pats + q];
    }
  }
}

// Cells -> modes: mode 1 = fnorm * sum_c y(c), mode m = fnorm * (y(1) +
// sum_{c>=2} y(c) conj(ssym(m, c))).
void to_modes(cplx* b, int npeq, int nop) {
  const double fnorm = 1.0 / nop;
  cplx y[max_sym_cells + 1];
  for (int i = 1; i <= npeq; ++i) {
    for (int c = 1; c <= nop; ++c) y[c] = b[i + i64(c - 1) * npeq];
    cplx s = y[1];
    for (int c = 2; c <= nop; ++c) s += y[c];
    b[i] = fnorm * s;
    for (int m = 2; m <= nop; ++m) {
      cplx t = y[1];
      for (int c = 2; c <= nop; ++c) t += y[c] * std::conj(ssym(m, c));
      b[i + i64(m - 1) * npeq] = fnorm * t;
    }
  }
}

// Modes -> cells: cell 1 = sum_m y(m), cell c = y(1) + sum_{m>=2} y(m)
// ssym(c, m); no normalisation.
void to_cells(cplx* b, int npeq, int nop) {
  cplx y[max_sym_cells + 1];
  for (int i = 1; i <= npeq; ++i) {
    for (int m = 1; m <= nop; ++m) y[m] = b[i + i64(m - 1) * npeq];
    cplx s = y[1];
    for (int m = 2; m <= nop; ++m) s += y[m];
    b[i] = s;
    for (int c = 2; c <= nop; ++c) {
      cplx t = y[1];
      for (int m = 2; m <= nop; ++m) t += y[m] * ssym(c, m);
      b[i + i64(c - 1) * npeq] = t;
    }
  }
}

}  // namespace

void factrs(int npeq, int neq, cplx* cm, int* ipiv, int* ix, int iun1, int iun2, int iun3,
            int iun4) {
  if (matpar.icasm >= 3) {
    factrs_file(npeq, neq, cm, ipiv, ix, iun1, iun2, iun3, iun4);
    return;
  }
  const int nop = neq / npeq;
  for (int k = 1; k <= nop; ++k) {
    const i64 first = i64(k - 1) * npeq + 1;
    cplx* a = &cm[first];
    int info = 0;
    zgetrf_(&npeq, &npeq, a, &neq, &ipiv[first], &info);
    check_factors(Factored::in_core, a, npeq, neq, info, k, nop);
  }
}

void solves(cplx* cm, int* ipiv, cplx* b, int neq, int nrh, int nsegc, int nseg, int npatc,
            int npat, int ifl1, int ifl2) {
  const int npeq = nsegc + 2 * npatc;
  const int nop = neq / npeq;
  assert(nop >= 1 && nop <= max_sym_cells);
  const bool mixed = nseg != 0 && npat != 0;

  if (nop > 1) {
    for (int ic = 1; ic <= nrh; ++ic) {
      cplx* col = b + i64(ic - 1) * neq;
      if (mixed) reorder(col, nsegc, nseg, npatc, nop, false);
      to_modes(col, npeq, nop);
    }
  }

  if (matpar.icasm > 2) {
    solves_file(cm, ipiv, b, neq, nrh, npeq, nop, ifl1, ifl2);
  } else {
    // Solves A_k^T x = b per mode with the factors in place, all nrh
    // right-hand sides in one call (the matrix is read once for all of them).
    for (int k = 1; k <= nop; ++k) {
      const i64 ia = i64(k - 1) * npeq + 1;
      int info = 0;
      zgetrs_("T", &npeq, &nrh, &cm[ia], &neq, &ipiv[ia], &b[ia], &neq, &info, 1);
    }
  }

  if (nop > 1) {
    for (int ic = 1; ic <= nrh; ++ic) {
      cplx* col = b + i64(ic - 1) * neq;
      to_cells(col, npeq, nop);
      if (mixed) reorder(col, nsegc, nseg, npatc, nop, true);
    }
  }
}

}  // namespace orv
