// Patch generators: single patches, patch surfaces, and the division of a
// patch into four where a wire end meets its centre.
#include <cassert>
#include <cmath>

#include "common/blocks.h"
#include "common/report.h"
#include "structure/patches.h"
#include "structure/wires.h"

namespace orv {

int patch_index(int p) { return data.ldim + 1 - p; }

namespace {

struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
Vec operator/(Vec a, double s) { return {a.x / s, a.y / s, a.z / s}; }
Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(Vec a) { return std::sqrt(dot(a, a)); }

// All fields of one patch entry.
struct PatchRec {
  Vec c, t1, t2;
  double area, sign;
};

PatchRec read_patch(int p) {
  const int m = patch_index(p);
  return {{data.segx[m], data.segy[m], data.segz[m]},
          {tan1x(m), tan1y(m), tan1z(m)},
          {tan2x(m), tan2y(m), tan2z(m)},
          parea(m),
          angl.segdz[m]};
}

void write_patch(int p, const PatchRec& r) {
  assert(p >= 1 && p <= data.ldim);
  const int m = patch_index(p);
  data.segx[m] = r.c.x;
  data.segy[m] = r.c.y;
  data.segz[m] = r.c.z;
  tan1x(m) = r.t1.x;
  tan1y(m) = r.t1.y;
  tan1z(m) = r.t1.z;
  set_tan2x(m, r.t2.x);
  set_tan2y(m, r.t2.y);
  set_tan2z(m, r.t2.z);
  parea(m) = r.area;
  angl.segdz[m] = r.sign;
}

}  // namespace

void patch(int nsx, int nsy, double x1, double y1, double z1, double x2, double y2, double z2,
           double x3, double y3, double z3, double x4, double y4, double z4) {
  const long long count = nsx > 0 ? static_cast<long long>(nsx) * nsy : 1;
  require_room(count);
  const int first = data.npat + 1;
  const int t = nsx > 0 ? 2 : nsy;
  const Vec c1{x1, y1, z1}, c2{x2, y2, z2}, c3{x3, y3, z3}, c4{x4, y4, z4};
  PatchRec r{};
  r.sign = 1.0;
  Vec n, s1{}, s2{};
  if (t < 2) {
    // Arbitrary patch: centre, normal from elevation x2 and azimuth y2, area z2.
    r.c = c1;
    r.area = z2;
    n = {std::cos(x2) * std::cos(y2), std::cos(x2) * std::sin(y2), std::sin(x2)};
    const double h = std::sqrt(n.x * n.x + n.y * n.y);
    r.t1 = h < 1e-6 ? Vec{1.0, 0.0, 0.0} : Vec{-n.y / h, n.x / h, 0.0};
  } else {
    s1 = c2 - c1;
    s2 = c3 - c2;
    if (nsx != 0) {
      s1 = s1 / nsx;
      s2 = s2 / nsy;
    }
    n = cross(s1, s2);
    const double a = norm(n);
    // Coincident or collinear corners leave no normal: refuse them rather
    // than store tangents that are not numbers.
    if (!(a > 0.0) || !std::isfinite(a)) {
      report("(17H PATCH DATA ERROR)");
      stop_run();
    }
    n = n / a;
    r.t1 = s1 / norm(s1);
    if (t < 3) {
      r.c = c1 + 0.5 * (s1 + s2);
      r.area = a;
    } else if (t == 4) {
      // Quadrilateral split along the diagonal 1-3: area-weighted centroid
      // of the triangles 1-2-3 (twice area a) and 1-3-4 (twice area b).
      const Vec w = cross(c3 - c1, c4 - c1);
      const double b = norm(w);
      r.c = (b * (c1 + c3 + c4) + a * (c1 + c2 + c3)) / (3.0 * (a + b));
      r.area = 0.5 * (a + b);
      // Cosine between the two triangles' normals; limit 0.9998 in single precision.
      if (!(dot(w, n) / b > double(0.9998f))) {
        report("(62H ERROR -- CORNERS OF QUADRILATERAL PATCH DO NOT LIE IN A PLANE)");
        stop_run();
      }
    } else {
      r.c = (c1 + c2 + c3) / 3.0;
      r.area = 0.5 * a;
    }
  }
  r.t2 = cross(n, r.t1);
  if (nsx <= 0) {
    data.npat = first;
    write_patch(first, r);
  } else {
    // Cell (ix, iy) of the surface, numbered along side 1 first, centred at
    // corner 1 + (ix - 1/2) s1 + (iy - 1/2) s2.
    int p = first;
    Vec base = r.c - s1 - s2;
    for (int iy = 1; iy <= nsy; ++iy) {
      base = base + s2;
      for (int ix = 1; ix <= nsx; ++ix, ++p) {
        PatchRec q = r;
        q.c = base + static_cast<double>(ix) * s1;
        write_patch(p, q);
      }
    }
    data.npat = p - 1;
  }
  data.nsegc = data.nseg;
  data.npatc = data.npat;
  data.isymfl = 0;
}

void subph(int ipatch, int istored) {
  assert(ipatch >= 1 && ipatch <= data.npat);
  require_room(istored > 0 ? 4 : 3);
  if (istored < 1) {
    for (int p = data.npat; p > ipatch; --p) write_patch(p + 3, read_patch(p));
  }
  const PatchRec old = read_patch(ipatch);
  const double a = old.area * 0.25;
  const double h = std::sqrt(a) * 0.5;
  int first = ipatch;
  if (istored > 0) {
    data.npat += 1;
    data.npatc += 1;
    first = data.npat;
  }
  static const double xs[4] = {1.0, -1.0, -1.0, 1.0};
  static const double ys[4] = {1.0, 1.0, -1.0, -1.0};
  for (int k = 0; k < 4; ++k) {
    PatchRec q = old;
    q.c = old.c + (xs[k] * h) * old.t1 + (ys[k] * h) * old.t2;
    q.area = a;
    write_patch(first + k, q);
  }
  data.npat += 3;
  if (ipatch <= data.npatc) data.npatc += 3;
  if (istored > 0) data.segz[patch_index(ipatch)] = 10000.0;
}

}  // namespace orv
