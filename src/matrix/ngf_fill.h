// Fill of the new sections of a model that continues a stored numerical
// Green's function: the stored part keeps its factored matrix A; the new
// segments and patches bring
//   B  (o, e): stored observation point o, new unknown e     (layout 0)
//   C  (e, o): stored unknown e, new observation point o     (layout 1)
//   D  (e, o): new unknown e, new observation point o        (layout 1)
// New unknowns are numbered 1..neq2: new segment s as s - nsegg, new patch p
// at (nseg - nsegg) + 2(p - npatg) - 1 and + 1, then one extra unknown per
// stored segment joined to new wires (neqs + i, neqs the new segment and
// patch equations) and two per stored patch they touch (neqp + 2i - 1 and +
// 2i, neqp = neqs + nscn). The extra unknown of a joined stored segment
// carries its new basis function, and a coupling entry of its own
// observation column forces the stored unknown to zero; the two of a joined
// stored patch free its equations while its own unknowns are forced to zero
// (its pieces are new patches).
//
// Storage follows matpar.icasx: case 1 all in core; case 2 in core and also
// written to scratch files (B row block on 14, C on 15, D on 12); cases 3
// and 4 B by row blocks on file 14, C and D by column blocks of new
// observation points on files 15 and 12 (full block width per record).
#pragma once

#include "common/limits.h"

namespace orv {

// Fills B (leading dimension nrb = nrblk), C (neq) and D (neq2) for the
// current frequency; copies rkh and iexk into dataj.
void cmngf(cplx* cb, cplx* cc, cplx* cd, int nrb, int neq, int neq2, double rkh, int iexk);

}  // namespace orv
