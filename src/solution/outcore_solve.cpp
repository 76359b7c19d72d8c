/*
 * Factors matrices kept on scratch files and solves with the factors, taking the storage case and
 * block sizes from matpar. factrs_file leaves the factors on iun3, and in cases 3 and 5 also in
 * reversed block order on iun4. solves_file then reads them mode after mode and needs the same
 * ipiv.
 */
#include "solution/outcore_solve.h"

#include <cstdint>

#include "common/blocks.h"
#include "common/lapack.h"
#include "common/record_file.h"
#include "common/singular_matrix.h"
#include "common/store_records.h"
#include "solution/outcore_lu.h"

namespace orv {

namespace {

using i64 = std::int64_t;

// Cases 4 and 5: the fill blocks of file 11 re-written onto file 12 mode by
// mode, one record per column of a mode matrix (npeq elements).
void rewrite_by_mode(cplx* cm, int npeq, int neq, int nop, int iun1, int iun2) {
  const Matpar& m = matpar;
  const i64 words = 2 * i64(neq) * m.ncblk;
  rec_rewind(iun2);
  for (int k = 1; k <= nop; ++k) {
    rec_rewind(iun1);
    for (int l = 1; l <= m.nblk; ++l) {
      // A single block stays in the store for every mode.
      if (m.nblk > 1 || k == 1) blckin(cm, iun1, 1, words, 1, 602);
      const int ncols = l == m.nblk ? m.nclast : m.ncblk;
      // A fill column of neq rows stacks the columns of the nop modes. With neq 120, npeq 60, k 2
      // and c 3 the record starts at element 2*120 + 60 + 1 = 301.
      for (int c = 1; c <= ncols; ++c)
        rec_write(iun2, &cm[i64(c - 1) * neq + i64(k - 1) * npeq + 1], i64(npeq) * 16);
    }
  }
  rec_rewind(iun1);
  rec_rewind(iun2);
}

}  // namespace

void factrs_file(int npeq, int neq, cplx* cm, int* ipiv, int* ix, int iun1, int iun2, int iun3,
                 int iun4) {
  const Matpar& m = matpar;
  const int nop = neq / npeq;
  int mode = 0;
  if (m.icasm == 3) {
    facio(cm, neq, nop, ix, iun1, iun2, iun3, iun4);
    // Tested before lunscr, since a zero or non-finite pivot leaves multipliers that cannot be
    // used.
    if (const int step = facio_breakdown(mode)) stop_singular(Factored::on_file, step, mode, nop);
    lunscr(cm, neq, nop, ipiv, ix, iun2, iun3, iun4);
    return;
  }
  rewrite_by_mode(cm, npeq, neq, nop, iun1, iun2);
  if (m.icasm == 4) {
    rec_rewind(iun3);
    for (int k = 1; k <= nop; ++k) {
      for (int c = 1; c <= npeq; ++c)
        rec_read_or_fail(iun2, &cm[i64(c - 1) * npeq + 1], i64(npeq) * 16);
      int info = 0;
      // Pivot numbers count from 1 within the mode, so each mode fills its own npeq entries of
      // ipiv.
      zgetrf_(&npeq, &npeq, &cm[1], &npeq, &ipiv[i64(k - 1) * npeq + 1], &info);
      check_factors(Factored::on_file, &cm[1], npeq, npeq, info, k, nop);
      rec_write(iun3, &cm[1], i64(npeq) * npeq * 16);
    }
    rec_rewind(iun2);
    rec_rewind(iun3);
    return;
  }
  // Case 5: each mode matrix in blocks of ncsub columns onto file 11.
  const i64 words = 2 * i64(npeq) * m.ncsub;
  // iun1 was left rewound, so the mode blocks replace the fill blocks, whose contents are now on
  // iun2.
  for (int k = 1; k <= nop; ++k) {
    for (int l = 1; l <= m.nbsub; ++l) {
      const int ncols = l == m.nbsub ? m.nlsub : m.ncsub;
      for (int c = 1; c <= ncols; ++c)
        rec_read_or_fail(iun2, &cm[i64(c - 1) * npeq + 1], i64(npeq) * 16);
      // The last block is written at full length too; its columns past nlsub are leftovers that
      // ltsolv does not use.
      blckot(cm, iun1, 1, words, 1, 193);
    }
  }
  rec_rewind(iun1);
  facio(cm, npeq, nop, ix, iun1, iun2, iun3, iun4);
  if (const int step = facio_breakdown(mode)) stop_singular(Factored::on_file, step, mode, nop);
  lunscr(cm, npeq, nop, ipiv, ix, iun2, iun3, iun4);
}

void solves_file(cplx* cm, int* ipiv, cplx* b, int neq, int nrh, int npeq, int nop, int ifl1,
                 int ifl2) {
  rec_rewind(ifl1);
  rec_rewind(ifl2);
  const int one = 1;
  for (int k = 1; k <= nop; ++k) {
    const i64 ia = i64(k - 1) * npeq + 1;
    if (matpar.icasm == 4) {
      rec_read_or_fail(ifl1, &cm[1], i64(npeq) * npeq * 16);
      // One column per call: the parts of successive right-hand sides for this mode lie neq apart,
      // not npeq.
      for (int ic = 1; ic <= nrh; ++ic) {
        int info = 0;
        zgetrs_("T", &npeq, &one, &cm[1], &npeq, &ipiv[ia], &b[ia + i64(ic - 1) * neq], &npeq,
                &info, 1);
      }
    } else {
      // ltsolv indexes from 1, hence the pointers one element early. It reads nbsub records from
      // each file, which leaves both at the next mode.
      ltsolv(cm, npeq, &ipiv[ia - 1], &b[ia - 1], neq, nrh, ifl1, ifl2);
    }
  }
}

}  // namespace orv
