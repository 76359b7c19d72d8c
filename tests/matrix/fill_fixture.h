// Hand-built structures for the fill tests: split patches, mirrored and
// rotated copies that make symmetric cells, and a plain transcription of
// the block fill to compare against.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/blocks.h"
#include "matrix/basis.h"
#include "matrix/fill.h"
#include "matrix/storage_plan.h"
#include "solution/solve.h"
#include "support/structure_fixture.h"

namespace orv::test {

constexpr double kPi = 3.14159265358979323846;

// Appends the four sub-patches of a square patch of side 2s centred at c:
// 1 at (+,+), 2 at (-,+), 3 at (-,-), 4 at (+,-) in (t1, t2). Returns the
// number of sub-patch 1.
inline int add_split_patch(const double c[3], const double t1[3], const double t2[3],
                           double s) {
  const double sg[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  int first = 0;
  for (auto& g : sg) {
    const double q[3] = {c[0] + 0.5 * s * (g[0] * t1[0] + g[1] * t2[0]),
                         c[1] + 0.5 * s * (g[0] * t1[1] + g[1] * t2[1]),
                         c[2] + 0.5 * s * (g[0] * t1[2] + g[1] * t2[2])};
    const int p = add_patch(q, t1, t2, s * s);
    if (first == 0) first = p;
  }
  return first;
}

// An affine map of space: x -> R x (R orthogonal), det the sign of det R.
struct Map {
  double r[3][3];
  double det;
  void apply(const double in[3], double out[3]) const {
    for (int i = 0; i < 3; ++i) out[i] = r[i][0] * in[0] + r[i][1] * in[1] + r[i][2] * in[2];
  }
};

inline Map mirror(int axis) {
  Map m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, -1.0};
  m.r[axis][axis] = -1.0;
  return m;
}

inline Map rotation_z(double ang) {
  const double c = std::cos(ang), s = std::sin(ang);
  return Map{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}, 1.0};
}

// Appends the image of cell 1 (segments 1..ns1, patches 1..np1) under m as
// a new cell: segments keep their numbering pattern (connections within
// cell 1 shifted to the new cell; connections to segment codes outside
// cell 1 are not copied), patches get their tangents mapped and their
// orientation sign multiplied by det.
inline void append_image(const Map& m, int ns1, int np1) {
  const int s0 = data.nseg;
  const int p0 = data.npat;
  for (int i = 1; i <= ns1; ++i) {
    const int j = ++data.nseg;
    double p[3] = {data.segx[i], data.segy[i], data.segz[i]}, q[3];
    double d[3] = {data.segdx[i], data.segdy[i], angl.segdz[i]}, e[3];
    m.apply(p, q);
    m.apply(d, e);
    data.segx[j] = q[0];
    data.segy[j] = q[1];
    data.segz[j] = q[2];
    data.segdx[j] = e[0];
    data.segdy[j] = e[1];
    angl.segdz[j] = e[2];
    data.seglen[j] = data.seglen[i];
    data.segrad[j] = data.segrad[i];
    data.itag[j] = data.itag[i];
    // Codes within cell 1 move to the new cell (patch p to p0 + p).
    auto sh = [&](int c) {
      if (c > 10000) return c + p0;
      if (c == 0) return 0;
      const int a = c < 0 ? -c : c;
      if (a > ns1) return 0;
      return c < 0 ? -(a + s0) : a + s0;
    };
    data.iend1[j] = sh(data.iend1[i]);
    data.iend2[j] = sh(data.iend2[i]);
  }
  for (int p = 1; p <= np1; ++p) {
    const int k = data.ldim + 1 - p;
    double c[3] = {data.segx[k], data.segy[k], data.segz[k]}, cq[3];
    double t1[3] = {tan1x(k), tan1y(k), tan1z(k)}, u1[3];
    double t2[3] = {tan2x(k), tan2y(k), tan2z(k)}, u2[3];
    m.apply(c, cq);
    m.apply(t1, u1);
    m.apply(t2, u2);
    add_patch(cq, u1, u2, parea(k), angl.segdz[k] * m.det);
  }
}

