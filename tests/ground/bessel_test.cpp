// bessel and hankel against reference values in every region of the
// argument plane (the tiny-argument limit, the series, the blend band, the
// asymptotic form) and on both sides of each switch; the term-count tables;
// the Wronskian; the stop at z = 0.
#include "ground/bessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "common/report.h"

namespace orv {
namespace {

enum Region { tiny, series, blend, asym };

struct Case {
  Region region;
  cplx z;
  cplx f, fp;  // J0, J0' (bessel table) or H0, H0' (hankel table)
};

// Reference values from mpmath 1.2.1 (Debian python3-mpmath) at 40 decimal
// digits: besselj(0, z) and -besselj(1, z); hankel1(0, z) and
// -hankel1(1, z); rounded to 17 significant digits. Arguments written as
// 0.99999999999999989 are the double just below 1 (one side of a
// term-count switch; the row after it is the other side).
const Case bessel_cases[] = {
    {tiny, {9.9999999999999995e-08, 1.9999999999999999e-07}, {1.0000000000000075, -1.0000000000000036e-14}, {-5.0000000000000686e-08, -1.0000000000000011e-07}},
    {series, {0.29999999999999999, 0.20000000000000001}, {0.98731494572800504, -0.029812142560859498}, {-0.15054697730054617, -0.097128212582615558}},
    {series, {1.5, -0.69999999999999996}, {0.54687854664053959, 0.41407236990679197}, {-0.66006937567562263, 0.10240696001160905}},
    {series, {0.050000000000000003, -3}, {4.8763396122536529, 0.19760174797369393}, {-0.17808776553079333, 3.949364732802223}},
    {series, {2.8999999999999999, -2.8999999999999999}, {-2.8883084212701529, 2.2300285080698079}, {-1.7904662612026185, -2.8531957993730472}},
    {series, {4.2000000000000002, -4}, {-7.3852294051098015, -5.4496809284883234}, {5.6204359300252751, -6.5843174923857042}},
    {series, {6, 0}, {0.15064525725099692, 0}, {0.27668385812756563, 0}},  // |z|^2 = 36: series alone
    {series, {0, 5.9989999999999997}, {67.173093536153829, 0}, {0, -61.284952790391515}},
    {series, {0.99999999999999989, 0}, {0.76519768655796661, 0}, {-0.4400505857449335, 0}},  // 5 terms
    {series, {1, 0}, {0.76519768655796661, 0}, {-0.4400505857449335, 0}},                      // 6 terms
    {series, {3, 1}, {-0.46049214388225845, -0.36956500001486359}, {-0.43261563940523967, 0.42950578688424357}},  // 9 terms
    {series, {2.9999999999999996, 1}, {-0.46049214388225829, -0.36956500001486375}, {-0.43261563940523989, 0.42950578688424351}},  // 8 terms
    {blend, {6.0499999999999998, 0}, {0.16422863863561948, 0}, {0.26655532631646067, 0}},
    {blend, {0.5, 6.0499999999999998}, {63.042239225812445, -30.973771062311304}, {-28.781259723789994, -57.373838871150674}},
    {blend, {-4.2999999999999998, -4.2699999999999996}, {-8.6250532241462547, 7.9920213950605454}, {-8.0691352960736822, -7.6264720036330393}},
    {asym, {6.2000000000000002, 0}, {0.20174722294890429, 0}, {0.23291656707322261, 0}},
    {asym, {10, -10}, {-2314.9753144452129, -411.56285702538054}, {460.68091353835285, -2246.6267907040587}},
    {asym, {30, 0.5}, {-0.096874412413101907, 0.061936361276666886}, {0.13424630250808522, 0.042853081658686454}},
    {asym, {3, -8}, {-390.90483321457259, 132.49609328980776}, {-116.49253640366952, -371.84528666132559}},
    {asym, {50, -50}, {1.9464557274457103e+20, -1.508921029751129e+20}, {1.4915953875546276e+20, 1.9443066560913804e+20}},
};

const Case hankel_cases[] = {
    {series, {0.01, 0}, {0.99997500015624952, -3.0054556370836458}, {-0.0049999375002604159, 63.678596282060653}},
    {series, {0.29999999999999999, -0.20000000000000001}, {1.3973806472899706, -0.66494646701984739}, {-1.086524602963205, 1.7596664070968744}},
    {series, {1, -1}, {1.6477670588097637, 0.94200443654515464}, {-1.243961338915788, 1.022722564418433}},
    {series, {-2, 3}, {-0.015477922345779859, 0.013233558821623104}, {-0.015794231019608806, -0.016278844443523226}},
    {series, {0.10000000000000001, 3.8999999999999999}, {0.00088920333286876356, -0.0078953974840257467}, {0.0088516931086592872, 0.001020672498528436}},
    {series, {4, 0}, {-0.39714980986384735, -0.016940739325064992}, {0.066043328023549133, -0.39792571055710002}},  // |z|^2 = 16: series alone
    {series, {0.99999999999999989, 0}, {0.76519768655796661, 0.088256964215676872}, {-0.4400505857449335, 0.7812128213002888}},  // 5 terms
    {series, {1, 0}, {0.76519768655796661, 0.088256964215676956}, {-0.4400505857449335, 0.78121282130028868}},                   // 6 terms
    {series, {1, 1}, {0.22744989480229474, -0.051055458673089617}, {0.015640669069980771, 0.29266650676425743}},                  // 7 terms
    {series, {0.99999999999999989, 1}, {0.22744989480229474, -0.051055458673089651}, {0.015640669069980816, 0.29266650676425748}}, // 6 terms
    {blend, {4.0499999999999998, 0}, {-0.39337519374778795, -0.036684377868801035}, {0.08487281332105337, -0.39167838578907171}},
    {blend, {0, 4.0499999999999998}, {0, -0.0067182525557311227}, {0.0075058044386982509, 0}},
    {blend, {-2.8999999999999999, 2.8700000000000001}, {0.002952846443015533, 0.021727903029050366}, {-0.023346181493657855, 0.0049600846454501456}},
    {asym, {5, 0}, {-0.17759677131433829, -0.30851762524903376}, {0.32757913759146523, -0.14786314339122683}},
    {asym, {3, -4}, {-17.623220934521132, 9.2031975912440487}, {-7.3014627205356231, -16.807712702759869}},
    {asym, {20, 5}, {0.0011491882609597792, 0.00027726830203516825}, {-0.00030583801921210669, 0.0011497519508627022}},
    {asym, {100, 1}, {0.0072099506736763496, -0.02845193160093663}, {0.028417665988875049, 0.007352635962356341}},
    {asym, {-5, 5}, {0.0015664696039715765, -0.0012383292724065576}, {0.001374797538658554, 0.0015853828077914294}},
};

// The size an error is measured against, and the error allowed.
//  - series: every term is bounded by the matching term of I0(|z|) (times
//    1 + |ln(z/2)| for the logarithmic part of Y0); the series stops at the
//    first term below 1e-6 at the top of its |z|^2 interval, so the error is
//    a little above 1e-6 of that size: 2e-6 allowed.
//  - asymptotic: P and Q keep two terms each; the first omitted terms are
//    0.2271/z^5 and 0.5725/z^6 (order 0), 0.2776/z^5 and 0.6766/z^6 (order
//    1), so 1.25 (0.28/|z|^5 + 0.68/|z|^6) is allowed relative to the
//    envelope (sqrt(2/(pi |z|)) cosh(Im z) for J0, |H0| for H0), plus 1e-7
//    for pi/4 and sqrt(2/pi) held as floats (2e-8 and 3e-8).
//  - blend: the larger of the two.
//  - tiny: J0 = 1 and J0' = -z/2 drop terms of relative size |z|^2/8.
double series_scale(cplx z, bool log_part) {
  const double i0 = std::cyl_bessel_i(0.0, std::abs(z));
  return log_part ? i0 * (1.0 + std::abs(std::log(0.5 * z))) : i0;
}
double asym_scale(cplx z, cplx ref, bool hankel_fn) {
  if (hankel_fn) return std::abs(ref);
  return std::sqrt(2.0 / (M_PI * std::abs(z))) * std::cosh(z.imag());
}
double asym_tol(cplx z) {
  const double a = std::abs(z);
  return 1.25 * (0.28 / std::pow(a, 5) + 0.68 / std::pow(a, 6)) + 1e-7;
}

void check(const Case& c, cplx f, cplx ref, bool hankel_fn, const char* what) {
  double err = 0.0, tol = 0.0;
  const double d = std::abs(f - ref);
  switch (c.region) {
    case tiny:
      err = d / std::abs(ref);
      tol = 1e-12;
      break;
    case series:
      err = d / series_scale(c.z, hankel_fn);
      tol = 2e-6;
      break;
    case asym:
      err = d / asym_scale(c.z, ref, hankel_fn);
      tol = asym_tol(c.z);
      break;
    case blend: {
      const double es = d / series_scale(c.z, hankel_fn);
      const double ea = d / asym_scale(c.z, ref, hankel_fn);
      err = es < ea ? es : ea;
      tol = std::fmax(2e-6, asym_tol(c.z));
      break;
    }
  }
  EXPECT_LE(err, tol) << what << " at z = " << c.z << ": got " << f << ", reference " << ref
                      << ", error " << err << ", allowed " << tol;
}

template <size_t N>
void check_table(void (*fn)(cplx, cplx&, cplx&), const Case (&cases)[N], bool hankel_fn) {
  for (const Case& c : cases) {
    cplx f, fp;
    fn(c.z, f, fp);
    check(c, f, c.f, hankel_fn, hankel_fn ? "H0" : "J0");
    check(c, fp, c.fp, hankel_fn, hankel_fn ? "H0'" : "J0'");
  }
}

TEST(Bessel, AgainstReferenceValuesInEveryRegion) { check_table(bessel, bessel_cases, false); }
TEST(Hankel, AgainstReferenceValuesInEveryRegion) { check_table(hankel, hankel_cases, true); }

// The term counts for iz = 1..38 (bessel) and 1..17 (hankel), the only
// entries the blends reach, as the table rule gives them: each bound
// clears 1e-6 by more than 0.1 per cent, so no rounding can move one.
TEST(SeriesTerms, CountsOfTheReachableEntries) {
  const int bessel_m[38] = {5,  6,  6,  7,  7,  7,  8,  8,  8,  8,  9,  9,  9,
                            9,  10, 10, 10, 10, 10, 10, 11, 11, 11, 11, 11, 11,
                            11, 12, 12, 12, 12, 12, 12, 12, 12, 13, 13, 13};
  const int hankel_m[17] = {5, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 10};
  for (int i = 1; i <= 38; ++i) EXPECT_EQ(bessel_terms(i), bessel_m[i - 1]) << "iz " << i;
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(hankel_terms(i), hankel_m[i - 1]) << "iz " << i;
  // The rule goes on to iz = 101; the counts never fall and stay below 24.
  for (int i = 2; i <= 101; ++i) {
    EXPECT_GE(bessel_terms(i), bessel_terms(i - 1));
    EXPECT_GE(hankel_terms(i), hankel_terms(i - 1));
  }
  EXPECT_LT(bessel_terms(101), 24);
  EXPECT_LT(hankel_terms(101), 24);
}

// Below |z|^2 = 1e-12 bessel returns the first terms exactly.
TEST(Bessel, TinyArgumentIsTheLeadingTerms) {
  const cplx z(-3e-7, 6e-7);  // |z|^2 = 4.5e-13
  cplx j0, j0p;
  bessel(z, j0, j0p);
  EXPECT_EQ(j0, cplx(1.0));
  EXPECT_EQ(j0p, -0.5 * z);
}

// Each switch (the end of the series alone, the end of the blend, the
// tiny-argument limit of bessel) is continuous: the values just below and
// just above agree. At the end of the blend the series keeps a weight of
// about 1e-13, so the jump is far below the 1e-9 allowed; at the start of
// the blend the weight of the asymptotic form starts from 0.
TEST(BesselHankel, ContinuousAcrossEverySwitch) {
  struct Edge {
    bool hankel_fn;
    double zms;  // |z|^2 of the switch
    double tol;  // relative jump allowed
  };
  const Edge edges[] = {
      {false, 36.0, 1e-9},           {false, double(37.21f), 1e-9},
      {false, double(1e-12f), 1e-12}, {true, 16.0, 1e-9},
      {true, double(16.81f), 1e-9},
  };
  for (const Edge& e : edges) {
    for (const double arg : {0.0, 0.7, 2.0}) {  // three directions in the plane
      const double r = std::sqrt(e.zms);
      const cplx lo = std::polar(r * (1.0 - 1e-14), arg);
      const cplx hi = std::polar(r * (1.0 + 1e-14), arg);
      cplx flo, fplo, fhi, fphi;
      if (e.hankel_fn) {
        hankel(lo, flo, fplo);
        hankel(hi, fhi, fphi);
      } else {
        bessel(lo, flo, fplo);
        bessel(hi, fhi, fphi);
      }
      const double scale = std::abs(flo) + std::abs(fplo);
      EXPECT_LE(std::abs(fhi - flo), e.tol * scale) << e.zms << " " << arg;
      EXPECT_LE(std::abs(fphi - fplo), e.tol * scale) << e.zms << " " << arg;
    }
  }
}

// The Wronskian J0 H0' - J0' H0 = 2j/(pi z), with bessel's J0 and
// hankel's H0. Where both series hold it to 1e-9 (|z|^2 <= 2, the omitted
// terms below 1e-9) it is checked against 2j/(pi_f z): Y0 divides by pi
// held as a float (3.1415927410125732), which alone moves it by 2.8e-8 from
// the exact value. Where both are asymptotic (|z| >= 10) it is checked
// against the exact value to 1.5e-7: sqrt(2/pi) as a float enters squared
// (5.7e-8), and the omitted asymptotic terms are below 1e-7 there.
TEST(BesselHankel, Wronskian) {
  const double pi_f = double(3.1415926536f);
  struct W {
    cplx z;
    double pi_used, tol;
  };
  const W cases[] = {
      {{0.01, 0.0}, pi_f, 1e-9},  {{0.1, 0.05}, pi_f, 1e-9}, {{0.3, -0.2}, pi_f, 1e-9},
      {{0.7, 0.3}, pi_f, 1e-9},   {{1.0, -1.0}, pi_f, 2e-9}, {{-0.9, 1.05}, pi_f, 2e-9},
      {{10.0, -3.0}, M_PI, 1.5e-7}, {{30.0, 0.5}, M_PI, 1.5e-7}, {{-12.0, 9.0}, M_PI, 1.5e-7},
  };
  for (const W& c : cases) {
    cplx j0, j0p, h0, h0p;
    bessel(c.z, j0, j0p);
    hankel(c.z, h0, h0p);
    const cplx w = j0 * h0p - j0p * h0;
    const cplx want = cplx(0.0, 2.0) / (c.pi_used * c.z);
    EXPECT_LE(std::abs(w - want), c.tol * std::abs(want))
        << "z = " << c.z << ": " << w << " against " << want;
  }
}

// z = 0: the message on standard output and a stop with status 0.
TEST(Hankel, ZeroArgumentStops) {
  stops_throw_for_tests(true);
  ::testing::internal::CaptureStdout();
  int status = -1;
  try {
    cplx h0, h0p;
    hankel(cplx(0.0, 0.0), h0, h0p);
  } catch (const RunStopped& s) {
    status = s.status;
  }
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();
  stops_throw_for_tests(false);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, " ERROR - HANKEL NOT VALID FOR Z=0.\n");
}

}  // namespace
}  // namespace orv
