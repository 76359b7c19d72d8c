// Storage cases 3 to 5 of the factorisation and the solution: the matrix,
// or each symmetry mode's matrix, kept on scratch files.
//
//   case 3: one matrix in column blocks on file 11, factored out of core;
//   case 4: the mode matrices re-written from the fill blocks, each factored
//           in the store and kept as one record on file 13;
//   case 5: the mode matrices re-blocked onto file 11 and factored out of
//           core, mode after mode.
// Files: 11 fill blocks (case 5: mode blocks), 12 mode columns (cases 4, 5)
// then finished factor blocks, 13 factors forward (case 4: mode matrices),
// 14 factors reversed.
#pragma once

#include "common/limits.h"

namespace orv {

// Factors the filled matrix of storage case 3, 4 or 5 (arguments as factrs;
// iun1..iun4 are the scratch files 11..14).
void factrs_file(int npeq, int neq, cplx* cm, int* ipiv, int* ix, int iun1, int iun2, int iun3,
                 int iun4);

// Solves the nop mode systems of storage case 3, 4 or 5 in place for nrh
// right-hand sides already in mode order (b with leading dimension neq):
// rewinds ifl1 and ifl2 and reads them mode after mode.
void solves_file(cplx* cm, int* ipiv, cplx* b, int neq, int nrh, int npeq, int nop, int ifl1,
                 int ifl2);

}  // namespace orv
