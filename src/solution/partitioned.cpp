/*
 * Solves a linear system split into a stored part of order neq and a new part of order neq2. facgf
 * must run first: it leaves inv(A) B and the factors of the reduced matrix in core when icasx is 1
 * and on scratch files otherwise, and solgf uses them for each excitation. Both reach the stored
 * factors through solves and walk the new unknowns in nbrc column blocks. File records are read
 * back in the order they were written, so rewinds and record lengths on the two sides must stay
 * matched.
 */
#include "solution/partitioned.h"

#include <cstdint>

#include "common/blocks.h"
#include "common/lapack.h"
#include "common/record_file.h"
#include "common/singular_matrix.h"
#include "solution/outcore_lu.h"
#include "solution/solve.h"

namespace orv {

namespace {

using i64 = std::int64_t;
constexpr i64 csize = sizeof(cplx);

// The last block may be shorter: with nbrc = 3, nrcblk = 40 and nrclast = 15 the widths are 40,
// 40, 15, which sum to neq2 = 95.
int block_cols(int ib) { return ib == matpar.nbrc ? matpar.nrclast : matpar.nrcblk; }

// For the out-of-core factors of the reduced matrix the plan's submatrix
// blocking is that of the column blocks, for as long as this object lives.
class ReducedPlan {
 public:
  // solves picks its storage branch from matpar.icasm, so it must not be called while this object
  // lives.
  ReducedPlan() : icasm_(matpar.icasm), nbsub_(matpar.nbsub), ncsub_(matpar.ncsub),
                  nlsub_(matpar.nlsub) {
    matpar.icasm = 3;
    matpar.nbsub = matpar.nbrc;
    matpar.ncsub = matpar.nrcblk;
    matpar.nlsub = matpar.nrclast;
  }
  ~ReducedPlan() {
    matpar.icasm = icasm_;
    matpar.nbsub = nbsub_;
    matpar.ncsub = ncsub_;
    matpar.nlsub = nlsub_;
  }
  // A copy's destructor would restore the saved values a second time, perhaps while the plan is
  // still needed.
  ReducedPlan(const ReducedPlan&) = delete;
  ReducedPlan& operator=(const ReducedPlan&) = delete;

 private:
  int icasm_, nbsub_, ncsub_, nlsub_;
};

// Natural order of the whole model <-> stored part first (E1: stored
// segments, stored patch entries), then the new part (E2: new segments, new
// patch entries, extras). Only the new segments and the stored patch
// entries trade places.
void to_partition_order(cplx* b, int nsegg, int nseg, int npatg, bool back) {
  if (nsegg == nseg || npatg == 0) return;
  cplx* scr = scratm.scr;
  const int nnew = nseg - nsegg, mp = 2 * npatg;
  // With nsegg = 3, nseg = 5, npatg = 1, entries 6..7 (stored patch) move to 4..5 and entries 4..5
  // (new segments) move to 6..7.
  if (!back) {
    for (int k = 1; k <= mp; ++k) scr[k] = b[nseg + k];
    // Runs downward because source and target overlap when nnew > mp; upward it would overwrite
    // entries not yet moved.
    for (int k = nnew; k >= 1; --k) b[nsegg + mp + k] = b[nsegg + k];
    for (int k = 1; k <= mp; ++k) b[nsegg + k] = scr[k];
  } else {
    for (int k = 1; k <= mp; ++k) scr[k] = b[nsegg + k];
    // The shift is now towards lower indices, so the loop runs upward for the same reason.
    for (int k = 1; k <= nnew; ++k) b[nsegg + k] = b[nsegg + mp + k];
    for (int k = 1; k <= mp; ++k) b[nseg + k] = scr[k];
  }
}

}  // namespace

void reblk(cplx* cb, cplx* cc, int neq, int nrblk, int neq2) {
  const Matpar& m = matpar;
  rec_rewind(16);
  for (int ic = 1; ic <= m.nbrc; ++ic) {
    const int cols = block_cols(ic);
    const i64 c0 = i64(ic - 1) * m.nrcblk;
    // File 14 is read from the start for each column block, trading nbrc passes for holding just
    // one row block in core.
    rec_rewind(14);
    for (int ib = 1; ib <= m.nbrow; ++ib) {
      const int rows = ib == m.nbrow ? m.nrlast : m.nrblk;
      const i64 r0 = i64(ib - 1) * m.nrblk;
      // The last row block also has a full-length record with leading dimension nrblk; only its
      // first nrlast rows are copied.
      rec_read_or_fail(14, &cc[1], i64(nrblk) * neq2 * csize);
      for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r)
          cb[r0 + r + i64(c - 1) * neq] = cc[r + (c0 + c - 1) * nrblk];
    }
    rec_write(16, &cb[1], i64(neq) * cols * csize);
  }
  rec_rewind(14);
  rec_rewind(16);
}

