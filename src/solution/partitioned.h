// The solution of one excitation (solgf) and, for a model that continues a
// stored numerical Green's function, its partitioned solution; the stored
// part and a plain model are solved by solve.h, which calls nothing here.
// With the sections of matrix/ngf_fill.h the whole (transposed)
// system is, in the fill's orientation (rows observation points, columns
// unknowns),
//     [ A  B ] [x1]   [E1]
//     [ C' D'] [x2] = [E2]      (C' = C^T, D' = D^T as stored)
// and is solved by block elimination: X = inv(A) B with the stored factors,
// the reduced matrix D - C X (stored transposed as D), factored once; each
// solve then costs one stored solve, two products and one solve of order
// neq2.
//
// Files by icasx (scratch units): 14 B row blocks, then inv(A) B column
// blocks; 16 B column blocks (cases 3, 4); 15 C blocks; 12 D blocks; 11 the
// reduced blocks, then its factors (cases 2, 3 one record; case 4 forward
// blocks on 11 and reversed on 16).
#pragma once

#include "common/limits.h"

namespace orv {

// Cases 3 and 4: B from row blocks on file 14 to column blocks on file 16,
// through cc (one row block) and cb (one column block).
void reblk(cplx* cb, cplx* cc, int neq, int nrblk, int neq2);

// Forms inv(A) B, the reduced matrix and its factors (pivots in
// ipiv[neq + 1 ..]; ix the work pivots of the out-of-core case). cm is the
// store: the stored factors in core, else the buffer of their solution.
// Nothing is done when neq2 = 0. A reduced matrix that cannot be factored
// stops the run with a report line.
void facgf(cplx* cm, cplx* cb, cplx* cc, cplx* cd, cplx* cx, int* ipiv, int* ix, int nsegc,
           int nsegg, int npatc, int npatg, int neq, int neq2);

// The solution entry of the network solution: solves one excitation b of
// the whole model in place, natural order on entry and on return. neq2 < 1:
// solves(..., 13, 14) (13, 13 for a stored model without new unknowns);
// neq2 >= 1: the partitioned solution with the sections cb, cc, cd (nseg
// segments, two entries per patch, then the nscn + 2 npcn extra entries;
// each joined stored segment takes the value of its extra unknown).
void solgf(cplx* cm, cplx* cb, cplx* cc, cplx* cd, cplx* b, int* ipiv, int nsegc, int nsegg,
           int nseg, int npatc, int npatg, int npat, int neq, int neq2);

}  // namespace orv
