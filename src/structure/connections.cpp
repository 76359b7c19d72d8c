// The connection finder: end joins, ground contacts, wire-to-patch joins,
// junction rings and the structure summary.
#include <cmath>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "structure/connections.h"
#include "structure/end_search.h"
#include "structure/patches.h"

namespace orv {

namespace {

constexpr int npmax = 10;       // stored patches that new wires may touch
constexpr int nsmax = 50;       // stored segments that new wires may join

[[noreturn]] void connection_error(int k) {
  report("(47H CONNECT - SEGMENT CONNECTION ERROR FOR SEGMENT,I5)", {k});
  stop_run();
}
[[noreturn]] void stored_limit(int n) {
  report("(' ERROR - NO. NEW SEGMENTS CONNECTED TO N.G.F. SEGMENTS ','OR PATCHES EXCEEDS LIMIT OF',I5)",
         {n});
  stop_run();
}
// The symmetry record left by the geometry operations cannot describe the
// structure (more cells than the flag allows, or a cell larger than the whole).
[[noreturn]] void inconsistent_symmetry() {
  report("(' CONECT - INCONSISTENT SYMMETRY DATA: SEGMENTS',I6,', IN CELL',I6,', PATCHES',I6,', IN CELL',I6)",
         {data.nseg, data.nsegc, data.npat, data.npatc});
  stop_run();
}

// Tolerance of segment s for the patch test: smin times |dx| + |dy| + |dz|.
double patch_tol(int s) {
  return smin * (std::fabs(data.seglen[s] - data.segx[s]) + std::fabs(data.segdx[s] - data.segy[s]) +
                 std::fabs(data.segdy[s] - data.segz[s]));
}

bool near_end(int s, int e, double cx, double cy, double cz, double t) {
  if (e == 1)
    return std::fabs(cx - data.segx[s]) + std::fabs(cy - data.segy[s]) + std::fabs(cz - data.segz[s]) <= t;
  return std::fabs(cx - data.seglen[s]) + std::fabs(cy - data.segdx[s]) + std::fabs(cz - data.segdy[s]) <= t;
}

// First segment s of [s0, s1] (end 1 before end 2) with an end within its
// tolerance of c; sets s and e, false when none.
bool first_end_at(int s0, int s1, double cx, double cy, double cz, const std::vector<double>& tol,
                  int& s, int& e) {
  for (int k = s0; k <= s1; ++k) {
    for (int ek = 1; ek <= 2; ++ek) {
      if (near_end(k, ek, cx, cy, cz, tol[k])) {
        s = k;
        e = ek;
        return true;
      }
    }
  }
  return false;
}

void append_stored_segment(int k) {
  if (data.iscpos[k] != 0) return;
  if (segj.nscn >= nsmax) stored_limit(nsmax);
  segj.nscn += 1;
  segj.iscn[segj.nscn] = k;
  data.iscpos[k] = segj.nscn;
}

}  // namespace

void find_patch_joins(bool use_grid) {
  const int n = data.nseg;
  std::vector<double> tol(n + 1);
  for (int s = 1; s <= n; ++s) tol[s] = patch_tol(s);
  // Ends whose tolerance exceeds the grid cell are tested for every patch;
  // all others are found in the cells around the centre.
  PointGrid grid;
  std::vector<int> big;
  double h = 0.0;
  if (use_grid && n > 0) {
    std::vector<double> xs, ys, zs;
    xs.reserve(2 * n);
    ys.reserve(2 * n);
    zs.reserve(2 * n);
    for (int s = 1; s <= n; ++s) {
      xs.push_back(data.segx[s]); ys.push_back(data.segy[s]); zs.push_back(data.segz[s]);
      xs.push_back(data.seglen[s]); ys.push_back(data.segdx[s]); zs.push_back(data.segdy[s]);
    }
    h = typical_cell(std::vector<double>(tol.begin() + 1, tol.end()));
    grid.build(xs, ys, zs, h);
    for (int s = 1; s <= n; ++s)
      if (!(tol[s] <= h)) big.push_back(s);
  }
  std::vector<int> cand;
  for (int p = data.npatn; p <= data.npat; ++p) {
    const int m = patch_index(p);
    const double cx = data.segx[m], cy = data.segy[m], cz = data.segz[m];
    int s = 0, e = 0;
    bool found;
    if (use_grid && grid.box(cx, cy, cz, h, cand)) {
      // The match of least (segment, end) among the candidates.
      long best = -1;
      auto consider = [&](int k, int ek) {
        if (!near_end(k, ek, cx, cy, cz, tol[k])) return;
        const long r = 2L * k + (ek - 1);
        if (best < 0 || r < best) best = r;
      };
      for (int id : cand) consider(id / 2 + 1, id % 2 + 1);
      for (int k : big) {
        consider(k, 1);
        consider(k, 2);
      }
      found = best >= 0;
      if (found) {
        s = static_cast<int>(best / 2);
        e = static_cast<int>(best % 2) + 1;
      }
    } else {
      found = first_end_at(1, n, cx, cy, cz, tol, s, e);
    }
    if (found) {
      set_end(s, e, EndKind::patch, p);
      subph(p, 0);
    }
  }
  // Stored patches touched by new segments: the pieces are appended.
  if (data.npatg != 0 && data.nsegn <= data.nseg) {
    for (int p = 1; p <= data.npatg; ++p) {
      const int m = patch_index(p);
      const double cx = data.segx[m], cy = data.segy[m], cz = data.segz[m];
      int s = 0, e = 0;
      if (!first_end_at(data.nsegn, data.nseg, cx, cy, cz, tol, s, e)) continue;
      if (segj.npcn >= npmax) stored_limit(npmax);
      set_end(s, e, EndKind::patch, data.npat + 1);
      segj.npcn += 1;
      segj.ipcn[segj.npcn] = p;
      subph(p, 1);
    }
  }
}

void conect(int gflag) {
  segj.nscn = 0;
  segj.npcn = 0;
  if (gflag != 0) {
    report("(/,3X,23HGROUND PLANE SPECIFIED.)");
    if (gflag > 0)
      report("(/,3X,46HWHERE WIRE ENDS TOUCH GROUND, CURRENT WILL BE ,38HINTERPOLATED TO IMAGE IN GROUND PLANE.,/)");
    // With the x-y plane taken by the ground the cell holds both of its halves.
    if (data.isymfl == 2) {
      data.nsegc *= 2;
      data.npatc *= 2;
    }
    if (data.isymfl < -2 || data.isymfl > 2) {
      data.nsegc = data.nseg;
      data.npatc = data.npat;
    }
    if (data.nseg < data.nsegc) inconsistent_symmetry();
    if (data.nsegc == data.nseg && data.npatc == data.npat) data.isymfl = 0;
  }

  find_end_joins(gflag, true);
  if (data.npat != 0) find_patch_joins(true);

  report("(/,3X,20HTOTAL SEGMENTS USED=,I5,5X,12HNO. SEG. IN ,17HA SYMMETRIC CELL=,I5,5X,14HSYMMETRY FLAG=,I3)",
         {data.nseg, data.nsegc, data.isymfl});
  if (data.npat > 0)
    report("(3X,19HTOTAL PATCHES USED=,I5,6X,32HNO. PATCHES IN A SYMMETRIC CELL=,I5)",
           {data.npat, data.npatc});

  if (data.nseg + data.npat == 0) {
    report("(' GEOMETRY DATA ERROR-- THE STRUCTURE HAS NO SEGMENTS AND NO PATCHES')");
    stop_run();
  }
  if (data.nsegc + data.npatc <= 0) inconsistent_symmetry();
  const int ncell = (data.npat + data.nseg) / (data.npatc + data.nsegc);
  if (ncell != 1) {
    if (data.isymfl == 0) inconsistent_symmetry();
    if (data.isymfl < 0)
      report("(14H STRUCTURE HAS,I4,25H FOLD ROTATIONAL SYMMETRY,/)", {ncell});
    else
      report("(14H STRUCTURE HAS,I2,19H PLANES OF SYMMETRY,/)", {ncell == 8 ? 3 : ncell / 2});
  }

  if (data.nseg != 0) {
    report("(//,9X,27H- MULTIPLE WIRE JUNCTIONS -,/,1X,8HJUNCTION,4X,36HSEGMENTS  (- FOR END 1, + FOR END 2))");
    int njunc = 0;
    std::vector<FItem> line;
    for (int j = 1; j <= data.nseg; ++j) {
      for (int end = 1; end <= 2; ++end) {
        if (end_kind(j, end) != EndKind::segment) continue;
        int m = 1;
        segj.jsg[1] = end == 1 ? -j : j;
        double sx, sy, sz;
        if (end == 1) {
          sx = data.segx[j]; sy = data.segy[j]; sz = data.segz[j];
        } else {
          sx = data.seglen[j]; sy = data.segdx[j]; sz = data.segdy[j];
        }
        int e = end == 1 ? -1 : 1;
        int holder = j;  // segment whose end carries the code being followed
        int code = end_segment(j, end);
        bool has_new = j > data.nsegg;
        bool closed = false;
        while (true) {
          const int k = code < 0 ? -code : code;
          if (k < 1 || k > data.nseg) connection_error(holder);
          if (code > 0) e = -e;
          if (k == j) {
            closed = true;
            break;
          }
          // A ground or patch contact at the end a segment code names would
          // put that contact inside a ring of wire joins.
          const EndKind named = end_kind(k, e < 0 ? 1 : 2);
          if (named == EndKind::ground || named == EndKind::patch) connection_error(k);
          if (k < j) break;
          if (m >= maxJ) connection_error(k);
          m += 1;
          segj.jsg[m] = e * k;
          if (k > data.nsegg) has_new = true;
          const int ek = e < 0 ? 1 : 2;
          if (ek == 1) {
            sx += data.segx[k]; sy += data.segy[k]; sz += data.segz[k];
          } else {
            sx += data.seglen[k]; sy += data.segdx[k]; sz += data.segdy[k];
          }
          // Only a segment join continues the ring; a free end breaks it.
          if (named == EndKind::free) connection_error(0);
          holder = k;
          code = end_segment(k, ek);
        }
        if (!closed) continue;
        segj.jsno = m;
        const double xa = sx / m, ya = sy / m, za = sz / m;
        for (int q = 1; q <= m; ++q) {
          const int sgn = segj.jsg[q];
          const int k = sgn < 0 ? -sgn : sgn;
          if (sgn < 0) {
            data.segx[k] = xa; data.segy[k] = ya; data.segz[k] = za;
          } else {
            data.seglen[k] = xa; data.segdx[k] = ya; data.segdy[k] = za;
          }
        }
        if (data.nsegg != 0 && has_new) {
          for (int q = 1; q <= m; ++q) {
            const int k = segj.jsg[q] < 0 ? -segj.jsg[q] : segj.jsg[q];
            if (k <= data.nsegg) append_stored_segment(k);
          }
        }
        if (m > 2) {
          njunc += 1;
          line.clear();
          line.emplace_back(njunc);
          for (int q = 1; q <= m; ++q) line.emplace_back(segj.jsg[q]);
          report("(1X,I5,5X,20I5,/,(11X,20I5))", line);
        }
      }
    }
    if (njunc == 0) report("(2X,4HNONE)");
  }

  // Stored segments that carry a join to a new patch.
  if (data.nsegg != 0 && data.npatg != data.npat) {
    for (int j = 1; j <= data.nsegg; ++j) {
      if (end_patch(j, 1) >= data.npatn || end_patch(j, 2) >= data.npatn) append_stored_segment(j);
    }
  }
}

}  // namespace orv
