// LU factorisation of the filled interaction matrix and solution of the
// transposed system, for every storage case. Cases 1 and 2 (matrix in core)
// go through LAPACK's zgetrf/zgetrs, one factorisation per symmetry mode;
// cases 3-5 (on file) are handed to the out-of-core routines of
// outcore_solve.h. A model that continues a stored one is solved through
// these by the partitioned solution (partitioned.h).
//
// Orders of a right-hand side: natural (segments 1..nseg, then two entries
// per patch), cell order (cell by cell: its segments, then its patch
// entries; the order of the matrix rows) and mode order (after the
// symmetry transform, mode k at (k-1)·npeq + 1 .. k·npeq).
#pragma once

#include "common/limits.h"

namespace orv {

// Factors the nop = neq/npeq mode matrices in place (cases 1, 2: mode k is
// rows (k-1)·npeq+1 .. k·npeq of cm, leading dimension neq), pivots of mode
// k in ipiv[(k-1)·npeq + 1 ..]. ix is the out-of-core pivot work vector and
// iun1..iun4 the scratch files (11..14) of cases 3-5. A singular mode
// matrix is reported with the equation where the factorisation broke down
// and the run ends.
void factrs(int npeq, int neq, cplx* cm, int* ipiv, int* ix, int iun1, int iun2, int iun3,
            int iun4);

// Solves A^T x = b with the factors for nrh right-hand sides, b with leading
// dimension neq, natural order on entry and on return. ifl1, ifl2: the
// scratch files of the forward and reversed factor blocks (cases 3-5).
void solves(cplx* cm, int* ipiv, cplx* b, int neq, int nrh, int nsegc, int nseg, int npatc,
            int npat, int ifl1, int ifl2);

}  // namespace orv
