// Current basis functions. The basis function of segment i lives on i and
// on every segment joined to either end of i; on each piece the current is
// A + B sin(2 pi s) + C cos(2 pi s), s from that piece's centre along its own
// direction (wavelengths). The pieces are found by walking the ring of end
// connection codes at each end (data.iend1, data.iend2).
#pragma once

namespace orv {

// The whole basis function of segment ibas into segj (jsno, jsg, bfa, bfb,
// bfc): end-1 pieces in ring order, end-2 pieces, then ibas itself
// (A = -1). capflag = 1 applies the end-cap factor at free ends, 0 omits it.
void tbf(int ibas, int capflag);

// Coefficients of the basis function of ibas on segment iseg (ibas itself or
// a segment joined to one of its ends), as tbf(ibas, 1) would list them; a
// ground or patch contact of ibas is summed into iseg = ibas. segj untouched.
void sbf(int ibas, int iseg, double& coefa, double& coefb, double& coefc);

// Every basis function with a piece on segment jseg, into segj: one entry
// per joined segment m with sbf(m, jseg) (end-1 ring, then end-2 ring), then
// jseg itself with sbf(jseg, jseg).
void trio(int jseg);

}  // namespace orv
