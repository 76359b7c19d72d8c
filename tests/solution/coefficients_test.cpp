// Current coefficients: the summed basis functions give a current continuous
// across junctions; the slope-source currents added back agree exactly with
// what the source took out; the patch conversion works from the top down.
#include "solution/coefficients.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solution/slope_source.h"
#include "support/structure_fixture.h"

namespace orv {
namespace {

using test::add_patch;
using test::add_segment;
using test::reset_structure;

constexpr double k = 6.283185308;
cplx vec[3 * maxSEG + 1];
cplx vec2[3 * maxSEG + 1];

// A straight wire along z of n segments of unequal lengths, joined in order.
void straight_wire(int n) {
  reset_structure();
  double z = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double len = 0.03 + 0.01 * (i % 3);
    add_segment(0, 0, z + 0.5 * len, 0, 0, 1, len, 0.002);
    z += len;
  }
  for (int i = 1; i <= n; ++i) {
    data.iend1[i] = i > 1 ? i - 1 : 0;  // end 1 of i meets end 2 of i-1
    data.iend2[i] = i < n ? i + 1 : 0;  // end 2 of i meets end 1 of i+1
  }
}

cplx coef_a(int i) { return {crnt.car[i], crnt.cai[i]}; }
cplx coef_b(int i) { return {crnt.cbr[i], crnt.cbi[i]}; }
cplx coef_c(int i) { return {crnt.ccr[i], crnt.cci[i]}; }
// Current of segment i at s (wavelengths from its centre).
cplx current(int i, double s) {
  return coef_a(i) + coef_b(i) * std::sin(k * s) + coef_c(i) * std::cos(k * s);
}

TEST(Coefficients, SummedBasisCurrentIsContinuousAcrossJunctions) {
  const int n = 6;
  straight_wire(n);
  for (int i = 1; i <= n; ++i) vec[i] = cplx(std::cos(1.3 * i), std::sin(0.7 * i * i));
  cabc(vec);
  for (int i = 1; i < n; ++i) {
    const cplx a = current(i, 0.5 * data.seglen[i]);
    const cplx b = current(i + 1, -0.5 * data.seglen[i + 1]);
    // 1e-12: sums of a few order-1 products.
    EXPECT_LT(std::abs(a - b), 1e-12) << "junction " << i;
  }
  for (int i = 1; i <= n; ++i)
    EXPECT_LT(std::abs(vec[i] - (coef_a(i) + coef_c(i))), 1e-15) << "centre " << i;
}

TEST(Coefficients, SlopeSourceCurrentAddedBackIsItsOwnBasisWithEndOneFree) {
  const int n = 5, is = 3;
  straight_wire(n);
  vsorc.nqcor = 1;
  vsorc.iqcor[1] = is;
  vsorc.vqcor[1] = cplx(1.0, 0.5);
  for (int i = 1; i <= n; ++i) vec[i] = 0.0;
  cabc(vec);
  EXPECT_EQ(data.iend1[is], is - 1);  // connection restored
  // Segments before the source carry nothing; the known current vanishes at
  // the source's end one and is continuous towards end two.
  for (int i = 1; i < is; ++i) EXPECT_EQ(std::abs(coef_a(i)) + std::abs(coef_c(i)), 0.0);
  const double scale = std::abs(vec[is]);
  ASSERT_GT(scale, 0.0);
  EXPECT_LT(std::abs(current(is, -0.5 * data.seglen[is])) / scale, 1e-12);
  EXPECT_LT(std::abs(current(is, 0.5 * data.seglen[is]) -
                     current(is + 1, -0.5 * data.seglen[is + 1])) / scale, 1e-12);
  // Its slope at end one carries the source: jump (ln(2 sh / a) - 1) * wlam
  // * dI/d(ks) = -j V / 60, the definition of the source's strength.
  const double sh = 0.5 * data.seglen[is];
  const cplx slope = coef_b(is) * std::cos(k * sh) + coef_c(is) * std::sin(k * sh);
  const cplx v = slope * (std::log(2 * sh / data.segrad[is]) - 1.0) * data.wlam / cplx(0, -1.0 / 60);
  EXPECT_TRUE(test::rel(v, vsorc.vqcor[1], 1e-9));  // 1/60 held to 10 digits

  // Unit solutions leave the record out.
  for (int i = 1; i <= n; ++i) vec[i] = 0.0;
  cabc(vec, false);
  for (int i = 1; i <= n; ++i) EXPECT_EQ(vec[i], 0.0);
}

TEST(Coefficients, PatchAmplitudesBecomeRectangularComponentsTopDown) {
  for (int nseg : {0, 2}) {
    reset_structure();
    for (int i = 0; i < nseg; ++i) add_segment(i, 0, 0, 1, 0, 0, 0.05, 0.001);
    const double t1a[3] = {1, 0, 0}, t2a[3] = {0, 1, 0};
    const double t1b[3] = {0, 0.6, 0.8}, t2b[3] = {0, -0.8, 0.6};
    const double t1c[3] = {0, 0, 1}, t2c[3] = {1, 0, 0};
    const double* t1[3] = {t1a, t1b, t1c};
    const double* t2[3] = {t2a, t2b, t2c};
    for (int p = 0; p < 3; ++p) add_patch(p, 1, 1, t1[p], t2[p], 0.01);
    cplx c[3][2];
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 2; ++q) c[p][q] = cplx(p + 1, q - 2.5 * p);
    for (int i = 1; i <= nseg; ++i) vec[i] = 0.0;
    for (int p = 0; p < 3; ++p) {
      vec[nseg + 2 * p + 1] = c[p][0];
      vec[nseg + 2 * p + 2] = c[p][1];
    }
    cabc(vec);
    for (int p = 0; p < 3; ++p)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(vec[nseg + 3 * p + 1 + x], c[p][0] * t1[p][x] + c[p][1] * t2[p][x])
            << "patch " << p + 1 << " component " << x << " nseg " << nseg;
  }
}

