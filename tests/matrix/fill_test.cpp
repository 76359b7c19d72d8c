// Matrix fill: the tiled fill against a plain one, the loads, symmetric
// cells against the same structure without symmetry, image theory over a
// perfect ground.
#include "matrix/fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "ground/sommerfeld_grid.h"
#include "matrix/fill_fixture.h"
#include "solution/partitioned.h"

namespace orv {
namespace {

using namespace orv::test;

const double kT1x[3] = {1, 0, 0}, kT2y[3] = {0, 1, 0};

// Three wires meeting at one junction, a fourth bent wire, and (with
// patches) a wire ending on a split patch and a free patch.
void build_mixed(bool patches, int nper) {
  reset_structure();
  const double o[3] = {0, 0, 0.3};
  const double a[3] = {0.5, 0, 0.3}, b[3] = {-0.2, 0.4, 0.35}, c[3] = {0.1, -0.3, 0.7};
  const int w1 = add_wire(o, a, nper, 0.002);
  const int w2 = add_wire(o, b, nper, 0.002);
  const int w3 = add_wire(o, c, nper, 0.003);
  // Junction ring of the three end-1 ends at o (same kind: negative codes).
  data.iend1[w1] = -w2;
  data.iend1[w2] = -w3;
  data.iend1[w3] = -w1;
  const double d0[3] = {0.6, 0.4, 0.0}, d1[3] = {0.6, 0.4, 0.25}, d2[3] = {0.9, 0.4, 0.45};
  const int v1 = add_wire(d0, d1, nper / 2, 0.001);
  const int v2 = add_wire(d1, d2, nper / 2, 0.001);
  data.iend2[v2 - 1] = v2;
  data.iend1[v2] = v2 - 1;
  data.iend1[v1] = v1;  // on the ground plane (image theory makes it smooth)
  if (patches) {
    const double pc[3] = {-0.5, -0.5, 0.2};
    const int p1 = add_split_patch(pc, kT1x, kT2y, 0.1);
    const double e0[3] = {-0.5 + 0.05, -0.5 + 0.05, 0.2}, e1[3] = {-0.4, -0.3, 0.6};
    const int u = add_wire(e0, e1, 7, 0.001);
    data.iend1[u] = 10000 + p1;
    const double fc[3] = {0.3, -0.6, 0.5};
    add_patch(fc, kT1x, kT2y, 0.02);
  }
  data.nsegc = data.nseg;
  data.npatc = data.npat;
}

struct FillCase {
  const char* name;
  bool patches;
  int nper;
  bool loads;
  int iexk;
  int ignd;
};

class TiledFill : public ::testing::TestWithParam<FillCase> {};

// Identical bits: every element receives the same contributions in the
// same order as in the plain fill, so exact comparison is the point.
TEST_P(TiledFill, GivesTheSameMatrixAsThePlainFill) {
  const FillCase& fc = GetParam();
  build_mixed(fc.patches, fc.nper);
  gnd.ignd = fc.ignd;
  gnd.igtyp = 1;
  if (fc.loads) {
    zload.nldcrd = 1;
    for (int i = 1; i <= data.nseg; i += 3) zload.zseg[i] = cplx(10.0 + i, -3.0 * i);
  }
  const int neq = data.nseg + 2 * data.npat;
  fblock(neq, neq, std::int64_t(neq) * neq, 0, 0);
  std::vector<cplx> ref(std::int64_t(neq) * neq + 1);
  reference_cmset(neq, ref.data(), 0.6, fc.iexk);
  cplx* cm = cmat_of(std::int64_t(neq) * neq);
  cmset(neq, cm, 0.6, fc.iexk);
  int differ = 0;
  double big = 0.0;
  for (std::int64_t e = 1; e <= std::int64_t(neq) * neq; ++e) {
    if (cm[e] != ref[e]) ++differ;
    big = std::max(big, std::abs(ref[e]));
  }
  EXPECT_EQ(differ, 0) << "of " << std::int64_t(neq) * neq << " elements";
  EXPECT_GT(big, 0.0);  // the field routines really ran
}

INSTANTIATE_TEST_SUITE_P(
    Structures, TiledFill,
    ::testing::Values(FillCase{"WiresJunctionsLoads", false, 40, true, 0, 1},
                      FillCase{"WiresExtendedKernelGround", false, 30, false, 1, 2},
                      FillCase{"WiresAndPatches", true, 24, true, 0, 1},
                      FillCase{"WiresAndPatchesOverGround", true, 20, true, 1, 2},
                      // 95 segments: the third tile starts at the second
                      // equation of the first patch.
                      FillCase{"TileStartsInsideAPatch", true, 22, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Over the Sommerfeld ground the grid interpolation keeps its last block,
// so values at the grid boundaries depend on the order of the field
// evaluations: the fill keeps the plain order there (one tile per block),
// and the two agree bit for bit. The structure spans four tiles of the
// free-space fill.
TEST(Fill, OverSommerfeldGroundKeepsThePlainOrder) {
  build_mixed(false, 40);
  const cplx eps(10.0, -0.5996);
  gnd.ignd = 2;
  gnd.igtyp = 2;
  gnd.zsurf = 1.0 / std::sqrt(eps);
  gnd.frefl = (eps - 1.0) / (eps + 1.0);
  gwav.ugw = gnd.zsurf;
  gwav.ugw2 = gnd.zsurf * gnd.zsurf;
  pildu(299.8, 10.0, 0.01);
  const int neq = data.nseg;
  fblock(neq, neq, std::int64_t(neq) * neq, 0, 0);
  std::vector<cplx> ref(std::int64_t(neq) * neq + 1);
  reference_cmset(neq, ref.data(), 1.0, 0);
  cplx* cm = cmat_of(std::int64_t(neq) * neq);
  cmset(neq, cm, 1.0, 0);
  int differ = 0;
  for (std::int64_t e = 1; e <= std::int64_t(neq) * neq; ++e) differ += cm[e] != ref[e];
  EXPECT_EQ(differ, 0) << "of " << std::int64_t(neq) * neq << " elements";
  gnd.igtyp = 0;
  gnd.ignd = 1;
}

// The junction term of a wire ending on a patch is added once per
// observation segment, not once per sub-patch: the four sub-patches as
// sources leave in the segment's own row exactly the one term that the
// single-junction layout (-1) adds.
TEST(Fill, JunctionTermIsAddedOncePerSegment) {
  for (int end = 1; end <= 2; ++end) {
    build_mixed(true, 8);
    const int u = data.nseg - 6;  // first segment of the wire on the patch
    const int p1 = data.iend1[u] - 10000;
    int i = u;
    if (end == 2) {  // the same wire, ending on the patch with end 2
      i = data.nseg;
      data.iend1[u] = 0;
      data.iend2[i] = 10000 + p1;
    }
    const int nrc = data.nseg;
    std::vector<cplx> cmp(std::size_t(8) * 1 + 1), cw(std::size_t(nrc) * 1 + 1);
    cmsw(p1, p1 + 3, i, i, cmp.data(), cw.data(), i - 1, nrc, 1);
    // Layout -1 with the list of segment i and the patch taken as stored.
    std::vector<cplx> cw1(std::size_t(nrc) * nrc + 1);
    trio(i);
    data.npatg = data.npat;
    cmsw(i, 0, i, i, nullptr, cw1.data(), 0, nrc, -1);
    data.npatg = 0;
    const cplx once = cw1[1 + std::int64_t(segj.jsg[segj.jsno] - 1) * nrc];
    EXPECT_NE(once, cplx(0.0));
    EXPECT_EQ(cw[1], once) << "end " << end;  // the same one product: exact
  }
}

// Layouts of the kernels as the partitioned fill uses them: 0 is the
// transpose of 1, and 2 is layout 1 with the unknowns beyond nrc moved to a
// second section. The same products land in other places: exact.
TEST(Fill, KernelLayoutsPlaceTheSameElements) {
  build_mixed(true, 8);
  const int ns = data.nseg, neqp = 2 * data.npat, n = ns + neqp;
  const int j = 3;  // a source on the three-wire junction's first wire
  trio(j);
  std::vector<cplx> l1(std::size_t(n) * n + 1), l0(l1.size());
  cmww(j, 1, ns, l1.data(), n, l1.data(), n, 1);
  cmww(j, 1, ns, l0.data(), n, l0.data(), n, 0);
  cmws(j, 1, neqp, &l1[std::size_t(ns) * n], n, l1.data(), n, 1);
  cmws(j, 1, neqp, &l0[ns], n, l0.data(), n, 0);
  for (int o = 1; o <= n; ++o)
    for (int e = 1; e <= n; ++e)
      EXPECT_EQ(l0[o + std::size_t(e - 1) * n], l1[e + std::size_t(o - 1) * n]);
  // Layout 2 with a split after unknown nrc = 2 (the list of segment 3
  // holds unknowns 2, 3, 4).
  const int nrc = 2;
  std::vector<cplx> c(std::size_t(nrc) * ns + 1), d(std::size_t(n) * ns + 1);
  cmww(j, 1, ns, c.data(), nrc, d.data(), n, 2);
  for (int o = 1; o <= ns; ++o)
    for (int e = 1; e <= n; ++e) {
      const cplx want = l1[e + std::size_t(o - 1) * n];
      const cplx got = e <= nrc ? c[e + std::size_t(o - 1) * nrc] : d[(e - nrc) + std::size_t(o - 1) * n];
      EXPECT_EQ(got, want) << e << "," << o;
    }
  // Patch sources: layout 0 of cmsw and cmss is the transpose of layout 1.
  const int np = data.npat;
  std::vector<cplx> s1(std::size_t(2 * np) * n + 1), s0(s1.size());
  std::vector<cplx> w1(std::size_t(n) * n + 1), w0(w1.size());
  cmsw(1, np, 1, ns, s1.data(), w1.data(), 0, 2 * np, 1);
  cmsw(1, np, 1, ns, s0.data(), w0.data(), 0, ns, 0);
  for (int o = 1; o <= ns; ++o)
    for (int e = 1; e <= 2 * np; ++e)
      EXPECT_EQ(s0[o + std::size_t(e - 1) * ns], s1[e + std::size_t(o - 1) * 2 * np]);
  std::vector<cplx> q1(std::size_t(2 * np) * 2 * np + 1), q0(q1.size());
  cmss(1, np, 2, 2 * np, q1.data(), 2 * np, 1);
  cmss(1, np, 2, 2 * np, q0.data(), 2 * np, 0);
  for (int o = 1; o <= 2 * np - 1; ++o)
    for (int e = 1; e <= 2 * np; ++e)
      EXPECT_EQ(q0[o + std::size_t(e - 1) * 2 * np], q1[e + std::size_t(o - 1) * 2 * np]);
}

// Loads enter only the column of a loaded first-cell segment's own
// observation point, at the rows of the basis functions with a piece on it,
// by minus (current of that piece at the centre) times zseg; a loaded
// segment outside the first cell adds nothing.
TEST(Fill, LoadsChangeOnlyTheLoadedFirstCellElements) {
  reset_structure();
  const double a[3] = {0.1, 0, 0}, b[3] = {0.1, 0, 0.6};
  add_wire(a, b, 8, 0.002);
  append_image(mirror(0), 8, 0);
  data.nsegc = 8;  // two cells; the raw fill (case 1 layout) is compared
  const int neq = 16, npeq = 8;
  matpar.icasm = 1;
  matpar.nblk = 1;
  matpar.ncblk = matpar.nclast = npeq;
  cplx* cm = cmat_of(std::int64_t(neq) * npeq);
  cmset(neq, cm, 1.0, 0);
  const std::vector<cplx> plain(cm, cm + neq * npeq + 1);

  zload.nldcrd = 1;
  const int loaded[] = {2, 5, 12};  // 12 lies in the second cell
  for (int j : loaded) zload.zseg[j] = cplx(50.0 * j, 7.0);
  cmset(neq, cm, 1.0, 0);

  std::vector<cplx> expect(plain);
  for (int j : {2, 5}) {
    trio(j);
    for (int k = 1; k <= segj.jsno; ++k) {
      double ca, cb, cc;
      sbf(segj.jsg[k], j, ca, cb, cc);
      // sin(0) = 0, cos(0) = 1: the piece's current at the segment centre.
      expect[segj.jsg[k] + (j - 1) * neq] -= (ca + cc) * zload.zseg[j];
    }
  }
  for (int o = 1; o <= npeq; ++o) {
    for (int e = 1; e <= neq; ++e) {
      const int k = e + (o - 1) * neq;
      // The load term is formed from the same two doubles; only the sum
      // order with the field may differ: tolerance a few ulps of the load.
      EXPECT_NEAR(std::abs(cm[k] - expect[k]), 0.0, 1e-12 * std::abs(zload.zseg[o]) + 1e-13)
          << "e=" << e << " o=" << o;
    }
  }
}

// ---- Symmetry ----------------------------------------------------------------

std::vector<cplx> random_rhs(int n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<cplx> b(n + 1);
  for (int i = 1; i <= n; ++i) b[i] = cplx(u(g), u(g));
  return b;
}

std::vector<cplx> solve_current(const std::vector<cplx>& rhs) {
  const int neq = data.nseg + 2 * data.npat;
  cplx* cm = fill_and_factor();
  std::vector<cplx> x(rhs);
  solgf(cm, cm, cm, cm, x.data(), save.ipiv, data.nsegc, 0, data.nseg, data.npatc, 0,
        data.npat, neq, 0);
  return x;
}

struct SymCase {
  const char* name;
  int nop;
  bool plane;
  bool patch;
  double tol;  // relative to the largest current
};

// Cell 1 of the symmetric structures: a bent wire and, optionally, a patch,
// clear of every symmetry plane and of the rotation axis.
void build_cell(bool patch) {
  reset_structure();
  const double a[3] = {0.15, 0.1, 0.12}, b[3] = {0.35, 0.2, 0.3}, c[3] = {0.3, 0.45, 0.5};
  const int w1 = add_wire(a, b, 5, 0.002);
  const int w2 = add_wire(b, c, 4, 0.002);
  data.iend2[w1 + 4] = w2;
  data.iend1[w2] = w1 + 4;
  if (patch) {
    const double pc[3] = {0.4, 0.15, 0.6};
    const double t1[3] = {0.6, 0.8, 0.0}, t2[3] = {0.0, 0.0, 1.0};
    add_patch(pc, t1, t2, 0.01);
  }
}

void build_symmetric(const SymCase& sc, bool use_symmetry) {
  build_cell(sc.patch);
  const int ns1 = data.nseg, np1 = data.npat;
  for (int c = 2; c <= sc.nop; ++c) {
    if (sc.plane) {
      const int g = c - 1;
      Map m{{{g & 1 ? -1.0 : 1.0, 0, 0}, {0, g & 2 ? -1.0 : 1.0, 0}, {0, 0, g & 4 ? -1.0 : 1.0}},
            1.0};
      m.det = m.r[0][0] * m.r[1][1] * m.r[2][2];
      append_image(m, ns1, np1);
    } else {
      append_image(rotation_z(2.0 * kPi * (c - 1) / sc.nop), ns1, np1);
    }
  }
  if (use_symmetry) {
    data.nsegc = ns1;
    data.npatc = np1;
    data.isymfl = sc.plane ? 1 : -1;
  } else {
    data.nsegc = data.nseg;
    data.npatc = data.npat;
    data.isymfl = 0;
  }
}

class SymmetricCells : public ::testing::TestWithParam<SymCase> {};

TEST_P(SymmetricCells, SolveAsTheStructureWithoutSymmetry) {
  const SymCase& sc = GetParam();
  build_symmetric(sc, false);
  const int neq = data.nseg + 2 * data.npat;
  const std::vector<cplx> b = random_rhs(neq, 7);
  const std::vector<cplx> full = solve_current(b);
  build_symmetric(sc, true);
  const std::vector<cplx> sym = solve_current(b);
  EXPECT_EQ(matpar.icasm, 2);
  double big = 0.0, diff = 0.0;
  for (int i = 1; i <= neq; ++i) {
    big = std::max(big, std::abs(full[i]));
    diff = std::max(diff, std::abs(sym[i] - full[i]));
  }
  ASSERT_GT(big, 0.0);
  EXPECT_LE(diff / big, sc.tol) << "largest difference " << diff << " of " << big;
}

// Mirror images repeat every distance bit for bit, so the only difference
// is the rounding of the transforms and the two factorisations (1e-10).
// Rotated copies differ in their coordinates by rounding and the rotation
// transform uses 6.2831853072 for 2 pi (1e-8).
INSTANTIATE_TEST_SUITE_P(
    Cells, SymmetricCells,
    ::testing::Values(SymCase{"Plane2", 2, true, false, 1e-10},
                      SymCase{"Plane2Patches", 2, true, true, 1e-10},
                      SymCase{"Plane4", 4, true, false, 1e-10},
                      SymCase{"Plane8Patches", 8, true, true, 1e-10},
                      SymCase{"Rotation3", 3, false, false, 1e-8},
                      SymCase{"Rotation6Patches", 6, false, true, 1e-8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Image theory ------------------------------------------------------------

// A monopole of n segments standing on perfect ground carries the current
// of the upper half of the free-space dipole of twice its length fed at its
// two centre segments.
TEST(ImageTheory, MonopoleOverPerfectGroundIsHalfTheDipole) {
  const int n = 9;
  const double h = 0.25, rad = 0.001;
  reset_structure();
  const double z0[3] = {0, 0, -h}, z1[3] = {0, 0, h};
  add_wire(z0, z1, 2 * n, rad);
  // Centres placed as the monopole's and their exact mirror images, so
  // that every image distance is repeated bit for bit.
  for (int k = 1; k <= n; ++k) {
    data.segz[n + k] = 0.0 + ((k - 0.5) / n) * (h - 0.0);
    data.segz[n + 1 - k] = -data.segz[n + k];
  }
  std::vector<cplx> b(2 * n + 1, 0.0);
  b[n] = b[n + 1] = 1.0;
  const std::vector<cplx> dip = solve_current(b);

  reset_structure();
  const double g0[3] = {0, 0, 0};
  add_wire(g0, z1, n, rad);
  data.iend1[1] = 1;  // on the ground plane
  gnd.ignd = 2;
  gnd.igtyp = 1;
  gnd.frefl = 1.0;
  std::vector<cplx> bm(n + 1, 0.0);
  bm[1] = 1.0;
  const std::vector<cplx> mono = solve_current(bm);
  for (int i = 1; i <= n; ++i) {
    // Same distances, but an image runs along its axis the other way, so
    // the adaptive integration samples the segment in the other direction:
    // agreement to the integrator's convergence (1e-4 per step; about 1e-7
    // seen), checked at 1e-5 of the feed current. A wrong image sign or
    // ground basis is an O(1) difference.
    EXPECT_LT(std::abs(mono[i] - dip[n + i]), 1e-5 * std::abs(dip[n + 1])) << "segment " << i;
  }
}

// A horizontal wire over perfect ground carries the current of the same
// wire in free space paired with its mirror image carrying the reversed
// current (the image wire runs the other way, fed alike).
TEST(ImageTheory, HorizontalWireOverGroundIsTheWireAndItsReversedImage) {
  const int n = 11;
  const double h = 0.2, rad = 0.001;
  const double a[3] = {-0.25, 0, h}, b[3] = {0.25, 0, h};
  const double ai[3] = {0.25, 0, -h}, bi[3] = {-0.25, 0, -h};
  reset_structure();
  add_wire(a, b, n, rad);
  add_wire(ai, bi, n, rad);
  for (int k = 1; k <= n; ++k) {  // the exact mirror of segment n + 1 - k
    data.segx[n + k] = data.segx[n + 1 - k];
    data.segz[n + k] = -data.segz[n + 1 - k];
  }
  std::vector<cplx> e(2 * n + 1, 0.0);
  e[4] = 1.0;
  e[n + (n + 1 - 4)] = 1.0;
  const std::vector<cplx> pair = solve_current(e);

  reset_structure();
  add_wire(a, b, n, rad);
  gnd.ignd = 2;
  gnd.igtyp = 1;
  gnd.frefl = 1.0;
  std::vector<cplx> eg(n + 1, 0.0);
  eg[4] = 1.0;
  const std::vector<cplx> over = solve_current(eg);
  for (int i = 1; i <= n; ++i) {
    // The image wire runs the other way: integration in the other
    // direction, agreement to 1e-5 of the feed current as above.
    EXPECT_LT(std::abs(over[i] - pair[i]), 1e-5 * std::abs(pair[4])) << "segment " << i;
    EXPECT_LT(std::abs(pair[n + (n + 1 - i)] - pair[i]), 1e-5 * std::abs(pair[4]));
  }
}

}  // namespace
}  // namespace orv
