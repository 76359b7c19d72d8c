// Electric field of one wire segment (the source element in dataj) at one
// observation point, for the three terms of the segment's current expansion.
//
// Source-element contract shared by every source field routine: the caller
// loads the source into dataj (sj length, bj radius, xcj..zcj centre,
// dxj..dzj direction from end 1 to end 2, wavelengths; rkh, iexk and, for the
// extended kernel, kend1/kend2) and passes the observation point. On return
// the nine slots fkx..fcz hold the x, y, z field of unit constant current,
// of sin(k z') and of cos(k z'), z' measured along the source from its
// centre, k = 2 pi.
#pragma once

namespace orv {

// Field at (xi, yi, zi) taken on the surface of an observation wire of
// radius ai (0: a bare point). ij = 0 exactly when the observation point is
// the source's own centre (self term). Direct pass, then over ground
// (gnd.ignd = 2) the image pass: perfect image, reflection-coefficient
// weighted image with optional radial screen, or the Sommerfeld correction.
void efld(double xi, double yi, double zi, double ai, int ij);

}  // namespace orv