void facgf(cplx* cm, cplx* cb, cplx* cc, cplx* cd, cplx* cx, int* ipiv, int* ix, int nsegc,
           int nsegg, int npatc, int npatg, int neq, int neq2) {
  if (neq2 == 0) return;
  const Matpar& m = matpar;
  const int icasx = m.icasx;

  // X = inv(A) B, column block by column block.
  if (icasx == 1) {
    solves(cm, ipiv, cb, neq, neq2, nsegc, nsegg, npatc, npatg, 13, 13);
  } else if (icasx == 2) {
    rec_rewind(14);
    rec_read_or_fail(14, &cx[1], i64(neq) * neq2 * csize);
    solves(cm, ipiv, cx, neq, neq2, nsegc, nsegg, npatc, npatg, 13, 13);
    rec_rewind(14);
    rec_write(14, &cx[1], i64(neq) * neq2 * csize);
  } else {
    // Once file 16 holds B by columns, the row blocks on file 14 are spent and the loop below
    // overwrites them with inv(A) B.
    reblk(cb, cc, neq, m.nrblk, neq2);
    rec_rewind(16);
    rec_rewind(14);
    for (int ib = 1; ib <= m.nbrc; ++ib) {
      const int cols = block_cols(ib);
      rec_read_or_fail(16, &cx[1], i64(neq) * cols * csize);
      solves(cm, ipiv, cx, neq, cols, nsegc, nsegg, npatc, npatg, 13, 13);
      rec_write(14, &cx[1], i64(neq) * cols * csize);
    }
  }
  if (icasx != 1) {
    rec_rewind(11);
    rec_rewind(12);
    rec_rewind(15);
    rec_rewind(14);
    rec_rewind(16);
  }

  // D := D - C^T-weighted inv(A) B: D(nic + i, o) -= sum_k X(k, i) C(k, o),
  // by blocks of new observation points.
  for (int io = 1; io <= m.nbrc; ++io) {
    const int ocols = block_cols(io);
    if (icasx != 1) {
      rec_read_or_fail(15, &cc[1], i64(neq) * m.nrcblk * csize);
      rec_read_or_fail(12, &cd[1], i64(neq2) * m.nrcblk * csize);
      // Each block of observation points needs all of inv(A) B, so file 14 starts over while files
      // 15 and 12 advance one record.
      rec_rewind(14);
    }
    int nic = 0;
    for (int ib = 1; ib <= m.nbrc; ++ib) {
      const int bcols = block_cols(ib);
      if (icasx != 1) rec_read_or_fail(14, &cb[1], i64(neq) * bcols * csize);
      for (int o = 1; o <= ocols; ++o) {
        const cplx* c = &cc[1 + i64(o - 1) * neq];
        for (int i = 1; i <= bcols; ++i) {
          const cplx* x = &cb[1 + i64(i - 1) * neq];
          cplx s = 0.0;
          // A plain product without conjugation, as the system is transposed and not Hermitian.
          for (int k = 0; k < neq; ++k) s += x[k] * c[k];
          cd[nic + i + i64(o - 1) * neq2] -= s;
        }
      }
      nic += bcols;
    }
    if (icasx != 1) rec_write(11, &cd[1], i64(neq2) * m.nrcblk * csize);
  }
  if (icasx != 1) {
    rec_rewind(11);
    rec_rewind(12);
    rec_rewind(14);
    rec_rewind(15);
  }

  // Factor the reduced matrix.
  int info = 0;
  // The first neq pivots belong to the stored factors and must survive for later calls of solves.
  int* piv2 = &ipiv[neq];  // ipiv[neq + 1 ..] as a 1-based section
  if (icasx == 1) {
    zgetrf_(&neq2, &neq2, &cd[1], &neq2, &piv2[1], &info);
    check_factors(Factored::new_part, &cd[1], neq2, neq2, info);
  } else if (icasx <= 3) {
    for (int ib = 1; ib <= m.nbrc; ++ib) {
      const int cols = block_cols(ib);
      // Records on file 11 were written nrcblk columns wide; taking just cols of them packs the
      // blocks into one contiguous neq2 by neq2 matrix.
      rec_read_or_fail(11, &cb[1 + i64(ib - 1) * m.nrcblk * neq2], i64(neq2) * cols * csize);
    }
    rec_rewind(11);
    zgetrf_(&neq2, &neq2, &cb[1], &neq2, &piv2[1], &info);
    check_factors(Factored::new_part, &cb[1], neq2, neq2, info);
    rec_write(11, &cb[1], i64(neq2) * neq2 * csize);
    rec_rewind(11);
  } else {
    const ReducedPlan plan;
    facio(cb, neq2, 1, &ix[neq], 11, 12, 16, 11);
    int mode = 0;
    // Must precede lunscr, so that a failed factorisation ends the run before its factors are
    // processed further.
    if (const int step = facio_breakdown(mode)) stop_singular(Factored::new_part, step);
    lunscr(cb, neq2, 1, piv2, &ix[neq], 12, 11, 16);
  }
}

