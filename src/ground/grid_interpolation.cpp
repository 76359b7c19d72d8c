// Bicubic interpolation in the Sommerfeld grids with a block cache.
//
// Along each axis the cubic through the values p1..p4 at the local
// coordinates -1, 0, 1, 2 is a t^3 + b t^2 + c t + d with
//   a = (3 (p2 - p3) + (p4 - p1)) / 6,  b = (p3 + (p1 - 2 p2)) / 2,
//   c = p3 - (p4 + 3 p2 + 2 p1) / 6,    d = p2,
// the 1/6 being the constant c6 below (which is not exactly 1/6). The
// cubics along R of the four angle rows of a block are kept; a point is
// then the cubic along the angle through their four values.
#include "ground/grid_interpolation.h"

#include <cstdlib>

#include "common/blocks.h"

namespace orv {

namespace {

constexpr double c6 = 0.1666666667;

// The cached block and the grid it belongs to. ixeg/iyeg: the smallest
// cell index that may reuse a block clamped at the grid's upper edge
// (-10000 when the block was not clamped). The cubic coefficients are kept
// as real and imaginary parts, lane 8 row + 2 ic + part for angle row
// (0..3) and component ic (0..3), so that the evaluation runs as plain
// loops over reals (32 lanes along R, then 8 along the angle): the same
// operations as on the complex values, in the same order.
struct Cache {
  int igrs;          // grid of the cached block, -10 none
  double dx, dy;     // R step and angle step of that grid
  double xs, ys;     // first R and first angle of that grid
  int nxm2, nym2;    // R points - 2, angle points - 2
  int nxms, nyms;    // 3 * ((points - 1) / 3) + 1 along R and angle
  int ix, iy;        // cell indices of the last point
  int ixs, iys;      // centre indices of the block (local coordinate 0)
  int ixeg, iyeg;
  double xz, yz;     // R and angle at (ixs, iys)
  double a[32], b[32], c[32], d[32];  // the cubic in R of each row, per lane
};

Cache fresh_cache() {
  Cache k{};
  k.igrs = -10;
  k.dx = 1.0;
  k.dy = 1.0;
  k.xs = 0.0;
  k.ys = 0.0;
  k.ixs = -10;
  k.iys = -10;
  k.ixeg = -10000;
  k.iyeg = -10000;
  return k;
}

Cache cache = fresh_cache();

// Cell offsets are held to +-1e9 before they become ints: a point that far
// past a grid (R whole wavelengths beyond it, on a structure scaled to a
// huge size) is evaluated in the clamped edge block and never reuses a
// cached block, as its exact index would give; the exact index would not
// fit an int. A NaN offset takes the upper bound.
inline int cell_index(double offset) {
  constexpr double lim = 1.0e9;
  if (!(offset < lim)) offset = lim;
  if (offset < -lim) offset = -lim;
  return int(offset) + 1;
}

// Cell indices of (x, y) in the cached grid (truncation toward zero).
inline void cell_indices(double x, double y) {
  cache.ix = cell_index((x - cache.xs) / cache.dx);
  cache.iy = cell_index((y - cache.ys) / cache.dy);
}

// Block centre along one axis: 3 ((i - 1) / 3) + 2, at least 2, clamped to
// points - 2 (then edge = nms, else edge = -10000).
inline void block_centre(int i, int nm2, int nms, int& is, int& edge) {
  is = 3 * ((i - 1) / 3) + 2;
  if (is < 2) is = 2;
  if (is > nm2) {
    is = nm2;
    edge = nms;
  } else {
    edge = -10000;
  }
}

void fit_block() {
  const int g = cache.igrs;
  const int nr = ggrid.nrg[g];
  const cplx* grid = g == 1 ? &ggrid.grd1[0][0][0] : g == 2 ? &ggrid.grd2[0][0][0] : &ggrid.grd3[0][0][0];
  for (int ic = 0; ic < 4; ++ic) {
    for (int row = 0; row < 4; ++row) {
      // Values at R indices ixs - 1 .. ixs + 2 of angle index iys - 1 + row:
      // consecutive in the grid, real and imaginary parts side by side.
      const int it = cache.iys - 1 + row;
      const double* p =
          reinterpret_cast<const double*>(grid + (ic * ggrid.nthg[g] + (it - 1)) * nr + (cache.ixs - 2));
      for (int part = 0; part < 2; ++part) {
        const double p1 = p[part], p2 = p[2 + part], p3 = p[4 + part], p4 = p[6 + part];
        const int l = 8 * row + 2 * ic + part;
        cache.a[l] = (3.0 * (p2 - p3) + (p4 - p1)) * c6;
        cache.b[l] = (p3 + (p1 - 2.0 * p2)) * 0.5;
        cache.c[l] = p3 - (p4 + 3.0 * p2 + 2.0 * p1) * c6;
        cache.d[l] = p2;
      }
    }
  }
  cache.xz = cache.xs + cache.dx * (cache.ixs - 1);
  cache.yz = cache.ys + cache.dy * (cache.iys - 1);
}

}  // namespace

void reset_interpolation_cache() { cache = fresh_cache(); }

void intrp(double x, double y, cplx& erv, cplx& ezv, cplx& erh, cplx& eph) {
  bool inside = false;  // (x, y) at or past the origin of the cached grid
  bool reuse = false;   // (x, y) in a cell of the cached block
  if (x >= cache.xs && y >= cache.ys) {
    inside = true;
    cell_indices(x, y);
    reuse = cache.ix >= cache.ixeg && cache.iy >= cache.iyeg &&
            std::abs(cache.ix - cache.ixs) <= 1 && std::abs(cache.iy - cache.iys) <= 1;
  }
  if (!reuse) {
    int g;
    if (x <= ggrid.r1g[2])
      g = 1;
    else
      g = y > ggrid.th1g[3] ? 3 : 2;
    if (g != cache.igrs) {
      cache.igrs = g;
      cache.dx = ggrid.drg[g];
      cache.dy = ggrid.dthg[g];
      cache.xs = ggrid.r1g[g];
      cache.ys = ggrid.th1g[g];
      cache.nxm2 = ggrid.nrg[g] - 2;
      cache.nym2 = ggrid.nthg[g] - 2;
      cache.nxms = 3 * ((ggrid.nrg[g] - 1) / 3) + 1;
      cache.nyms = 3 * ((ggrid.nthg[g] - 1) / 3) + 1;
      cell_indices(x, y);
    } else if (!inside) {
      // Below the ground (negative elevation) in the same grid: the indices
      // of the previous point would be stale.
      cell_indices(x, y);
    }
    block_centre(cache.ix, cache.nxm2, cache.nxms, cache.ixs, cache.ixeg);
    block_centre(cache.iy, cache.nym2, cache.nyms, cache.iys, cache.iyeg);
    fit_block();
  }
  const double xx = (x - cache.xz) / cache.dx;
  const double yy = (y - cache.yz) / cache.dy;
  double f[32];  // each row's cubic in R at xx, per lane
  for (int l = 0; l < 32; ++l)
    f[l] = ((cache.a[l] * xx + cache.b[l]) * xx + cache.c[l]) * xx + cache.d[l];
  double res[8];  // the cubic along the angle through the four rows, per component and part
  for (int m = 0; m < 8; ++m) {
    const double f1 = f[m], f2 = f[8 + m], f3 = f[16 + m], f4 = f[24 + m];
    const double cc = 3.0 * (f2 - f3) + (f4 - f1);
    const double bb = 3.0 * (f3 + (f1 - 2.0 * f2));
    const double aa = (6.0 * f3 - 2.0 * f1 - 3.0 * f2) - f4;
    res[m] = f2 + ((cc * yy + bb) * yy + aa) * yy * c6;
  }
  const cplx out[4] = {{res[0], res[1]}, {res[2], res[3]}, {res[4], res[5]}, {res[6], res[7]}};
  erv = out[0];
  ezv = out[1];
  erh = out[2];
  eph = out[3];
}

}  // namespace orv
