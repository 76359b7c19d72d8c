// Interpolation in the three Sommerfeld grids of ggrid, with a cache of the
// last 4 x 4 interpolation block.
#pragma once
#include "common/limits.h"

namespace orv {

// The four grid components at distance r (wavelengths, from the image of
// the source point) and elevation th (radians) of the observation point:
// erv, ezv the radial and vertical field of a vertical element, erh, eph
// the radial and azimuthal field of a horizontal one, as the grids store
// them. Bicubic Lagrange interpolation over a block of 4 x 4 grid points
// (local coordinates -1..2 on each axis); a point past the last row or
// column of a grid is extrapolated from its outermost block. Grid 1 serves
// r <= r1g(2), beyond it grid 3 above th1g(3) and grid 2 up to it.
//
// The coefficients of the block of the previous call are kept and reused
// while the point stays in one of its cells; at grid boundaries the result
// therefore depends on the order of the calls, and callers must keep their
// order to reproduce results.
void intrp(double r, double th, cplx& erv, cplx& ezv, cplx& erh, cplx& eph);

// Forgets the cached block, so that every later interpolation comes from
// the current grids. Called whenever the grid values are replaced or made
// current: by the grid generator (pildu) after making them, by the ground
// set-up of the computation sequence when it keeps grids already made, and,
// for the reader of a stored model (structure/, which does not include this
// folder), by the structure loop (control/structure_loop.cpp) on its behalf
// once the geometry section that read the file returns.
void reset_interpolation_cache();

}  // namespace orv
