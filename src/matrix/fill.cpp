// The interaction-matrix fill: the four source/observation kernels, the
// integration over a patch that a wire ends on, and the block driver cmset.
#include "matrix/fill.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>
#include <vector>

#include "common/blocks.h"
#include "common/constants.h"
#include "matrix/basis.h"
#include "structure/connections.h"
#include "matrix/patch_fields.h"
#include "matrix/segment_efield.h"
#include "matrix/segment_hfield.h"
#include "matrix/source_element.h"
#include "common/store_records.h"
#include "common/record_file.h"

namespace orv {

namespace {

using i64 = std::int64_t;


// A list of basis-function pieces on one source segment: n entries, 1-based
// arrays (segj itself, or a copy kept for the whole fill).
struct Pieces {
  int n;
  const int* jsg;
  const double* a;
  const double* b;
  const double* c;
};

Pieces segj_pieces() { return {segj.jsno, segj.jsg, segj.bfa, segj.bfb, segj.bfc}; }

// Adds v to the element of unknown e at observation column o.
template <int L>
inline void add_elem(cplx* cm, i64 nrc, cplx* cw, i64 nrw, int e, int o, cplx v) {
  if constexpr (L == 0) {
    cm[o + (e - 1) * nrc] += v;
  } else if constexpr (L == 1) {
    cm[e + (o - 1) * nrc] += v;
  } else {
    if (e <= nrc) cm[e + (o - 1) * nrc] += v;
    else cw[(e - nrc) + (o - 1) * nrw] += v;
  }
}

// Element of unknown e at column o in layout 0 or 1 (e, o counted from 1).
inline cplx& elem01(cplx* cm, i64 nrc, int ilay, int e, int o) {
  return ilay == 0 ? cm[o + (e - 1) * nrc] : cm[e + (o - 1) * nrc];
}

// Wire source in dataj (segment jseg) on wire observation segments
// iob1..iob2: E along each observation segment at its centre, spread over
// the pieces.
template <int L>
void ww_columns(int jseg, const Pieces& pc, int iob1, int iob2, cplx* cm, i64 nrc, cplx* cw,
                i64 nrw) {
  const Dataj& d = dataj;
  for (int i = iob1; i <= iob2; ++i) {
    const int o = i - iob1 + 1;
    efld(data.segx[i], data.segy[i], data.segz[i], data.segrad[i], i - jseg);
    const double cabi = data.segdx[i], sabi = data.segdy[i], salpi = angl.segdz[i];
    const cplx etk = cabi * d.fkx + sabi * d.fky + salpi * d.fkz;
    const cplx ets = cabi * d.fsx + sabi * d.fsy + salpi * d.fsz;
    const cplx etc = cabi * d.fcx + sabi * d.fcy + salpi * d.fcz;
    for (int k = 1; k <= pc.n; ++k) {
      add_elem<L>(cm, nrc, cw, nrw, pc.jsg[k], o, etk * pc.a[k] + ets * pc.b[k] + etc * pc.c[k]);
    }
  }
}

// Wire source in dataj on patch equations iob1..iob2: -(t . H) * segdz of
// the patch, t its tangent 2 for the first equation, tangent 1 for the
// second; one H evaluation serves both equations of a patch.
template <int L>
void ws_columns(const Pieces& pc, int iob1, int iob2, cplx* cm, i64 nrc, cplx* cw, i64 nrw) {
  const Dataj& d = dataj;
  for (int i = iob1; i <= iob2; ++i) {
    const int o = i - iob1 + 1;
    const int k0 = data.ldim + 1 - (i + 1) / 2;
    const bool first = (i % 2) == 1;
    if (first || i == iob1) hsfld(data.segx[k0], data.segy[k0], data.segz[k0], 0.0);
    double tx, ty, tz;
    if (first) {
      tx = tan2x(k0);
      ty = tan2y(k0);
      tz = tan2z(k0);
    } else {
      tx = tan1x(k0);
      ty = tan1y(k0);
      tz = tan1z(k0);
    }
    const double sg = angl.segdz[k0];
    const cplx etk = -(tx * d.fkx + ty * d.fky + tz * d.fkz) * sg;
    const cplx ets = -(tx * d.fsx + ty * d.fsy + tz * d.fsz) * sg;
    const cplx etc = -(tx * d.fcx + ty * d.fcy + tz * d.fcz) * sg;
    for (int k = 1; k <= pc.n; ++k) {
      add_elem<L>(cm, nrc, cw, nrw, pc.jsg[k], o, etk * pc.a[k] + ets * pc.b[k] + etc * pc.c[k]);
    }
  }
}

template <typename F>
void by_layout(int ilay, F&& f) {
  switch (ilay) {
    case 0: f(std::integral_constant<int, 0>{}); break;
    case 1: f(std::integral_constant<int, 1>{}); break;
    case 2: f(std::integral_constant<int, 2>{}); break;
    default: assert(false && "fill kernel: layout 0, 1 or 2"); break;
  }
}

// Patch that wire segment i ends on (end 2 wins when both ends are on
// patches): its number and the sign of the end (-1 end 1, +1 end 2), or 0.
int patch_contact(int i, double& fsign) {
  int ipch = 0;
  if (end_on_patch(i, 1)) {
    ipch = end_patch(i, 1);
    fsign = -1.0;
  }
  if (end_on_patch(i, 2)) {
    ipch = end_patch(i, 2);
    fsign = 1.0;
  }
  return ipch;
}

// Current at the patch end of the piece (a, b, c) of segment i's own basis
// function, fsign the sign of that end.
double end_current(int i, double fsign, double a, double b, double c) {
  const double px = std::sin(fsign * pi * data.seglen[i]);
  const double py = std::cos(fsign * pi * data.seglen[i]);
  return a + px * b + py * c;
}

}  // namespace

void cmww(int jseg, int iob1, int iob2, cplx* cm, int nrc, cplx* cw, int nrw, int ilay) {
  load_segment_source(jseg);
  if (dataj.iexk != 0) set_kernel_end_conditions(jseg);
  const Pieces pc = segj_pieces();
  by_layout(ilay, [&](auto L) { ww_columns<decltype(L)::value>(jseg, pc, iob1, iob2, cm, nrc, cw, nrw); });
}

void cmws(int jseg, int iob1, int iob2, cplx* cm, int nrc, cplx* cw, int nrw, int ilay) {
  load_segment_source(jseg);
  const Pieces pc = segj_pieces();
  by_layout(ilay, [&](auto L) { ws_columns<decltype(L)::value>(pc, iob1, iob2, cm, nrc, cw, nrw); });
}

void cmsw(int jp1, int jp2, int iob1, int iob2, cplx* cm, cplx* cw, int ioff, int nrc,
          int ilay) {
  const i64 ld = nrc;
  cplx emel[9 + 1];

  if (ilay == -1) {
    // Junction term of wire jp1 on a patch of the stored part, column of
    // the wire within iob1..iob2, row the unknown of the caller's last list
    // entry.
    const int i = jp1;
    if (i < iob1 || i > iob2) return;
    int ipch = 0;
    double fsign = -1.0;
    const int p1 = end_patch(i, 1), p2 = end_patch(i, 2);
    if (p1 != 0 && p1 <= data.npatg) {
      ipch = p1;
    } else if (p2 != 0 && p2 <= data.npatg) {
      ipch = p2;
      fsign = 1.0;
    }
    if (ipch == 0) return;
    load_patch_source(ipch);
    dataj.igim = 1;
    pcint(data.segx[i], data.segy[i], data.segz[i], data.segdx[i], data.segdy[i],
          angl.segdz[i], emel);
    const int n = segj.jsno;
    const double cur = end_current(i, fsign, segj.bfa[n], segj.bfb[n], segj.bfc[n]);
    cw[(i - iob1 + 1) + (segj.jsg[n] - 1) * ld] += fsign * emel[9] * cur;
    return;
  }

  assert(ilay == 0 || ilay == 1);
  const int neqs = 2 * (data.npat - data.npatg) + (data.nseg - data.nsegg);
  int icgo = 1;
  for (int i = iob1; i <= iob2; ++i) {
    const int o = i - iob1 + 1;
    const double xi = data.segx[i], yi = data.segy[i], zi = data.segz[i];
    const double cabi = data.segdx[i], sabi = data.segdy[i], salpi = angl.segdz[i];
    double fsign = 0.0;
    const int ipch = patch_contact(i, fsign);
    for (int j = jp1; j <= jp2; ++j) {
      const int jl = 2 * (j - jp1 + 1);
      load_patch_source(j);
      for (int ip = 1; ip <= gnd.ignd; ++ip) {
        dataj.igim = ip;
        if (ip == 1 && (j == ipch || icgo != 1)) {
          // One of the four sub-patches of the patch the wire ends on: the
          // integrated field replaces the point field, and the junction
          // current into the patch is added once for the segment.
          if (icgo == 1) {
            pcint(xi, yi, zi, cabi, sabi, salpi, emel);
            trio(i);
            const int n = segj.jsno;
            const double cur = end_current(i, fsign, segj.bfa[n], segj.bfb[n], segj.bfc[n]);
            const int row = i <= data.nsegg ? neqs + data.iscpos[i] : i - ioff;
            elem01(cw, ld, ilay, row, o) += fsign * emel[9] * cur;
          }
          elem01(cm, ld, ilay, jl - 1, o) = emel[icgo];
          elem01(cm, ld, ilay, jl, o) = emel[icgo + 4];
          if (++icgo > 4) icgo = 1;
        } else {
          unere(xi, yi, zi);
          const Dataj& d = dataj;
          elem01(cm, ld, ilay, jl - 1, o) += cabi * d.fkx + sabi * d.fky + salpi * d.fkz;
          elem01(cm, ld, ilay, jl, o) += cabi * d.fsx + sabi * d.fsy + salpi * d.fsz;
        }
      }
    }
  }
}

void cmss(int jp1, int jp2, int iob1, int iob2, cplx* cm, int nrc, int ilay) {
  assert(ilay == 0 || ilay == 1);
  const i64 ld = nrc;
  const Dataj& d = dataj;
  for (int i = (iob1 + 1) / 2; i <= (iob2 + 1) / 2; ++i) {
    const int k = data.ldim + 1 - i;
    const double sg = angl.segdz[k];
    const double t1x = tan1x(k) * sg, t1y = tan1y(k) * sg, t1z = tan1z(k) * sg;
    const double t2x = tan2x(k) * sg, t2y = tan2y(k) * sg, t2z = tan2z(k) * sg;
    const double xi = data.segx[k], yi = data.segy[k], zi = data.segz[k];
    // Columns of the patch's two equations within the range.
    const int o1 = 2 * i - 1 - iob1 + 1;
    const int o2 = o1 + 1;
    const bool has1 = 2 * i - 1 >= iob1 && 2 * i - 1 <= iob2;
    const bool has2 = 2 * i >= iob1 && 2 * i <= iob2;
    for (int j = jp1; j <= jp2; ++j) {
      const int jj1 = 2 * (j - jp1) + 1;
      const int jj2 = jj1 + 1;
      load_patch_source(j);
      hintg(xi, yi, zi);
      cplx g11 = -(t2x * d.fkx + t2y * d.fky + t2z * d.fkz);
      const cplx g12 = -(t2x * d.fsx + t2y * d.fsy + t2z * d.fsz);
      const cplx g21 = -(t1x * d.fkx + t1y * d.fky + t1z * d.fkz);
      cplx g22 = -(t1x * d.fsx + t1y * d.fsy + t1z * d.fsz);
      if (i == j) {
        // The patch's own surface: the jump of the tangential field across
        // the current sheet.
        g11 -= 0.5;
        g22 += 0.5;
      }
      if (has1) {
        elem01(cm, ld, ilay, jj1, o1) = g11;
        elem01(cm, ld, ilay, jj2, o1) = g12;
      }
      if (has2) {
        elem01(cm, ld, ilay, jj1, o2) = g21;
        elem01(cm, ld, ilay, jj2, o2) = g22;
      }
    }
  }
}

void pcint(double xi, double yi, double zi, double cabi, double sabi, double salpi,
           cplx* emel) {
  static const int nint = 10;
  Dataj& dj = dataj;
  const double t1x = dj.dxj, t1y = dj.dyj, t1z = dj.dzj;
  const double t2x = dj.bj, t2y = dj.kend1_tan2yj.as_double(),
               t2z = dj.kend2_tan2zj.as_double();
  const double sj = dj.sj;
  const double d = std::sqrt(sj) * 0.5;
  const double xs = dj.xcj, ys = dj.ycj, zs = dj.zcj;
  // Centre of the patch that was split: sub-patch 1 lies at +d (t1 + t2).
  const double xc = xs - d * (t1x + t2x);
  const double yc = ys - d * (t1y + t2y);
  const double zc = zs - d * (t1z + t2z);
  const double ds = 4.0 * d / nint;
  const double da = ds * ds;
  const double gcon = 1.0 / sj;
  const double fcon = 1.0 / (2.0 * tp * d);
  dj.sj = da;
  for (int k = 1; k <= 9; ++k) emel[k] = 0.0;
  for (int i1 = 1; i1 <= nint; ++i1) {
    const double s1 = 2.0 * d - (i1 - 0.5) * ds;
    for (int i2 = 1; i2 <= nint; ++i2) {
      const double s2 = 2.0 * d - (i2 - 0.5) * ds;
      dj.xcj = xc + s1 * t1x + s2 * t2x;
      dj.ycj = yc + s1 * t1y + s2 * t2y;
      dj.zcj = zc + s1 * t1z + s2 * t2z;
      unere(xi, yi, zi);
      const cplx e1 = cabi * dj.fkx + sabi * dj.fky + salpi * dj.fkz;
      const cplx e2 = cabi * dj.fsx + sabi * dj.fsy + salpi * dj.fsz;
      // Bilinear weights of the four sub-patch currents (they sum to 1).
      const double g1 = gcon * (s2 + d) * (s1 + d);
      const double g2 = gcon * (s2 + d) * (d - s1);
      const double g3 = gcon * (d - s2) * (d - s1);
      const double g4 = gcon * (d - s2) * (s1 + d);
      // Surface current spreading a unit current from the wire's end at the
      // centre, less its share carried by the sub-patch currents.
      const double rr = tp * (s1 * s1 + s2 * s2);
      const double f1 = s1 / rr - fcon * (g1 - g2 - g3 + g4);
      const double f2 = s2 / rr - fcon * (g1 + g2 - g3 - g4);
      emel[1] += e1 * g1;
      emel[2] += e1 * g2;
      emel[3] += e1 * g3;
      emel[4] += e1 * g4;
      emel[5] += e2 * g1;
      emel[6] += e2 * g2;
      emel[7] += e2 * g3;
      emel[8] += e2 * g4;
      emel[9] += e1 * f1 + e2 * f2;
    }
  }
  dj.xcj = xs;
  dj.ycj = ys;
  dj.zcj = zs;
  dj.sj = sj;
}

// ---- The block driver --------------------------------------------------------

namespace {

// The pieces of every source segment, kept for the whole fill so that the
// junction walk runs once per source and frequency instead of once per
// source and tile. Index 0 of each array is unused.
struct SourceLists {
  std::vector<i64> first;  // first entry of source j (1..nseg+1)
  std::vector<int> jsg;
  std::vector<double> a, b, c;
  std::vector<int> kend1, kend2;