// The store of a test (1-based), large enough for the structures here.
inline std::vector<cplx>& store() {
  static std::vector<cplx> s;
  return s;
}
inline cplx* cmat_of(std::int64_t n) {
  store().assign(n + 1, cplx(0.0));
  return store().data();
}

// A plain transcription of the block fill, one source at a time over every
// observation column of the block, kept to compare the tiled fill with.
inline void reference_cmset(int nrow, cplx* cm, double rkh, int iexk) {
  const int nsegc = data.nsegc, npatc = data.npatc, mp2 = 2 * npatc;
  const int npeq = nsegc + mp2;
  const int neq = data.nseg + 2 * data.npat;
  const int nop = neq / npeq;
  dataj.rkh = rkh;
  dataj.iexk = iexk;
  const Matpar& m = matpar;
  for (int b = 1; b <= m.nblk; ++b) {
    const int isv = (b - 1) * m.ncblk;
    const int it = b == m.nblk ? m.nclast : m.ncblk;
    for (std::int64_t e = 1; e <= std::int64_t(nrow) * it; ++e) cm[e] = 0.0;
    const int i1 = isv + 1, i2 = isv + it;
    const int in2 = std::min(i2, nsegc);
    const int im1 = std::max(i1 - nsegc, 1), im2 = i2 - nsegc;
    const int ist = i1 <= nsegc ? nsegc - i1 + 2 : 1;
    if (data.nseg != 0) {
      for (int j = 1; j <= data.nseg; ++j) {
        trio(j);
        for (int k = 1; k <= segj.jsno; ++k) {
          const int s = segj.jsg[k];
          segj.jsg[k] = s + ((s - 1) / nsegc) * mp2;
        }
        if (i1 <= in2) cmww(j, i1, in2, cm, nrow, cm, nrow, 1);
        if (im1 <= im2) cmws(j, im1, im2, &cm[std::int64_t(ist - 1) * nrow], nrow, cm, nrow, 1);
        if (zload.nldcrd != 0 && j <= nsegc && j - isv >= 1 && j - isv <= it) {
          for (int k = 1; k <= segj.jsno; ++k) {
            cm[segj.jsg[k] + std::int64_t(j - isv - 1) * nrow] -=
                (segj.bfa[k] + segj.bfc[k]) * zload.zseg[j];
          }
        }
      }
    }
    if (data.npat != 0) {
      for (int c = 1; c <= nop; ++c) {
        const int jm1 = (c - 1) * npatc + 1, jm2 = c * npatc;
        const int jst = (c - 1) * npeq + nsegc + 1;
        if (i1 <= in2) cmsw(jm1, jm2, i1, in2, &cm[jst - 1], cm, 0, nrow, 1);
        if (im1 <= im2)
          cmss(jm1, jm2, im1, im2, &cm[jst - 1 + std::int64_t(ist - 1) * nrow], nrow, 1);
      }
    }
    if (m.icasm == 2 || m.icasm == 4 || m.icasm == 5) {
      cplx v[17];
      for (int col = 1; col <= it; ++col) {
        cplx* cc = cm + std::int64_t(col - 1) * nrow;
        for (int j = 1; j <= npeq; ++j) {
          for (int k = 1; k <= nop; ++k) v[k] = cc[j + (k - 1) * npeq];
          cplx s = v[1];
          for (int k = 2; k <= nop; ++k) s += v[k];
          cc[j] = s;
          for (int k = 2; k <= nop; ++k) {
            cplx t = v[1];
            for (int kk = 2; kk <= nop; ++kk) t += ssym(k, kk) * v[kk];
            cc[j + (k - 1) * npeq] = t;
          }
        }
      }
    }
  }
}

// Plans, fills and factors the current structure in the test store; returns
// the store.
inline cplx* fill_and_factor(double rkh = 1.0, int iexk = 0) {
  const int neq = data.nseg + 2 * data.npat;
  const int npeq = data.nsegc + 2 * data.npatc;
  matpar.imat = 0;
  fblock(npeq, neq, std::int64_t(neq) * neq, 0, data.isymfl);
  cplx* cm = cmat_of(std::int64_t(neq) * npeq);
  cmset(neq, cm, rkh, iexk);
  factrs(npeq, neq, cm, save.ipiv, nullptr, 11, 12, 13, 14);
  return cm;
}

}  // namespace orv::test
