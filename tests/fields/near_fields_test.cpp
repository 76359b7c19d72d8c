// Near electric and magnetic fields: the far-zone limit, the plane-wave
// relation between E and H, Faraday's law by differences, and the rule that
// picks the observation radius for points inside a wire.
#include "fields/near_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "fields/far_field.h"
#include "matrix/segment_efield.h"
#include "support/structure_fixture.h"
#include "support/work_dir.h"

namespace orv {
namespace {

constexpr double kPi = 3.141592653589793;

struct Seg {
  double x, y, z, dx, dy, dz, len, rad;
  cplx a, b, c;
};

void clear_blocks() {
  test::clear_field_blocks();
  std::memset(static_cast<void*>(&dataj), 0, sizeof dataj);
  gnd.frefl = 1.0;
  dataj.rkh = 1.0;
  dataj.iexk = 0;
}

void load(const std::vector<Seg>& segs) {
  test::load_current_segments(segs, [](const Seg& s) { return s.rad; });
}

// A small bent wire with a current that varies along it.
const std::vector<Seg> kWire = {
    {0.0, 0.0, -0.1, 0, 0, 1, 0.1, 1e-3, {1.0, 0.1}, {0.05, -0.1}, {0.2, 0.0}},
    {0.0, 0.0, 0.0, 0, 0, 1, 0.1, 1e-3, {1.2, 0.0}, {0.0, 0.1}, {0.1, 0.05}},
    {0.05, 0.0, 0.05, 1, 0, 0, 0.1, 1e-3, {0.4, -0.3}, {0.1, 0.0}, {0.0, 0.2}},
};

struct V3 {
  cplx x, y, z;
};
double norm(const V3& v) { return std::sqrt(std::norm(v.x) + std::norm(v.y) + std::norm(v.z)); }

// The near electric field at distance r along (theta, phi) against the far
// field times exp(-jkr)/r: the size of their transverse difference, of the
// radial part, and of the far field.
struct FarZone {
  double diff, radial, far;
};
FarZone far_zone(double th, double ph, double r) {
  const double ux = std::sin(th) * std::cos(ph), uy = std::sin(th) * std::sin(ph),
               uz = std::cos(th);
  V3 e;
  nefld(r * ux, r * uy, r * uz, e.x, e.y, e.z);
  cplx eth, eph;
  ffld(th, ph, eth, eph);
  const cplx f = std::exp(cplx(0.0, -2 * kPi * r)) / r;
  const V3 far = {f * (eth * (std::cos(th) * std::cos(ph)) - eph * std::sin(ph)),
                  f * (eth * (std::cos(th) * std::sin(ph)) + eph * std::cos(ph)),
                  f * (-eth * std::sin(th))};
  const cplx er = e.x * ux + e.y * uy + e.z * uz;
  const V3 diff = {e.x - er * ux - far.x, e.y - er * uy - far.y, e.z - er * uz - far.z};
  return {norm(diff), std::abs(er), norm(far)};
}

TEST(NearFields, FarZoneLimitAt1000Wavelengths) {
  // At r = 1000 the transverse near field differs from the far field times
  // exp(-jkr)/r by terms of relative order (size/r) = 2e-4 and 1/(kr)^2:
  // 1e-3 leaves room. The radial part, absent from the far field, is of
  // order 2 cot(theta)/(kr) < 2e-3 here. rkh beyond r keeps the exact
  // kernel.
  const double r = 1000.0;
  for (const auto& d : {std::pair<double, double>{0.4, 0.3}, {1.2, 2.0}, {2.5, -1.0}}) {
    clear_blocks();
    load(kWire);
    dataj.rkh = 1e5;
    const double th = d.first, ph = d.second;
    const FarZone z = far_zone(th, ph, r);
    ASSERT_GT(z.far, 0.0);
    EXPECT_LE(z.diff, 1e-3 * z.far) << "theta " << th << " phi " << ph;
    EXPECT_LE(z.radial, 2e-3 * z.far) << "theta " << th << " phi " << ph;
  }
}

TEST(NearFields, PlaneWaveRelationAt100Wavelengths) {
  // At r = 100 (kr = 628): the transverse E equals eta H x r_hat up to
  // terms of order 1/(kr)^2, checked to 1e-3; the radial E is of order
  // 2 cot(theta)/(kr) < 1e-2 for these directions, so |E|/|H| = 376.73
  // within 0.2% and E, H, r_hat are perpendicular to within 1e-2 of the
  // magnitudes.
  const double r = 100.0;
  const double eta = double(376.73f);
  for (const auto& d : {std::pair<double, double>{0.6, 0.3}, {1.4, 2.0}, {2.2, -2.5}}) {
    clear_blocks();
    load(kWire);
    dataj.rkh = 1e5;
    const double th = d.first, ph = d.second;
    const double ux = std::sin(th) * std::cos(ph), uy = std::sin(th) * std::sin(ph),
                 uz = std::cos(th);
    V3 e, h;
    nefld(r * ux, r * uy, r * uz, e.x, e.y, e.z);
    nhfld(r * ux, r * uy, r * uz, h.x, h.y, h.z);
    ASSERT_GT(norm(h), 0.0);
    EXPECT_NEAR(norm(e) / norm(h), eta, 2e-3 * eta);
    const double ne = norm(e), nh = norm(h);
    const cplx er = e.x * ux + e.y * uy + e.z * uz;
    EXPECT_LE(std::abs(er), 1e-2 * ne);
    EXPECT_LE(std::abs(h.x * ux + h.y * uy + h.z * uz), 1e-2 * nh);
    EXPECT_LE(std::abs(e.x * h.x + e.y * h.y + e.z * h.z), 1e-2 * ne * nh);
    // Outgoing wave: transverse E = eta H x r_hat.
    const V3 hxr = {h.y * uz - h.z * uy, h.z * ux - h.x * uz, h.x * uy - h.y * ux};
    const V3 diff = {e.x - er * ux - eta * hxr.x, e.y - er * uy - eta * hxr.y,
                     e.z - er * uz - eta * hxr.z};
    EXPECT_LE(norm(diff), 1e-3 * ne);
  }
}

// j/(k eta) curl E at p (k = 2 pi), the electric near field differenced
// centrally with step h along each axis.
V3 curl_e(const double p[3], double h) {
  V3 ep[3], em[3];
  for (int k = 0; k < 3; ++k) {
    double a[3] = {p[0], p[1], p[2]}, b[3] = {p[0], p[1], p[2]};
    a[k] += h;
    b[k] -= h;
    nefld(a[0], a[1], a[2], ep[k].x, ep[k].y, ep[k].z);
    nefld(b[0], b[1], b[2], em[k].x, em[k].y, em[k].z);
  }
  auto d = [&](int axis, int comp) {
    const V3& a = ep[axis];
    const V3& b = em[axis];
    const cplx va = comp == 0 ? a.x : comp == 1 ? a.y : a.z;
    const cplx vb = comp == 0 ? b.x : comp == 1 ? b.y : b.z;
    return (va - vb) / (2 * h);
  };
  const cplx c(0.0, 1.0 / (2 * kPi * double(376.73f)));
  return {c * (d(1, 2) - d(2, 1)), c * (d(2, 0) - d(0, 2)), c * (d(0, 1) - d(1, 0))};
}

TEST(NearFields, MagneticFieldIsTheCurlOfTheElectric) {
  // Faraday: H = j/(k eta) curl E, k = 2 pi; central differences with a
  // step of 1e-3 wavelength err by (k h)^2/6 = 7e-6; the kernels' own
  // integration accuracy (~1e-5) dominates: 1e-4.
  clear_blocks();
  load(kWire);
  const double p[3] = {0.3, -0.2, 0.25};
  const double h = 1e-3;
  const V3 curl = curl_e(p, h);
  V3 hf;
  nhfld(p[0], p[1], p[2], hf.x, hf.y, hf.z);
  const V3 diff = {hf.x - curl.x, hf.y - curl.y, hf.z - curl.z};
  ASSERT_GT(norm(hf), 0.0);
  EXPECT_LE(norm(diff), 1e-4 * norm(hf));
}

TEST(NearFields, OverSommerfeldGroundHIsTheCurlOfE) {
  // Over the Sommerfeld ground H = j/(k eta) curl E from the electric sum
  // at six points 0.001 wavelength (as a float) apart, whatever the ground
  // correction of the electric field is.
  clear_blocks();
  load(kWire);
  for (int i = 1; i <= data.nseg; ++i) data.segz[i] += 0.3;
  gnd.ignd = 2;
  gnd.igtyp = 2;
  gnd.zsurf = 1.0 / std::sqrt(cplx(10.0, -5.0));
  gnd.frefl = cplx(9.0, -5.0) / cplx(11.0, -5.0);
  const double p[3] = {0.4, -0.1, 0.5};
  const double h = double(0.001f);
  V3 hf;
  nhfld(p[0], p[1], p[2], hf.x, hf.y, hf.z);
  const V3 curl = curl_e(p, h);
  const V3 diff = {hf.x - curl.x, hf.y - curl.y, hf.z - curl.z};
  ASSERT_GT(norm(hf), 0.0);
  // The factor 0.00042246 is 1/(2 pi 376.73) = 0.000422464 cut to five
  // digits: 1e-5 relative, and nothing else differs.
  EXPECT_LE(norm(diff), 2e-5 * norm(hf));
}

// The observation radius: the radius of the first segment whose wire holds
// the point, else 0. Checked against direct calls of the segment field.
TEST(NearFields, ObservationRadiusInsideAWire) {
  const double rad = 0.01, len = 0.1;
  const std::vector<Seg> segs = {
      {0.0, 0.0, 0.0, 0, 0, 1, len, rad, {1.0, 0.0}, {0.1, 0.0}, {0.2, 0.1}},
      {0.3, 0.0, 0.0, 1, 0, 0, len, 2 * rad, {0.5, 0.2}, {0.0, 0.0}, {0.1, 0.0}},
  };
  struct Case {
    const char* what;
    double x, y, z;
    double ai;  // expected observation radius
  } cases[] = {
      {"on the axis at the centre", 0, 0, 0, rad},
      {"on the axis at half the length", 0, 0, 0.5 * len, rad},
      {"on the axis beyond 0.5001 lengths", 0, 0, 0.5002 * len, 0.0},
      {"off the axis at 0.9 radius", 0.9 * rad, 0, 0.01, rad},
      {"on the wire surface", rad, 0, 0.01, 0.0},
      {"inside the second wire", 0.31, 0.0, 0.015, 2 * rad},
  };
  for (const Case& c : cases) {
    clear_blocks();
    load(segs);
    cplx ex, ey, ez;
    nefld(c.x, c.y, c.z, ex, ey, ez);
    cplx wx = 0.0, wy = 0.0, wz = 0.0;
    for (int i = 1; i <= 2; ++i) {
      test::load_source_segment(i);
      efld(c.x, c.y, c.z, c.ai, 1);
      const cplx a(crnt.car[i], crnt.cai[i]), b(crnt.cbr[i], crnt.cbi[i]),
          cc(crnt.ccr[i], crnt.cci[i]);
      wx += a * dataj.fkx + b * dataj.fsx + cc * dataj.fcx;
      wy += a * dataj.fky + b * dataj.fsy + cc * dataj.fcy;
      wz += a * dataj.fkz + b * dataj.fsz + cc * dataj.fcz;
    }
    // The same calls in the same order: identical bits.
    EXPECT_EQ(ex, wx) << c.what;
    EXPECT_EQ(ey, wy) << c.what;
    EXPECT_EQ(ez, wz) << c.what;
  }
}

TEST(NearFields, ObservationRadiusChangesTheField) {
  // Guard for the case table above: the field on the axis depends on the
  // radius it is taken at, so a wrong radius cannot pass unseen.
  clear_blocks();
  load({{0, 0, 0, 0, 0, 1, 0.1, 0.01, {1, 0}, {0, 0}, {0, 0}},
        {0.2, 0, 0, 0, 0, 1, 0.1, 0.01, {1, 0}, {0, 0}, {0, 0}}});
  cplx e0x, e0y, e0z, e1x, e1y, e1z;
  nefld(0.0, 0.0, 0.02, e0x, e0y, e0z);     // inside wire 1
  nefld(0.011, 0.0, 0.02, e1x, e1y, e1z);   // just outside it, radius 0
  EXPECT_GT(std::abs(e0z - e1z), 1e-3 * std::abs(e0z));
}

TEST(NearFields, ExtendedKernelEndConditions) {
  // kend of each end from the connection codes: free 1; a like segment that
  // points back, parallel and of equal radius, 0; bent, other radius, a
  // patch or a one-sided join, 2; a vertical end on the ground 0.
  struct Case {
    const char* what;
    int iend1_1, iend2_1;  // codes of segment 1
    int iend1_2, iend2_2;  // codes of segment 2
    double dir2x, rad2;    // segment 2's x direction and radius
    int k1, k2;            // expected kend1, kend2 of segment 1
  } cases[] = {
      {"free ends", 0, 0, 0, 0, 0.0, 1e-3, 1, 1},
      {"continues straight into segment 2", 0, 2, 1, 0, 0.0, 1e-3, 1, 0},
      {"continues into a thicker wire", 0, 2, 1, 0, 0.0, 2e-3, 1, 2},
      {"bends into segment 2", 0, 2, 1, 0, 1.0, 1e-3, 1, 2},
      {"segment 2 does not point back", 0, 2, 0, 0, 0.0, 1e-3, 1, 2},
      {"end 1 on the ground", 1, 10003, 0, 0, 0.0, 1e-3, 0, 2},
  };
  for (const Case& c : cases) {
    clear_blocks();
    load({{0, 0, 0.05, 0, 0, 1, 0.1, 1e-3, {1, 0}, {0.2, 0}, {0.1, 0}},
          {0, 0, 0.15, c.dir2x, 0, 1, 0.1, c.rad2, {0, 0}, {0, 0}, {0, 0}}});
    data.iend1[1] = c.iend1_1;
    data.iend2[1] = c.iend2_1;
    data.iend1[2] = c.iend1_2;
    data.iend2[2] = c.iend2_2;
    dataj.iexk = 1;
    const double pt[3] = {0.2, 0.1, 0.02};
    cplx ex, ey, ez;
    nefld(pt[0], pt[1], pt[2], ex, ey, ez);
    // Segment 2 carries no current: only segment 1 with the expected ends.
    dataj.sj = data.seglen[1];
    dataj.bj = data.segrad[1];
    dataj.xcj = 0;
    dataj.ycj = 0;
    dataj.zcj = 0.05;
    dataj.dxj = 0;
    dataj.dyj = 0;
    dataj.dzj = 1;
    dataj.kend1_tan2yj.set_int(c.k1);
    dataj.kend2_tan2zj.set_int(c.k2);
    efld(pt[0], pt[1], pt[2], 0.0, 1);
    const cplx wz = dataj.fkz + 0.2 * dataj.fsz + 0.1 * dataj.fcz;
    EXPECT_EQ(ez, wz) << c.what;  // the same calls: identical bits
  }
}

TEST(NearFields, PatchesAloneReachTheirFarField) {
  // A structure of patches only: at 1000 wavelengths the near field of the
  // patch current elements is their far field times exp(-jkr)/r, to the
  // 1/(kr) and size/r terms (< 1e-3).
  clear_blocks();
  data.npat = 2;
  const double cen[2][3] = {{0.1, 0.0, 0.2}, {-0.1, 0.05, 0.2}};
  for (int p = 1; p <= 2; ++p) {
    const int i = maxSEG + 1 - p;
    data.segx[i] = cen[p - 1][0];
    data.segy[i] = cen[p - 1][1];
    data.segz[i] = cen[p - 1][2];
    parea(i) = 0.01;
    tan1x(i) = 1.0;
    tan1y(i) = 0.0;
    tan1z(i) = 0.0;
    set_tan2x(i, 0.0);
    set_tan2y(i, 1.0);
    set_tan2z(i, 0.0);
    angl.segdz[i] = 1.0;
  }
  crnt.curvec[1] = cplx(1.0, 0.2);
  crnt.curvec[2] = cplx(-0.3, 0.5);
  crnt.curvec[3] = 0.0;
  crnt.curvec[4] = cplx(0.4, 0.0);
  crnt.curvec[5] = cplx(0.1, -0.7);
  crnt.curvec[6] = 0.0;
  const double r = 1000.0;
  for (const auto& d : {std::pair<double, double>{0.5, 0.3}, {1.3, 2.2}}) {
    const double th = d.first, ph = d.second;
    const FarZone z = far_zone(th, ph, r);
    ASSERT_GT(z.far, 0.0);
    EXPECT_LE(z.diff, 1e-3 * z.far) << "theta " << th;
  }
}

// Data lines of the near-field table: "(2X,3(2X,F9.4),1X,3(3X,1P,E11.4,2X,
// 0P,F7.2))", 105 columns: x, y, z and three magnitude-phase pairs.
std::vector<std::vector<double>> table_lines(const std::string& text) {
  std::vector<std::vector<double>> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (l.size() != 105 || l.find("DEGREES") != std::string::npos) continue;
    std::vector<double> v;
    const int at[9] = {4, 15, 26, 39, 52, 62, 75, 85, 98};
    const int w[9] = {9, 9, 9, 11, 7, 11, 7, 11, 7};
    for (int k = 0; k < 9; ++k) v.push_back(std::atof(l.substr(at[k], w[k]).c_str()));
    out.push_back(v);
  }
  return out;
}

void wire_request() {
  clear_blocks();
  load(kWire);
  data.wlam = 2.0;
  std::memset(&fpat, 0, sizeof fpat);
  std::memset(&plot, 0, sizeof plot);
  fpat.inear = 0;
  fpat.inrh = 0;
}

TEST(NearFieldReport, RectangularGridLines) {
  wire_request();
  fpat.nnx = 2;
  fpat.nny = 1;
  fpat.nnz = 1;
  fpat.xnf = 0.5;
  fpat.dxnf = 0.25;
  fpat.ynf = 0.1;
  fpat.znf = -0.2;
  report_capture_begin();
  nfpat();
  const std::string text = report_capture_text();
  const std::string head = "\n\n\n" + std::string(35, ' ') + "- - - NEAR ELECTRIC FIELDS - - -\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const auto rows = table_lines(text);
  ASSERT_EQ(rows.size(), 2u) << text;
  for (int k = 0; k < 2; ++k) {
    const double x = 0.5 + 0.25 * k;
    EXPECT_EQ(rows[k][0], x);
    EXPECT_EQ(rows[k][1], 0.1);
    EXPECT_EQ(rows[k][2], -0.2);
    cplx e[3];
    nefld(x / 2.0, 0.1 / 2.0, -0.2 / 2.0, e[0], e[1], e[2]);
    for (int c = 0; c < 3; ++c) {
      // The sums are volts per metre already: the point alone is scaled.
      const double m = std::abs(e[c]);
      EXPECT_NEAR(rows[k][3 + 2 * c], m, 5e-5 * m);  // E11.4: 5 digits
      EXPECT_NEAR(rows[k][4 + 2 * c], std::arg(e[c]) * 180.0 / kPi, 0.006);  // F7.2
    }
  }
}

TEST(NearFieldReport, SphericalGridAndEmptyGrid) {
  struct Case {
    const char* what;
    double r;
    int nr;
    double x, y, z;  // the one expected point
  } cases[] = {
      {"radius 0 is the origin", 0.0, 1, 0.0, 0.0, 0.0},
      {"r 2 at phi 90 theta 90", 2.0, 1, 0.0, 2.0, 0.0},
      {"no radii: heading only", 2.0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    wire_request();
    fpat.inear = 1;
    fpat.inrh = 1;
    fpat.nnx = c.nr;
    fpat.nny = 1;
    fpat.nnz = 1;
    fpat.xnf = c.r;
    fpat.ynf = 90.0;
    fpat.znf = 90.0;
    report_capture_begin();
    nfpat();
    const std::string text = report_capture_text();
    EXPECT_NE(text.find("- - - NEAR MAGNETIC FIELDS - - -"), std::string::npos) << c.what;
    EXPECT_NE(text.find("AMPS/M"), std::string::npos) << c.what;
    const auto rows = table_lines(text);
    ASSERT_EQ(rows.size(), std::size_t(c.nr)) << c.what;
    if (c.nr == 0) continue;
    EXPECT_EQ(rows[0][0], c.x) << c.what;
    EXPECT_EQ(rows[0][1], c.y) << c.what;
    EXPECT_EQ(rows[0][2], c.z) << c.what;
  }
}

TEST(NearFieldReport, PlotRecords) {
  // iplt2 = 2, iplt3 = 4: abscissa and the three magnitude-phase pairs;
  // iplt4 = 2 takes y as the abscissa. iplt2 = 1, iplt3 = 3: abscissa and
  // the complex z component.
  struct Case {
    int iplt2, iplt3, iplt4;
    std::size_t numbers;
    double absc;
  } cases[] = {{2, 4, 2, 7, 0.1}, {1, 3, 3, 3, -0.2}, {2, 1, 0, 3, 0.5}, {3, 1, 0, 0, 0}};
  // The plot-data file goes to the working directory: one of this test's own.
  const test::InFreshDir here("orv_fields_plot_");
  ASSERT_TRUE(here.ok());
  for (const Case& c : cases) {
    wire_request();
    fpat.nnx = fpat.nny = fpat.nnz = 1;
    fpat.xnf = 0.5;
    fpat.ynf = 0.1;
    fpat.znf = -0.2;
    plot.iplt1 = 2;
    plot.iplt2 = c.iplt2;
    plot.iplt3 = c.iplt3;
    plot.iplt4 = c.iplt4;
    plot_close_for_tests();
    std::remove("PLTDAT.ORV");
    report_capture_begin();
    nfpat();
    const auto rows = table_lines(report_capture_text());
    plot_close_for_tests();
    std::vector<double> v;
    if (std::FILE* f = std::fopen("PLTDAT.ORV", "r")) {
      char buf[512];
      while (std::fgets(buf, sizeof buf, f)) {
        std::string t(buf);
        for (char& ch : t) {
          if (ch == '(' || ch == ')' || ch == ',') ch = ' ';
        }
        std::istringstream in(t);
        double x;
        while (in >> x) v.push_back(x);
      }
      std::fclose(f);
    }
    ASSERT_EQ(v.size(), c.numbers);
    ASSERT_EQ(rows.size(), 1u);
    if (c.numbers == 0) continue;
    EXPECT_DOUBLE_EQ(v[0], c.absc);
    if (c.numbers == 7) {
      for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(v[1 + k], rows[0][3 + k], 5e-5 * std::fabs(rows[0][3 + k]) + 0.006);
      }
    }
    if (c.iplt2 == 1) {
      EXPECT_NEAR(std::hypot(v[1], v[2]), rows[0][7], 5e-5 * rows[0][7]);
    }
  }
}

}  // namespace
}  // namespace orv
