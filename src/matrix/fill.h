// Interaction-matrix fill. The matrix is stored transposed: element (e, o)
// is the effect of unknown e (row, equation number in cell order) at
// observation point o (column, the observation points of the first
// symmetric cell: its segments, then two equations per patch).
//
// Element kinds:
//   wire observation   E along the observation segment at its centre;
//   patch observation  first equation  -(t2 . H) * segdz(patch),
//                      second equation -(t1 . H) * segdz(patch).
//
// Layouts `ilay` of the kernels (unknown e, observation column o counted
// from 1 within the call's range; leading dimensions in 64-bit offsets):
//   0   element at (o, e) of cm
//   1   element at (e, o) of cm                       (the ordinary fill)
//   2   (e, o) of cm when e <= nrc, else (e - nrc, o) of cw   (cmww, cmws)
//  -1   cmsw only: the single junction term of a wire ending on a stored patch
#pragma once
#include <cstdint>

#include "common/limits.h"

namespace orv {

// Fills the whole matrix for the current frequency, block by block as
// matpar plans it (nrow = neq rows), with the segment loads and, in storage
// cases 2, 4 and 5, the symmetry transform of each block. In-core cases
// leave the matrix in cm; out-of-core cases write every block to scratch
// file 11. Copies rkh and iexk into dataj.
void cmset(int nrow, cplx* cm, double rkh, int iexk);

// Wire source jseg on wire observation segments iob1..iob2. segj must hold
// trio(jseg) with jsg already turned into equation numbers.
void cmww(int jseg, int iob1, int iob2, cplx* cm, int nrc, cplx* cw, int nrw, int ilay);

// Wire source jseg on patch equations iob1..iob2 (two per patch, one H field
// evaluation per patch). segj as for cmww.
void cmws(int jseg, int iob1, int iob2, cplx* cm, int nrc, cplx* cw, int nrw, int ilay);

// Patch sources jp1..jp2 on wire observation segments iob1..iob2; row 1 of
// cm is the tangent-1 unknown of jp1. The junction term of a segment ending
// on a patch goes to cw (the whole matrix) at the row of the segment's own
// equation (segment number - ioff; a stored segment: neqs + iscpos). nrc is
// the leading dimension of both. ilay 0 or 1; -1: jp1 is a wire segment and
// only its junction term on a stored patch is added (list left in segj).
void cmsw(int jp1, int jp2, int iob1, int iob2, cplx* cm, cplx* cw, int ioff, int nrc,
          int ilay);

// Patch sources jp1..jp2 on patch equations iob1..iob2, stored (not added),
// with the self term -0.5 / +0.5. ilay 0 or 1.
void cmss(int jp1, int jp2, int iob1, int iob2, cplx* cm, int nrc, int ilay);

// Field at (xi, yi, zi) along the unit direction (cabi, sabi, salpi) of the
// patch a wire ends on, integrated over the patch split into four: dataj
// holds sub-patch 1. emel[1..4] (emel[5..8]) are the fields of the tangent-1
// (tangent-2) currents of the four sub-patches spread with their bilinear
// weights over the whole patch; emel[9] that of the current carrying a unit
// current from the wire's end into the patch.
void pcint(double xi, double yi, double zi, double cabi, double sabi, double salpi,
           cplx* emel);

// Equation number of segment m in cell order: m + ((m - 1) div nsegc)·2·npatc.
inline int segment_equation(int m, int nsegc, int npatc) {
  return m + ((m - 1) / nsegc) * 2 * npatc;
}

}  // namespace orv