// What qdsrc adds across the loads is the load times the known current at
// each segment centre, the same current cabc adds back.
TEST(SlopeSource, LoadDropMatchesTheCurrentAddedBack) {
  const int n = 5, is = 2;
  straight_wire(n);
  for (int i = 1; i <= n; ++i) zload.zseg[i] = cplx(10.0 * i, -3.0 * i);
  for (int i = 1; i <= n; ++i) vec[i] = vec2[i] = 0.0;
  const cplx vs(2.0, -1.0);
  vsorc.nqcor = 0;
  qdsrc(is, vs, vec);
  zload.nldcrd = 1;
  vsorc.nqcor = 0;
  qdsrc(is, vs, vec2);
  EXPECT_EQ(vsorc.nqcor, 1);
  EXPECT_EQ(vsorc.iqcor[1], is);
  EXPECT_EQ(vsorc.vqcor[1], vs);
  cplx known[8];
  for (int i = 1; i <= n; ++i) known[i] = 0.0;
  cabc(known);
  for (int i = 1; i <= n; ++i) {
    // Exact up to the rounding of one addition.
    EXPECT_LT(std::abs((vec2[i] - vec[i]) - zload.zseg[i] * known[i]),
              1e-12 * (std::abs(vec2[i]) + 1.0)) << "segment " << i;
  }
  EXPECT_EQ(data.iend1[is], is - 1);
}

// Linear in the voltage, and two sources add.
TEST(SlopeSource, SuperpositionOfTwoSources) {
  const int n = 5;
  straight_wire(n);
  const double t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};
  add_patch(0.3, 0.0, 0.1, t1, t2, 0.01);
  const int neqt = n + 2;
  cplx a[8], b[8];
  for (int i = 1; i <= neqt; ++i) a[i] = b[i] = vec[i] = 0.0;
  vsorc.nqcor = 0;
  qdsrc(2, cplx(1.0, 0.0), a);
  qdsrc(4, cplx(0.0, 2.0), b);
  vsorc.nqcor = 0;
  qdsrc(2, cplx(1.0, 0.0), vec);
  qdsrc(4, cplx(0.0, 2.0), vec);
  EXPECT_EQ(vsorc.nqcor, 2);
  for (int i = 1; i <= neqt; ++i) {
    // The same terms accumulated in another order: a few roundings.
    EXPECT_LT(std::abs(vec[i] - (a[i] + b[i])), 1e-13 * std::abs(vec[i]) + 1e-300) << i;
  }
  for (int i = 1; i <= neqt; ++i) a[i] = 0.0;
  qdsrc(2, cplx(3.0, 0.0), a);
  cplx one[8];
  for (int i = 1; i <= neqt; ++i) one[i] = 0.0;
  qdsrc(2, cplx(1.0, 0.0), one);
  for (int i = 1; i <= neqt; ++i)
    EXPECT_LT(std::abs(a[i] - 3.0 * one[i]), 1e-13 * std::abs(a[i]) + 1e-300) << i;
}

}  // namespace
}  // namespace orv
