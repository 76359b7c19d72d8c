// Norton ground wave: Norton's attenuation function against the exact
// complementary error function, the direct path against the closed-form
// field of a current element, and the limit of a perfectly conducting
// ground (image of the same sign for a vertical element, of the opposite
// sign for a horizontal one).
#include "ground/ground_wave.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/blocks.h"

namespace orv {
namespace {

const cplx kJ(0.0, 1.0);
constexpr double kK = 6.283185308;             // the routine's wavenumber
constexpr double kEta = 2.0 * double(188.367f);  // the routine's impedance

// F(p) = 1 - sqrt(pi) z exp(z^2) erfc(z), z = j sqrt(p), at 40 digits by
// mpmath 1.3.0 (Debian python3-mpmath): 1 - sqrt(pi)*z*exp(z*z)*erfc(z).
// Tolerance per row: in the series region (|z| <= 3) the sum stops when the
// last term is 1e-6 of it, so 2e-6 |sqrt(pi) z exp(z^2) erf(z)|; in the
// asymptotic region (|z| > 3) three times the first omitted (seventh) term
// of the series; both plus 1e-13 for rounding.
struct FbarCase {
  cplx p, f;
  double tol;
  const char* region;
};
const FbarCase kFbar[] = {
    {{0.030000000000000006, -0.04000000000000001}, {7.810157496327255e-01, -2.737932870305851e-01}, 2.0e-07, "series, z = 0.1+0.2j"},
    {{-0.0, -2.0}, {9.079650100217769e-02, -1.710865812996891e-01}, 6.7e-06, "series, z = 1+1j"},
    {{1.75, 6.0}, {1.227605796227793e+00, -8.445224082950904e-01}, 1.1e-06, "series, Re z < 0, z = -1.5+2j"},
    {{-0.0, -8.82}, {8.784494965740948e-03, -5.435756066097408e-02}, 1.3e-05, "series, |z| = 2.97, z = 2.1+2.1j"},
    {{0.8400000000000007, 8.8}, {-4.448016570897444e+00, 9.961122429411400e-01}, 6.5e-06, "series, |z| = 2.97, z = -2+2.2j"},
    {{-5.0, -12.0}, {1.717839865520470e-02, -3.221787221420505e-02}, 5.1e-05, "asymptotic, |z| = 3.6, z = 3+2j"},
    {{9.990000000000002, -3.2}, {-5.190314858204700e-02, -2.069348662427054e-02}, 2.3e-04, "asymptotic, |z| = 3.24, z = 0.5+3.2j"},
    {{28.0, -96.0}, {-1.335380262345834e-03, -4.839025595062299e-03}, 3.2e-11, "asymptotic, z = 6+8j"},
    {{-375.0, -200.0}, {1.035751628616805e-03, -5.502090993611299e-04}, 1.0e-13, "asymptotic, z = 20+5j"},
    {{-0.0, 12.5}, {9.435084134521688e+00, -8.215874054902891e+00}, 6.6e-05, "asymptotic, Re z < 0, z = -2.5+2.5j"},
    {{9.0, 40.0}, {-5.055657860253522e-03, 1.222067215700715e-02}, 1.7e-08, "asymptotic, Re z < 0, z = -4+5j"},
};

TEST(Fbar, MatchesTheComplementaryErrorFunctionInEachRegion) {
  for (const FbarCase& c : kFbar) {
    const cplx f = fbar(c.p);
    EXPECT_LE(std::abs(f - c.f), c.tol) << c.region << ": got " << f << " want " << c.f;
  }
}

// Field of a unit current element (moment 1 wavelength x 1 A) along p at
// the offset d from it, time factor exp(j omega t):
//   E = C { -(p - (p.r)r)(1 + 1/(jkr) - 1/(kr)^2) + (p.r) r (2/(jkr))(1 + 1/(jkr)) },
//   C = j eta k exp(-jkr) / (4 pi r) = j (eta/2) exp(-jkr) / r for k = 2 pi.
struct Vec {
  cplx x, y, z;
};
Vec element_field(const double p[3], const double d[3]) {
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double u[3] = {d[0] / r, d[1] / r, d[2] / r};
  const double pr = p[0] * u[0] + p[1] * u[1] + p[2] * u[2];
  const double kr = kK * r;
  const cplx c = kJ * (0.5 * kEta) * std::exp(-kJ * kr) / r;
  const cplx tr = -(1.0 + 1.0 / (kJ * kr) - 1.0 / (kr * kr));
  const cplx rd = (2.0 / (kJ * kr)) * (1.0 + 1.0 / (kJ * kr));
  cplx e[3];
  for (int k = 0; k < 3; ++k) e[k] = c * ((p[k] - pr * u[k]) * tr + pr * u[k] * rd);
  return {e[0], e[1], e[2]};
}

struct Five {
  cplx erv, ezv, erh, ezh, eph;
};
Five run_gwave() {
  Five f;
  gwave(f.erv, f.ezv, f.erh, f.ezh, f.eph);
  return f;
}

// Geometry of one path of length |(rho, z)| from a source at height hs to a
// point at horizontal distance rho and height ho.
void set_paths(double rho, double hs, double ho, cplx cdir, cplx cimg) {
  gwav.zdir = ho - hs;
  gwav.rdir = std::sqrt(rho * rho + gwav.zdir * gwav.zdir);
  gwav.zimg = ho + hs;
  gwav.rimg = std::sqrt(rho * rho + gwav.zimg * gwav.zimg);
  gwav.cdir = cdir;
  gwav.cimg = cimg;
}

// Components of the closed form in the routine's frame: for a vertical
// element the radial (along the horizontal offset) and vertical field; for
// an element along x with the point on the x axis the radial and vertical
// field, and with the point on the y axis the azimuthal field (along -x).
Five closed_form(double rho, double dz, double sign_h) {
  const double pz[3] = {0, 0, 1}, px[3] = {sign_h, 0, 0};
  const double on_x[3] = {rho, 0, dz}, on_y[3] = {0, rho, dz};
  const Vec v = element_field(pz, on_x);
  const Vec hx = element_field(px, on_x);
  const Vec hy = element_field(px, on_y);
  return {v.x, v.z, hx.x, hx.z, -hy.x};
}

void expect_close(const Five& got, const Five& want, double tol, const char* what) {
  const cplx g[5] = {got.erv, got.ezv, got.erh, got.ezh, got.eph};
  const cplx w[5] = {want.erv, want.ezv, want.erh, want.ezh, want.eph};
  double scale = 0.0;
  for (const cplx& x : w) scale = std::max(scale, std::abs(x));
  ASSERT_GT(scale, 0.0);
  const char* names[5] = {"erv", "ezv", "erh", "ezh", "eph"};
  for (int k = 0; k < 5; ++k)
    EXPECT_LE(std::abs(g[k] - w[k]), tol * scale)
        << what << " " << names[k] << ": got " << g[k] << " want " << w[k];
}

struct PathCase {
  double rho, hs, ho;
};
const PathCase kPaths[] = {{0.3, 0.1, 0.25}, {2.0, 0.5, 0.0}, {0.05, 0.2, 1.0}, {7.0, 0.0, 3.0}};

// Direct path alone (image factor 0): the five values are the free-space
// field of the element; the two agree to rounding (1e-12 of the largest).
TEST(Gwave, DirectPathIsTheCurrentElementField) {
  gwav.ugw = 1.0 / std::sqrt(cplx(10.0, -5.0));
  gwav.ugw2 = gwav.ugw * gwav.ugw;
  for (const PathCase& c : kPaths) {
    set_paths(c.rho, c.hs, c.ho, std::exp(-kJ * (kK * std::hypot(c.rho, c.ho - c.hs))), 0.0);
    expect_close(run_gwave(), closed_form(c.rho, c.ho - c.hs, 1.0), 1e-12, "direct");
  }
}

// A ground of vanishing surface impedance (|u| = 1e-7) is a perfect
// conductor: direct field plus the image element's field, the image of a
// vertical element of the same sign and of a horizontal one reversed. The
// ground-wave terms that remain are of order |u|: tolerance 1e-5.
TEST(Gwave, PerfectGroundLimitIsImageTheory) {
  gwav.ugw = 1e-7 * cplx(1.0, -1.0) / std::sqrt(2.0);
  gwav.ugw2 = gwav.ugw * gwav.ugw;
  for (const PathCase& c : kPaths) {
    const double rd = std::hypot(c.rho, c.ho - c.hs), ri = std::hypot(c.rho, c.ho + c.hs);
    set_paths(c.rho, c.hs, c.ho, std::exp(-kJ * (kK * rd)), std::exp(-kJ * (kK * ri)));
    const Five d = closed_form(c.rho, c.ho - c.hs, 1.0);
    const Five i = closed_form(c.rho, c.ho + c.hs, -1.0);
    const Five want{d.erv + i.erv, d.ezv + i.ezv, d.erh + i.erh, d.ezh + i.ezh, d.eph + i.eph};
    expect_close(run_gwave(), want, 1e-5, "perfect ground");
  }
}

// With the direct path switched off as the Sommerfeld field of a distant
// source switches it (cdir = 0, rdir = zdir = 1) nothing of it remains:
// the values are those of the image path alone, exactly.
TEST(Gwave, DirectPathOffLeavesTheImagePath) {
  gwav.ugw = 1.0 / std::sqrt(cplx(4.0, -18.0));
  gwav.ugw2 = gwav.ugw * gwav.ugw;
  set_paths(3.0, 0.2, 0.4, 0.0, std::exp(-kJ * 2.0));
  gwav.rdir = 1.0;
  gwav.zdir = 1.0;
  const Five a = run_gwave();
  gwav.rdir = 5.0;
  gwav.zdir = -0.3;
  const Five b = run_gwave();
  EXPECT_EQ(a.erv, b.erv);
  EXPECT_EQ(a.ezv, b.ezv);
  EXPECT_EQ(a.erh, b.erh);
  EXPECT_EQ(a.ezh, b.ezh);
  EXPECT_EQ(a.eph, b.eph);
}

}  // namespace
}  // namespace orv
