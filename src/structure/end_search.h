// A uniform grid over a fixed set of points for box queries, used by the
// connection finder so that joining ends costs about linear time.
#pragma once
#include <cstdint>
#include <vector>

namespace orv {

class PointGrid {
 public:
  // Points k = 0..n-1 at (xs[k], ys[k], zs[k]), cubic cells of side `cell`.
  // Non-finite points or cell sizes leave the grid unusable.
  void build(const std::vector<double>& xs, const std::vector<double>& ys,
             const std::vector<double>& zs, double cell);
  // Ids of every point whose coordinates all lie within p +- half (and
  // possibly a few more). False when the grid is unusable or the box spans
  // too many cells: the caller then scans all points itself.
  bool box(double x, double y, double z, double half, std::vector<int>& out) const;

 private:
  struct Entry {
    std::int64_t ix, iy, iz;
    int id;
  };
  std::int64_t index(double v, int axis) const;
  std::int64_t clamp_index(double v, int axis) const;
  std::vector<Entry> cells_;  // sorted by (ix, iy, iz, id)
  double origin_[3] = {0.0, 0.0, 0.0};
  double h_ = 0.0;
  bool usable_ = false;
};

// A cell side for a set of search tolerances: their 99.9th percentile.
double typical_cell(std::vector<double> tol);

}  // namespace orv