  Pieces of(int j) const {
    const i64 f = first[j];
    return {int(first[j + 1] - f), &jsg[f - 1], &a[f - 1], &b[f - 1], &c[f - 1]};
  }
};

SourceLists& source_lists() {
  static SourceLists s;  // grows to the largest structure, never per call
  return s;
}

// trio of every segment with jsg turned into equation numbers, and the
// extended-kernel end conditions.
void build_source_lists(int nseg, int nsegc, int npatc, int iexk) {
  SourceLists& s = source_lists();
  s.first.assign(nseg + 2, 0);
  s.jsg.assign(1, 0);
  s.a.assign(1, 0.0);
  s.b.assign(1, 0.0);
  s.c.assign(1, 0.0);
  s.kend1.assign(nseg + 1, 0);
  s.kend2.assign(nseg + 1, 0);
  for (int j = 1; j <= nseg; ++j) {
    trio(j);
    s.first[j] = i64(s.jsg.size());
    for (int k = 1; k <= segj.jsno; ++k) {
      segj.jsg[k] = segment_equation(segj.jsg[k], nsegc, npatc);
      s.jsg.push_back(segj.jsg[k]);
      s.a.push_back(segj.bfa[k]);
      s.b.push_back(segj.bfb[k]);
      s.c.push_back(segj.bfc[k]);
    }
    if (iexk != 0) {
      load_segment_source(j);
      s.kend1[j] = kernel_end_condition(j, data.iend1[j], true);
      s.kend2[j] = kernel_end_condition(j, data.iend2[j], false);
    }
  }
  s.first[nseg + 1] = i64(s.jsg.size());
}

// Observation columns per tile. For one source the elements of one column
// lie nrow*16 bytes apart; within a tile the few rows a source touches stay
// in cache from one source to the next.
constexpr int tile_cols = 48;

struct BlockRanges {
  int isv, it;       // columns before the block, columns in it
  int i1, in2;       // wire observations (segments)
  int im1, im2, ist; // patch equations and their first block column
};

// Block columns c1..c2 of one block: every element receives its
// contributions in the order of the plain fill (wire sources in order, each
// with its load, then the patch sources cell by cell).
void fill_tile(const BlockRanges& br, int c1, int c2, cplx* cm, int nrow, int nsegc,
               int npatc, int npeq, int nop) {
  const SourceLists& s = source_lists();
  const i64 ld = nrow;
  // Wire observation segments and patch equations in this tile.
  const int wa = std::max(br.i1, br.isv + c1), wb = std::min(br.in2, br.isv + c2);
  const bool has_w = br.i1 <= br.in2 && wa <= wb;
  int pa = 0, pb = -1;
  if (br.im1 <= br.im2) {
    const int cs = std::max(c1, br.ist);
    if (cs <= c2) {
      pa = br.im1 + (cs - br.ist);
      pb = br.im1 + (c2 - br.ist);
    }
  }
  const bool has_p = pa <= pb;
  cplx* cw = cm + (has_w ? i64(wa - br.isv - 1) * ld : 0);              // column of wa
  cplx* cp = cm + (has_p ? i64(br.ist + (pa - br.im1) - 1) * ld : 0);   // column of pa
  const bool loads = zload.nldcrd != 0;

  for (int j = 1; j <= data.nseg; ++j) {
    load_segment_source(j);
    if (dataj.iexk != 0) {
      dataj.kend1_tan2yj.set_int(s.kend1[j]);
      dataj.kend2_tan2zj.set_int(s.kend2[j]);
    }
    const Pieces pc = s.of(j);
    if (has_w) ww_columns<1>(j, pc, wa, wb, cw, ld, cw, ld);
    if (has_p) ws_columns<1>(pc, pa, pb, cp, ld, cp, ld);
    if (loads && j <= nsegc) {
      const int col = j - br.isv;
      if (col >= c1 && col <= c2 && col <= br.it) {
        const cplx z = zload.zseg[j];
        for (int k = 1; k <= pc.n; ++k) {
          cm[pc.jsg[k] + i64(col - 1) * ld] -= (pc.a[k] + pc.c[k]) * z;
        }
      }
    }
  }
  if (data.npat != 0) {
    for (int c = 1; c <= nop; ++c) {
      const int jm1 = (c - 1) * npatc + 1, jm2 = c * npatc;
      const int jst = (c - 1) * npeq + nsegc + 1;
      if (has_w) cmsw(jm1, jm2, wa, wb, cw + (jst - 1), cw, 0, nrow, 1);
      if (has_p) cmss(jm1, jm2, pa, pb, cp + (jst - 1), nrow, 1);
    }
  }
}

// Cell-to-mode transform of block columns 1..it in place: row j of mode 1
// is the sum over the cells, of mode k >= 2 v(1) + sum_kk ssym(k, kk) v(kk).
void symmetry_transform(cplx* cm, int nrow, int npeq, int nop, int it) {
  cplx* v = scratm.scr;
  for (int col = 1; col <= it; ++col) {
    cplx* cc = cm + i64(col - 1) * nrow;
    for (int j = 1; j <= npeq; ++j) {
      for (int k = 1; k <= nop; ++k) v[k] = cc[j + i64(k - 1) * npeq];
      cplx sum = v[1];
      for (int k = 2; k <= nop; ++k) sum += v[k];
      cc[j] = sum;
      for (int k = 2; k <= nop; ++k) {
        cplx t = v[1];
        for (int kk = 2; kk <= nop; ++kk) t += ssym(k, kk) * v[kk];
        cc[j + i64(k - 1) * npeq] = t;
      }
    }
  }
}

}  // namespace

void cmset(int nrow, cplx* cm, double rkh, int iexk) {
  const int nsegc = data.nsegc, npatc = data.npatc;
  const int mp2 = 2 * npatc;
  const int npeq = nsegc + mp2;
  const int neq = data.nseg + 2 * data.npat;
  const int nop = neq / npeq;
  const Matpar& m = matpar;
  const bool on_file = m.icasm > 2;
  if (on_file) rec_rewind(11);
  dataj.rkh = rkh;
  dataj.iexk = iexk;
  const i64 iout = 2 * i64(nrow) * m.ncblk;
  const bool sommerfeld = gnd.ignd == 2 && gnd.igtyp == 2;

  if (data.nseg != 0) build_source_lists(data.nseg, nsegc, npatc, iexk);

  for (int blk = 1; blk <= m.nblk; ++blk) {
    BlockRanges br;
    br.isv = (blk - 1) * m.ncblk;
    br.it = blk == m.nblk ? m.nclast : m.ncblk;
    std::fill(cm + 1, cm + 1 + i64(nrow) * br.it, cplx(0.0));
    const int i1 = br.isv + 1, i2 = br.isv + br.it;
    br.i1 = i1;
    br.in2 = std::min(i2, nsegc);
    br.im1 = std::max(i1 - nsegc, 1);
    br.im2 = i2 - nsegc;
    br.ist = i1 <= nsegc ? nsegc - i1 + 2 : 1;

    // Over the Sommerfeld ground the interpolation keeps the block of its
    // last call, so its results depend on the order of the calls: one tile
    // of the whole block keeps the order of the plain fill (source by
    // source, all observations of the block for each).
    const int tile = sommerfeld ? br.it : tile_cols;
    for (int c1 = 1; c1 <= br.it; c1 += tile) {
      const int c2 = std::min(br.it, c1 + tile - 1);
      fill_tile(br, c1, c2, cm, nrow, nsegc, npatc, npeq, nop);
    }

    if (m.icasm == 2 || m.icasm == 4 || m.icasm == 5) {
      symmetry_transform(cm, nrow, npeq, nop, br.it);
    }
    // Out of core: the block goes to file 11 at full width.
    if (on_file) blckot(cm, 11, 1, iout, m.nblk, 31);
  }
  if (on_file) rec_rewind(11);
}

}  // namespace orv
