// Patch fields against the closed-form field of a current element, against
// each other through Faraday's law, over perfect ground against the image
// element; the patch blocks of the fill (self term, pcint weights).
#include "matrix/patch_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "matrix/fill_fixture.h"

namespace orv {
namespace {

using namespace orv::test;
using V = std::array<cplx, 3>;
using R = std::array<double, 3>;

constexpr double kK = 2.0 * kPi;   // wavenumber, lengths in wavelengths
constexpr double kEta = 376.73;    // the patch routines' constants agree to 1e-9
const cplx kJ(0.0, 1.0);

R cross(const R& a, const R& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Current element of moment m (A m) along unit t at c: E and H at p.
void element(const R& c, const R& t, double m, const R& p, V& e, V& h) {
  const R d = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const R u = {d[0] / r, d[1] / r, d[2] / r};
  const double kr = kK * r;
  const cplx g = std::exp(-kJ * kr) / r;
  const cplx f1 = 1.0 - kJ / kr - 1.0 / (kr * kr);
  const cplx f2 = 1.0 - 3.0 * kJ / kr - 3.0 / (kr * kr);
  const double tu = t[0] * u[0] + t[1] * u[1] + t[2] * u[2];
  const cplx a = -kJ * kK * kEta / (4.0 * kPi) * m * g;
  const R txu = cross(t, u);
  for (int i = 0; i < 3; ++i) {
    e[i] = a * (f1 * t[i] - f2 * tu * u[i]);
    h[i] = m / (4.0 * kPi * r * r) * (1.0 + kJ * kr) * std::exp(-kJ * kr) * txu[i];
  }
}

void load_patch(const R& c, const R& t1, const R& t2, double area, int igim = 1) {
  dataj.sj = area;
  dataj.xcj = c[0];
  dataj.ycj = c[1];
  dataj.zcj = c[2];
  dataj.dxj = t1[0];
  dataj.dyj = t1[1];
  dataj.dzj = t1[2];
  dataj.bj = t2[0];
  dataj.kend1_tan2yj.set_double(t2[1]);
  dataj.kend2_tan2zj.set_double(t2[2]);
  dataj.igim = igim;
}

V kslots() { return {dataj.fkx, dataj.fky, dataj.fkz}; }
V sslots() { return {dataj.fsx, dataj.fsy, dataj.fsz}; }

double vdiff(const V& a, const V& b) {
  double d = 0.0, n = 0.0;
  for (int i = 0; i < 3; ++i) {
    d += std::norm(a[i] - b[i]);
    n += std::norm(b[i]);
  }
  return n > 0.0 ? std::sqrt(d / n) : std::sqrt(d);  // a zero field: absolute
}

// An oblique patch: unit tangents t1, t2 at right angles.
const R kC = {0.1, -0.2, 0.3};
const R kT1 = {0.6, 0.8, 0.0};
const R kT2 = {0.0, 0.0, 1.0};
const double kArea = 0.004;

const R kPoints[] = {{0.1, -0.2, 0.4}, {0.5, 0.3, 0.1}, {-1.2, 0.7, 2.0}, {3.0, -4.0, 0.2},
                     {0.13, -0.18, 0.3}};

TEST(PatchFields, AreTheFieldsOfACurrentElementOfThePatchArea) {
  gnd.ignd = 1;
  for (const R& p : kPoints) {
    V e1, h1, e2, h2;
    element(kC, kT1, kArea, p, e1, h1);
    element(kC, kT2, kArea, p, e2, h2);
    load_patch(kC, kT1, kT2, kArea);
    unere(p[0], p[1], p[2]);
    // The typed constants (4.771341188 for eta / 8 pi^2, 6.283185308 for
    // 2 pi) agree with the closed form's to about 1e-9 times kr.
    EXPECT_LT(vdiff(kslots(), e1), 1e-8);
    EXPECT_LT(vdiff(sslots(), e2), 1e-8);
    hintg(p[0], p[1], p[2]);
    EXPECT_LT(vdiff(kslots(), h1), 1e-8);
    EXPECT_LT(vdiff(sslots(), h2), 1e-8);
  }
}

// Faraday's law: curl E = -j k eta H, the curl by fourth-order central
// differences of step 1e-4 wavelengths: truncation about 84 (h/r)^4, below
// 1e-8 at the nearest point (r = 0.036), rounding about 1e-13.
TEST(PatchFields, ElectricAndMagneticFieldObeyFaradaysLaw) {
  gnd.ignd = 1;
  const double hs = 1e-4;
  for (const R& p : kPoints) {
    load_patch(kC, kT1, kT2, kArea);
    V de[3][2];  // de[axis][tangent] = dE/dx_axis
    for (int a = 0; a < 3; ++a) {
      V k[4], sl[4];
      const double off[4] = {2 * hs, hs, -hs, -2 * hs};
      for (int q = 0; q < 4; ++q) {
        R pq = p;
        pq[a] += off[q];
        unere(pq[0], pq[1], pq[2]);
        k[q] = kslots();
        sl[q] = sslots();
      }
      for (int i = 0; i < 3; ++i) {
        de[a][0][i] = (-k[0][i] + 8.0 * k[1][i] - 8.0 * k[2][i] + k[3][i]) / (12 * hs);
        de[a][1][i] = (-sl[0][i] + 8.0 * sl[1][i] - 8.0 * sl[2][i] + sl[3][i]) / (12 * hs);
      }
    }
    hintg(p[0], p[1], p[2]);
    const V hk = kslots(), hsl = sslots();
    for (int t = 0; t < 2; ++t) {
      const V curl = {de[1][t][2] - de[2][t][1], de[2][t][0] - de[0][t][2],
                      de[0][t][1] - de[1][t][0]};
      const V& h = t == 0 ? hk : hsl;
      const V expect = {-kJ * kK * kEta * h[0], -kJ * kK * kEta * h[1], -kJ * kK * kEta * h[2]};
      EXPECT_LT(vdiff(curl, expect), 1e-6) << "tangent " << t + 1 << " at " << p[0] << " " << p[1] << " " << p[2];
    }
  }
}

// Over perfect ground the image of a current element at (x, y, z) along t
// is the element at (x, y, -z) along (-tx, -ty, tz).
TEST(PatchFields, ImageOverPerfectGroundIsTheMirroredReversedElement) {
  gnd.ignd = 2;
  gnd.igtyp = 1;
  const R ci = {kC[0], kC[1], -kC[2]};
  for (const R& p : kPoints) {
    for (int t = 0; t < 2; ++t) {
      const R& tv = t == 0 ? kT1 : kT2;
      const R ti = {-tv[0], -tv[1], tv[2]};
      V ed, hd, ei, hi;
      element(kC, tv, kArea, p, ed, hd);
      element(ci, ti, kArea, p, ei, hi);
      load_patch(kC, kT1, kT2, kArea, 2);
      unere(p[0], p[1], p[2]);
      EXPECT_LT(vdiff(t == 0 ? kslots() : sslots(), ei), 1e-8);
      load_patch(kC, kT1, kT2, kArea);
      hintg(p[0], p[1], p[2]);
      const V sum = {hd[0] + hi[0], hd[1] + hi[1], hd[2] + hi[2]};
      EXPECT_LT(vdiff(t == 0 ? kslots() : sslots(), sum), 1e-8);
    }
  }
  gnd.ignd = 1;
  gnd.igtyp = 0;
}

// A lone patch in free space: no field of its own at its centre, only the
// jump of the tangential field across the sheet, -1/2 and +1/2.
TEST(PatchBlocks, LonePatchSelfBlockIsMinusHalfPlusHalf) {
  reset_structure();
  const double c[3] = {0.2, 0.1, 0.5}, t1[3] = {0, 1, 0}, t2[3] = {0, 0, 1};
  add_patch(c, t1, t2, 0.01);
  fblock(2, 2, 4, 0, 0);
  cplx* cm = cmat_of(4);
  cmset(2, cm, 1.0, 0);
  // Exactness is the point: the field term is exactly zero here.
  EXPECT_EQ(cm[1], cplx(-0.5));
  EXPECT_EQ(cm[2], cplx(0.0));
  EXPECT_EQ(cm[3], cplx(0.0));
  EXPECT_EQ(cm[4], cplx(0.5));
}

// The four bilinear weights of pcint sum to one at every point of the
// patch, so the four sub-patch results of one tangent add up to the field
// of the uniform current over the whole split patch (summed here over the
// same 10 x 10 cells).
TEST(PatchBlocks, PcintWeightsSumToOne) {
  gnd.ignd = 1;
  const double s = 0.1, d = s / 2;  // sub-patch side 2d
  const R c = {0.0, 0.0, 0.0}, t1 = {1, 0, 0}, t2 = {0, 1, 0};
  const R p = {0.03, 0.02, 0.15};
  const R u = {0.2, 0.3, std::sqrt(1 - 0.13)};
  load_patch({c[0] + d, c[1] + d, 0.0}, t1, t2, s * s);
  cplx emel[10];
  pcint(p[0], p[1], p[2], u[0], u[1], u[2], emel);
  cplx whole1 = 0.0, whole2 = 0.0;
  const double ds = 4 * d / 10;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j) {
      const R q = {2 * d - (i - 0.5) * ds, 2 * d - (j - 0.5) * ds, 0.0};
      load_patch(q, t1, t2, ds * ds);
      unere(p[0], p[1], p[2]);
      whole1 += u[0] * dataj.fkx + u[1] * dataj.fky + u[2] * dataj.fkz;
      whole2 += u[0] * dataj.fsx + u[1] * dataj.fsy + u[2] * dataj.fsz;
    }
  // Same terms, summed in another grouping: rounding only.
  EXPECT_LT(std::abs(emel[1] + emel[2] + emel[3] + emel[4] - whole1), 1e-12 * std::abs(whole1));
  EXPECT_LT(std::abs(emel[5] + emel[6] + emel[7] + emel[8] - whole2), 1e-12 * std::abs(whole2));
  // pcint leaves the source element as it found it.
  EXPECT_EQ(dataj.sj, ds * ds);
}

}  // namespace
}  // namespace orv
