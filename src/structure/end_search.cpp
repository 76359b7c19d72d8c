// Which segment end each segment end touches: the ground test and the
// cyclic search of the connection finder, plainly and through a grid.
//
// The plain search takes, for end e of segment i with tolerance
// t = 0.001 * |end 2 - end 1|, the candidates k = i+1, ..., nseg, 1, ..., i-1
// in that order, end 1 of k before end 2 of k, and stops at the first whose
// distance |dx| + |dy| + |dz| is at most t. Ends found on the ground plane
// get z = 0 as their segment is reached, so a later searcher sees the
// grounded position of an earlier segment and the entry position of a later
// one. The grid search lists the ends within the box p +- t and keeps the
// match of least cyclic rank, reading each candidate's position as the
// plain search would at that moment; it therefore picks the same end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "structure/connections.h"
#include "structure/end_search.h"

namespace orv {

namespace {


[[noreturn]] void below_ground(int i) {
  report("(30H GEOMETRY DATA ERROR-- SEGMENT,I5,21H EXTENDS BELOW GROUND)", {i});
  stop_run();
}
[[noreturn]] void in_ground(int i) {
  report("(29H GEOMETRY DATA ERROR--SEGMENT,I5,16H LIES IN GROUND ,6HPLANE.)", {i});
  stop_run();
}

double seg_tol(int i) {
  const double dx = data.seglen[i] - data.segx[i];
  const double dy = data.segdx[i] - data.segy[i];
  const double dz = data.segdy[i] - data.segz[i];
  return smin * std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Code of end `end` of segment i when no end is found: 0, except that a
// stored segment keeps the patch join it carries.
void set_unmatched(int i, int end) {
  if (i < data.nsegn && end_on_patch(i, end)) return;
  set_end(i, end, EndKind::free, 0);
}

// Code for a match of end `end` of the searcher with end ek of segment k.
int match_code(int end, int k, int ek) {
  const bool same_kind = end == ek;
  return same_kind ? -k : k;
}

// ---- Plain search ----------------------------------------------------------

int plain_search(int i, int end, double x, double y, double z, double t) {
  const int n = data.nseg;
  for (int step = 1; step < n; ++step) {
    int k = i + step;
    if (k > n) k -= n;
    if (std::fabs(x - data.segx[k]) + std::fabs(y - data.segy[k]) + std::fabs(z - data.segz[k]) <=
        t)
      return match_code(end, k, 1);
    if (std::fabs(x - data.seglen[k]) + std::fabs(y - data.segdx[k]) +
            std::fabs(z - data.segdy[k]) <=
        t)
      return match_code(end, k, 2);
  }
  return 0;
}

void plain_joins(int gflag) {
  for (int i = 1; i <= data.nseg; ++i) {
    data.iscpos[i] = 0;
    const double t = seg_tol(i);
    const double z1 = data.segz[i], z2 = data.segdy[i];
    bool g1 = false;
    if (gflag > 0) {
      if (z1 <= -t) below_ground(i);
      g1 = z1 <= t;
    }
    if (g1) {
      set_end(i, 1, EndKind::ground, 0);
      data.segz[i] = 0.0;
    } else {
      const int c = plain_search(i, 1, data.segx[i], data.segy[i], data.segz[i], t);
      if (c != 0) set_end(i, 1, EndKind::segment, c); else set_unmatched(i, 1);
    }
    bool g2 = false;
    if (gflag > 0) {
      if (z2 <= -t) below_ground(i);
      g2 = z2 <= t;
      if (g2 && g1) in_ground(i);
    }
    if (g2) {
      set_end(i, 2, EndKind::ground, 0);
      data.segdy[i] = 0.0;
    } else {
      const int c = plain_search(i, 2, data.seglen[i], data.segdx[i], data.segdy[i], t);
      if (c != 0) set_end(i, 2, EndKind::segment, c); else set_unmatched(i, 2);
    }
  }
}

}  // namespace

// ---- Grid ------------------------------------------------------------------

void PointGrid::build(const std::vector<double>& xs, const std::vector<double>& ys,
                      const std::vector<double>& zs, double cell) {
  cells_.clear();
  usable_ = false;
  const std::size_t n = xs.size();
  if (n == 0 || !(cell > 0.0) || !std::isfinite(cell)) return;
  double lo[3] = {xs[0], ys[0], zs[0]}, hi[3] = {xs[0], ys[0], zs[0]};
  for (std::size_t k = 0; k < n; ++k) {
    const double v[3] = {xs[k], ys[k], zs[k]};
    for (int a = 0; a < 3; ++a) {
      if (!std::isfinite(v[a])) return;
      lo[a] = std::min(lo[a], v[a]);
      hi[a] = std::max(hi[a], v[a]);
    }
  }
  // Cell indices must stay far inside the 64-bit range.
  for (int a = 0; a < 3; ++a) {
    if ((hi[a] - lo[a]) / cell > 1e15) return;
    origin_[a] = lo[a];
  }
  h_ = cell;
  cells_.reserve(n);
  for (std::size_t k = 0; k < n; ++k)
    cells_.push_back({index(xs[k], 0), index(ys[k], 1), index(zs[k], 2), static_cast<int>(k)});
  std::sort(cells_.begin(), cells_.end(), [](const Entry& a, const Entry& b) {
    if (a.ix != b.ix) return a.ix < b.ix;
    if (a.iy != b.iy) return a.iy < b.iy;
    if (a.iz != b.iz) return a.iz < b.iz;
    return a.id < b.id;
  });
  usable_ = true;
}

std::int64_t PointGrid::index(double v, int axis) const {
  return static_cast<std::int64_t>(std::floor((v - origin_[axis]) / h_));
}

std::int64_t PointGrid::clamp_index(double v, int axis) const {
  const double q = std::floor((v - origin_[axis]) / h_);
  if (q < -2e15) return static_cast<std::int64_t>(-2e15);
  if (q > 2e15) return static_cast<std::int64_t>(2e15);
  return static_cast<std::int64_t>(q);
}

bool PointGrid::box(double x, double y, double z, double half, std::vector<int>& out) const {
  out.clear();
  if (!usable_ || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) ||
      !std::isfinite(half))
    return false;
  // Pad the box so that rounding in p +- half never drops an end the exact
  // test accepts; extra candidates are removed by the test itself.
  const double p[3] = {x, y, z};
  std::int64_t a[3], b[3];
  for (int k = 0; k < 3; ++k) {
    const double pad = 1e-12 * (std::fabs(p[k]) + half + std::fabs(origin_[k])) + 1e-300;
    a[k] = clamp_index(p[k] - half - pad, k);
    b[k] = clamp_index(p[k] + half + pad, k);
  }
  const double columns = double(b[0] - a[0] + 1) * double(b[1] - a[1] + 1);
  if (columns > 64.0 + double(cells_.size()) / 8.0) return false;
  for (std::int64_t ix = a[0]; ix <= b[0]; ++ix) {
    for (std::int64_t iy = a[1]; iy <= b[1]; ++iy) {
      auto it = std::lower_bound(cells_.begin(), cells_.end(), Entry{ix, iy, a[2], -1},
                                 [](const Entry& e, const Entry& key) {
                                   if (e.ix != key.ix) return e.ix < key.ix;
                                   if (e.iy != key.iy) return e.iy < key.iy;
                                   if (e.iz != key.iz) return e.iz < key.iz;
                                   return e.id < key.id;
                                 });
      for (; it != cells_.end() && it->ix == ix && it->iy == iy && it->iz <= b[2]; ++it)
        out.push_back(it->id);
    }
  }
  return true;
}

double typical_cell(std::vector<double> tol) {
  if (tol.empty()) return 0.0;
  // A high quantile of the tolerances: nearly every query then spans at
  // most two cells per axis, and a few long segments do not coarsen the grid.
  const std::size_t q = std::min(tol.size() - 1, (tol.size() * 999) / 1000);
  std::nth_element(tol.begin(), tol.begin() + q, tol.end());
  return tol[q];
}

namespace {

void grid_joins(int gflag) {
  const int n = data.nseg;
  std::vector<double> tol(n + 1);
  std::vector<char> g1(n + 1, 0), g2(n + 1, 0);
  // Ground test first, in segment order: its stops do not depend on the search.
  for (int i = 1; i <= n; ++i) {
    data.iscpos[i] = 0;
    tol[i] = seg_tol(i);
    if (gflag > 0) {
      const double t = tol[i];
      const double z1 = data.segz[i], z2 = data.segdy[i];
      if (z1 <= -t) below_ground(i);
      g1[i] = z1 <= t;
      if (z2 <= -t) below_ground(i);
      g2[i] = z2 <= t;
      if (g1[i] && g2[i]) in_ground(i);
    }
  }
  // Entry 2(k-1)+(e-1) is end e of segment k at its entry position; a
  // grounded end gets a second entry at z = 0, id 2n + that index.
  std::vector<double> xs, ys, zs;
  xs.reserve(2 * n + 16);
  ys.reserve(2 * n + 16);
  zs.reserve(2 * n + 16);
  for (int k = 1; k <= n; ++k) {
    xs.push_back(data.segx[k]); ys.push_back(data.segy[k]); zs.push_back(data.segz[k]);
    xs.push_back(data.seglen[k]); ys.push_back(data.segdx[k]); zs.push_back(data.segdy[k]);
  }
  std::vector<int> zeroed;  // base index of each grounded end
  for (int k = 1; k <= n; ++k) {
    for (int e = 1; e <= 2; ++e) {
      if (!(e == 1 ? g1[k] : g2[k])) continue;
      const int b = 2 * (k - 1) + (e - 1);
      zeroed.push_back(b);
      xs.push_back(xs[b]); ys.push_back(ys[b]); zs.push_back(0.0);
    }
  }
  PointGrid grid;
  grid.build(xs, ys, zs, typical_cell(std::vector<double>(tol.begin() + 1, tol.end())));
  std::vector<int> cand;
  const int nbase = 2 * n;
  for (int i = 1; i <= n; ++i) {
    const double t = tol[i];
    for (int end = 1; end <= 2; ++end) {
      if (end == 1 ? g1[i] : g2[i]) {
        set_end(i, end, EndKind::ground, 0);
        continue;
      }
      const int self = 2 * (i - 1) + (end - 1);
      const double x = xs[self], y = ys[self], z = zs[self];
      int code = 0;
      if (!grid.box(x, y, z, t, cand)) {
        // The box is too wide for the grid: the plain search over the
        // positions as they stand at this moment.
        code = plain_search(i, end, x, y, z, t);
      } else {
        long best = -1;
        for (int id : cand) {
          int base = id;
          bool zero_copy = false;
          if (id >= nbase) {
            base = zeroed[id - nbase];
            zero_copy = true;
          }
          const int k = base / 2 + 1, ek = base % 2 + 1;
          if (k == i) continue;
          const bool grounded = ek == 1 ? g1[k] : g2[k];
          // A grounded end of an earlier segment already sits at z = 0.
          if (grounded && zero_copy != (k < i)) continue;
          if (std::fabs(x - xs[id]) + std::fabs(y - ys[id]) + std::fabs(z - zs[id]) > t) continue;
          const long rank = 2L * ((k - i - 1 + n) % n) + (ek - 1);
          if (best < 0 || rank < best) best = rank;
        }
        if (best >= 0) {
          const int k = static_cast<int>((best / 2 + i) % n) + 1;
          code = match_code(end, k, static_cast<int>(best % 2) + 1);
        }
      }
      if (code != 0) set_end(i, end, EndKind::segment, code); else set_unmatched(i, end);
    }
    // The plain search's view of segment i from here on: grounded at z = 0.
    if (g1[i]) data.segz[i] = 0.0;
    if (g2[i]) data.segdy[i] = 0.0;
  }
}

}  // namespace

void find_end_joins(int gflag, bool use_grid) {
  if (use_grid) grid_joins(gflag); else plain_joins(gflag);
}

}  // namespace orv
