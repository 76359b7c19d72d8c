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

// Grid value (R index ir, angle index it, component ic), all 1-based.
inline cplx grid_value(int g, int ir, int it, int ic) {
  switch (g) {
    case 1: return ggrid.grd1[ic - 1][it - 1][ir - 1];
    case 2: return ggrid.grd2[ic - 1][it - 1][ir - 1];
    default: return ggrid.grd3[ic - 1][it - 1][ir - 1];
  }
}

// The cached block and the grid it belongs to. ixeg/iyeg: the smallest
// cell index that may reuse a block clamped at the grid's upper edge
// (-10000 when the block was not clamped).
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
  cplx a[4][4], b[4][4], c[4][4], d[4][4];  // [component][angle row]: cubic in R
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

// Cell indices of (x, y) in the cached grid (truncation toward zero).
inline void cell_indices(double x, double y) {
  cache.ix = int((x - cache.xs) / cache.dx) + 1;
  cache.iy = int((y - cache.ys) / cache.dy) + 1;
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
  for (int ic = 1; ic <= 4; ++ic) {
    for (int row = 0; row < 4; ++row) {
      const int it = cache.iys - 1 + row;
      const cplx p1 = grid_value(g, cache.ixs - 1, it, ic);
      const cplx p2 = grid_value(g, cache.ixs, it, ic);
      const cplx p3 = grid_value(g, cache.ixs + 1, it, ic);
      const cplx p4 = grid_value(g, cache.ixs + 2, it, ic);
      cache.a[ic - 1][row] = (3.0 * (p2 - p3) + (p4 - p1)) * c6;
      cache.b[ic - 1][row] = (p3 + (p1 - 2.0 * p2)) * 0.5;
      cache.c[ic - 1][row] = p3 - (p4 + 3.0 * p2 + 2.0 * p1) * c6;
      cache.d[ic - 1][row] = p2;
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
  cplx out[4];
  for (int ic = 0; ic < 4; ++ic) {
    cplx f[4];
    for (int row = 0; row < 4; ++row)
      f[row] = ((cache.a[ic][row] * xx + cache.b[ic][row]) * xx + cache.c[ic][row]) * xx +
               cache.d[ic][row];
    const cplx cc = 3.0 * (f[1] - f[2]) + (f[3] - f[0]);
    const cplx bb = 3.0 * (f[2] + (f[0] - 2.0 * f[1]));
    const cplx aa = (6.0 * f[2] - 2.0 * f[0] - 3.0 * f[1]) - f[3];
    out[ic] = f[1] + ((cc * yy + bb) * yy + aa) * yy * c6;
  }
  erv = out[0];
  ezv = out[1];
  erh = out[2];
  eph = out[3];
}

}  // namespace orv
