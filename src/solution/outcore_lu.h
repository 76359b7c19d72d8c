// Out-of-core LU factorisation and solution in column blocks on scratch
// files, with two blocks in the store at a time.
//
// The matrix M of order nrow (one per symmetry mode, the modes one after the
// other on the files) is held in column blocks of ncsub columns (nlsub in the
// last), nbsub blocks per mode (matpar). The factorisation is P M = L U with
// partial pivoting by the largest squared magnitude (ties to the later row);
// the solution is that of the transposed system M^T x = b.
//
// Buffer: during the elimination the store holds block ixblk1 in elements
// 1..nrow*ncsub and block ixblk2 right after it; buffer column r is column r of
// the first block for r <= ncsub and column r - ncsub of the second otherwise.
//
// Pivot records: ix (per mode, nrow entries) holds the raw choice of each
// elimination step (row j was interchanged with row ix(j) >= j); ipiv gets the
// resulting permutation: position i of P M holds row ipiv(i) of M.
#pragma once

#include "common/limits.h"

namespace orv {

// Factors nop matrices of order nrow whose blocks lie mode after mode on unit
// iu1; writes the finished blocks to iu2 (forward order), uses iu3 and iu4 as
// work files and fills ix. Leaves the four units rewound and prints the CPU
// time spent in lfactr.
void facio(cplx* cm, int nrow, int nop, int* ix, int iu1, int iu2, int iu3, int iu4);

// The first step of the last facio call whose pivot was zero or not finite
// (its multipliers are undefined), and in mode its mode; 0 when none.
int facio_breakdown(int& mode);

// Eliminates the pair of blocks in the buffer: block ixblk1 (first half) and
// block ixblk2 > ixblk1 (second half). ixk is the mode's part of ix.
void lfactr(cplx* cm, int nrow, int ixblk1, int ixblk2, int* ixk);

// Applies the later row interchanges to the finished blocks read from iu2,
// writes them forward to iu3 and reversed (last block first) to iu4, mode
// after mode, and fills ipiv. Leaves iu2, iu3, iu4 rewound.
void lunscr(cplx* cm, int nrow, int nop, int* ipiv, const int* ix, int iu2, int iu3, int iu4);

// Solves M^T x = b of one mode for nrh right-hand sides (columns of b with
// leading dimension neq) from the forward blocks on ifl1 and the reversed
// blocks on ifl2, both positioned at this mode's first block; ipv is the
// mode's part of ipiv. Reads exactly nbsub records from each.
void ltsolv(cplx* cm, int nrow, const int* ipv, cplx* b, int neq, int nrh, int ifl1, int ifl2);

}  // namespace orv