void solgf(cplx* cm, cplx* cb, cplx* cc, cplx* cd, cplx* b, int* ipiv, int nsegc, int nsegg,
           int nseg, int npatc, int npatg, int npat, int neq, int neq2) {
  if (neq2 < 1) {
    // A stored model without new unknowns keeps both factor passes on file 13.
    const int ifl = matpar.icasx > 0 ? 13 : 14;
    solves(cm, ipiv, b, neq, 1, nsegc, nseg, npatc, npat, 13, ifl);
    return;
  }
  const Matpar& m = matpar;
  const int icasx = m.icasx;
  const int nextra = segj.nscn + 2 * segj.npcn;

  to_partition_order(b, nsegg, nseg, npatg, false);
  // The extra unknowns occupy the tail and have no excitation of their own: with neq + neq2 = 15
  // and nextra = 2, b[14] and b[15] are cleared.
  for (int k = neq + neq2 - nextra + 1; k <= neq + neq2; ++k) b[k] = 0.0;

  // E1 := inv(A) E1.
  solves(cm, ipiv, b, neq, 1, nsegc, nsegg, npatc, npatg, 13, 13);

  // E2 := E2 - C^T E1.
  if (icasx != 1) rec_rewind(15);
  for (int ic = 1; ic <= m.nbrc; ++ic) {
    const int cols = block_cols(ic);
    const i64 o0 = neq + i64(ic - 1) * m.nrcblk;
    if (icasx != 1) rec_read_or_fail(15, &cc[1], i64(neq) * m.nrcblk * csize);
    for (int o = 1; o <= cols; ++o) {
      const cplx* c = &cc[1 + i64(o - 1) * neq];
      cplx s = 0.0;
      for (int k = 0; k < neq; ++k) s += c[k] * b[1 + k];
      b[o0 + o] -= s;
    }
  }
  if (icasx != 1) rec_rewind(15);

  // Solve the reduced system (transposed) for x2 in b(neq + 1 ..).
  cplx* b2 = &b[neq];
  int* piv2 = &ipiv[neq];
  const int one = 1;
  int info = 0;
  if (icasx == 1) {
    // The reduced matrix was factored in its transposed form, so "T" gives the solve in the fill's
    // orientation.
    zgetrs_("T", &neq2, &one, &cd[1], &neq2, &piv2[1], &b2[1], &neq2, &info, 1);
  } else if (icasx <= 3) {
    rec_rewind(11);
    rec_read_or_fail(11, &cb[1], i64(neq2) * neq2 * csize);
    rec_rewind(11);
    zgetrs_("T", &neq2, &one, &cb[1], &neq2, &piv2[1], &b2[1], &neq2, &info, 1);
  } else {
    // Scoped to this branch, so the model's own blocking is back before any later solve.
    const ReducedPlan plan;
    rec_rewind(11);
    rec_rewind(16);
    ltsolv(cb, neq2, piv2, b2, neq2, 1, 11, 16);
    rec_rewind(11);
    rec_rewind(16);
  }

  // x1 = E1 - inv(A) B x2.
  if (icasx != 1) rec_rewind(14);
  int ni = 0;
  for (int ib = 1; ib <= m.nbrc; ++ib) {
    const int cols = block_cols(ib);
    if (icasx != 1) rec_read_or_fail(14, &cb[1], i64(neq) * cols * csize);
    for (int j = 1; j <= cols; ++j) {
      const cplx xj = b[neq + ni + j];
      const cplx* x = &cb[1 + i64(j - 1) * neq];
      // b(neq + 1 ..) already holds x2 here, so this step has to follow the reduced solve.
      for (int i = 0; i < neq; ++i) b[1 + i] -= x[i] * xj;
    }
    ni += cols;
  }
  if (icasx != 1) rec_rewind(14);

  to_partition_order(b, nsegg, nseg, npatg, true);
  // iscn holds natural segment numbers, so this comes after the reordering, which leaves the
  // extras at the tail untouched. The first nscn extras are copied; the 2 npcn patch extras stay
  // where they are.
  for (int i = 1; i <= segj.nscn; ++i) b[segj.iscn[i]] = b[neq + neq2 - nextra + i];
}

}  // namespace orv
