// Far field of current elements over the grounds the pattern knows, against
// image theory: a short segment (a Hertzian dipole) or a patch at r0
// radiates, without the factor exp(-j k r)/r,
//   E = C exp(j k rhat.r0) (p.theta_hat, p.phi_hat)   (p its unit current),
// with C = -j (eta/2) I L for a segment (eta/2 = 2 pi 29.97922085) and
// -j 188.365 J A for a patch, and the ground adds the image at the point
// mirrored in the reflecting plane, its theta part times the reflection
// coefficient of the wave polarised in the plane of incidence and its phi
// part times that of the wave polarised across it. The coefficients are the
// textbook forms for a half space of complex relative permittivity eps at
// incidence theta:
//   G_tm = (eps cos - sqrt(eps - sin^2)) / (eps cos + sqrt(eps - sin^2)),
//   G_te = (cos - sqrt(eps - sin^2)) / (cos + sqrt(eps - sin^2)),
// (1 and -1 over perfect ground), and for a radial-wire screen the surface
// of normalised impedance Z (the screen's impedance in parallel with the
// ground's) by Snell's law, cos_t = sqrt(1 - Z^2 sin^2):
//   G_tm = (cos - Z cos_t) / (cos + Z cos_t),
//   G_te = (Z cos - cos_t) / (Z cos + cos_t).
// The image of the horizontal part of p is p's horizontal part negated.
// Last, the horizon over ground, whose printed digits are the rounding of
// the field's terms: a deck's pattern lines there, exactly.
#include "fields/far_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "support/deck_run.h"
#include "support/structure_fixture.h"

namespace orv {
namespace {

constexpr double kPi = 3.141592653589793;

struct Coefficients {
  cplx tm, te;
};

Coefficients half_space(cplx eps, double th) {
  const double c = std::cos(th), s = std::sin(th);
  const cplx r = std::sqrt(eps - s * s);
  return {(eps * c - r) / (eps * c + r), (c - r) / (c + r)};
}

Coefficients impedance_surface(cplx z, double th) {
  const double c = std::cos(th), s = std::sin(th);
  const cplx ct = std::sqrt(1.0 - z * z * (s * s));
  return {(c - z * ct) / (c + z * ct), (z * c - ct) / (z * c + ct)};
}

// The radial-wire screen of n wires of radius a (wavelengths) at distance d
// from its centre: the screen's surface impedance j 2367.067 / n * d' ln(d'
// / (n a)) ohms with d' = d + n a, in parallel with the ground's eta zsurf,
// normalised to eta = 376.73 (single precision).
cplx screen_impedance(double d, int n, double a, cplx zsurf) {
  const double eta = double(376.73f);
  const double dp = d + n * a;
  const cplx zs = cplx(0.0, 2367.067 / n) * (dp * std::log(dp / (n * a)));
  return 1.0 / (1.0 / zs + 1.0 / (eta * zsurf)) / eta;
}

enum class Ground { free, perfect, half_space, screen };

struct Row {
  const char* what;
  bool patch;
  double x, y, z;     // element centre (wavelengths)
  double px, py, pz;  // current direction
  double th, ph;      // direction of the field (radians)
  int ifarp;          // far-field mode
  Ground reflect;     // what reflects this element's image
  double plane;       // depth of the reflecting plane below z = 0
};

// The medium of the ground, a second medium beyond a cliff, and the screen.
const cplx eps1(12.0, -3.6), eps2(5.0, -0.4);
constexpr int n_wires = 30;
constexpr double wire_radius = 2e-4, screen_length = 0.4, cliff_edge = 0.25, cliff_height = 0.3;

// Reflection points lie tan(theta) z from the element along phi.
const Row rows[] = {
    {"segment, free space", false, 0.1, -0.2, 0.3, 0.3, 0.4, 0.5, 0.7, 1.1, 0, Ground::free, 0},
    {"patch, free space", true, 0.1, -0.2, 0.3, 0.3, 0.4, 0.5, 2.2, -0.6, 0, Ground::free, 0},
    {"vertical segment, perfect ground", false, 0, 0, 0.2, 0, 0, 1, 0.9, 0.4, 0, Ground::perfect,
     0},
    {"tilted segment, perfect ground", false, 0.1, 0.2, 0.3, 1, 0.5, 0.7, 0.5, 2.0, 0,
     Ground::perfect, 0},
    {"tilted patch, perfect ground", true, 0.1, 0.2, 0.3, 1, 0.5, 0.7, 1.2, -2.5, 0,
     Ground::perfect, 0},
    {"vertical segment, finite ground", false, 0, 0, 0.2, 0, 0, 1, 1.2, 0.0, 0, Ground::half_space,
     0},
    {"horizontal segment, finite ground", false, 0.1, 0, 0.15, 1, 0, 0, 0.8, 0.6, 0,
     Ground::half_space, 0},
    {"tilted segment, finite ground", false, 0.1, 0.2, 0.3, 1, -0.5, 0.7, 1.4, 2.6, 1,
     Ground::half_space, 0},
    {"tilted patch, finite ground", true, 0.1, 0.2, 0.3, 1, -0.5, 0.7, 0.6, -1.0, 0,
     Ground::half_space, 0},
    // Reflection point at x = 0.1 + tan(0.9) 0.3 = 0.48 beyond the edge
    // x = 0.25: the second medium, its plane the cliff's height lower.
    {"linear cliff, beyond the edge", false, 0.1, 0.0, 0.3, 1, 0.5, 0.7, 0.9, 0.0, 2,
     Ground::half_space, cliff_height},
    // At phi = pi the reflection point is at x = -0.28: the near ground.
    {"linear cliff, before the edge", false, 0.1, 0.0, 0.3, 1, 0.5, 0.7, 0.9, kPi, 2,
     Ground::half_space, 0},
    // Radius 0.24 against the circle of 0.25: the near ground.
    {"circular cliff, inside the circle", false, 0.0, 0.14, 0.1, 0.2, 0.3, 1, 0.8, 1.5, 3,
     Ground::half_space, 0},
    {"circular cliff, outside the circle", false, 0.0, 0.2, 0.1, 0.2, 0.3, 1, 0.8, 1.5, 3,
     Ground::half_space, cliff_height},
    // Radius 0.26 on the screen of 0.4.
    {"screen, on the screen", false, 0.1, 0.0, 0.2, 1, 0.5, 0.7, 0.7, 0.0, 4, Ground::screen, 0},
    {"screen, beyond the screen", false, 0.1, 0.0, 0.4, 1, 0.5, 0.7, 0.9, 0.0, 4,
     Ground::half_space, 0},
    {"screen and linear cliff, beyond both", false, 0.1, 0.0, 0.4, 1, 0.5, 0.7, 0.9, 0.0, 5,
     Ground::half_space, cliff_height},
    {"screen and circular cliff, on the screen", false, 0.1, 0.0, 0.2, 1, 0.5, 0.7, 0.7, 0.0, 6,
     Ground::screen, 0},
    // Cliffs and screens leave patches to the plain ground.
    {"patch over a screen and a cliff", true, 0.1, 0.0, 0.2, 1, 0.5, 0.7, 0.7, 0.0, 5,
     Ground::half_space, 0},
};

// The element's far field by image theory, for unit current and size.
void expected(const Row& r, const Coefficients& g, cplx& eth, cplx& eph) {
  const double n = std::sqrt(r.px * r.px + r.py * r.py + r.pz * r.pz);
  const double px = r.px / n, py = r.py / n, pz = r.pz / n;
  const double c = std::cos(r.th), s = std::sin(r.th);
  const double cp = std::cos(r.ph), sp = std::sin(r.ph);
  // theta_hat = (c cp, c sp, -s), phi_hat = (-sp, cp, 0).
  const double horiz_th = c * (px * cp + py * sp), vert_th = -s * pz;
  const double p_ph = -px * sp + py * cp;
  const double k = 2.0 * kPi;
  const double along = s * (cp * r.x + sp * r.y);
  const cplx direct = std::exp(cplx(0.0, k * (along + c * r.z)));
  const cplx image = std::exp(cplx(0.0, k * (along - c * (r.z + 2.0 * r.plane))));
  eth = direct * (horiz_th + vert_th) + g.tm * image * (vert_th - horiz_th);
  eph = (direct + g.te * image) * p_ph;
}

TEST(FarFieldGround, CurrentElementsByImageTheory) {
  const cplx zsurf1 = 1.0 / std::sqrt(eps1);
  for (const Row& r : rows) {
    test::clear_field_blocks();
    const double len = 1e-4, area = 1e-4;
    cplx scale;  // C for a unit current
    if (r.patch) {
      const double t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};
      test::add_patch(r.x, r.y, r.z, t1, t2, area);
      const double n = std::sqrt(r.px * r.px + r.py * r.py + r.pz * r.pz);
      crnt.curvec[1] = r.px / n;
      crnt.curvec[2] = r.py / n;
      crnt.curvec[3] = r.pz / n;
      scale = cplx(0.0, -double(188.365f)) * area;
    } else {
      const int i = test::add_segment(r.x, r.y, r.z, r.px, r.py, r.pz, len, 1e-5);
      test::set_segment_current(i, 1.0, 0.0, 0.0);
      scale = cplx(0.0, -2.0 * kPi * 29.97922085) * len;
    }
    Coefficients g{0.0, 0.0};
    switch (r.reflect) {
      case Ground::free: break;
      case Ground::perfect: g = {1.0, -1.0}; break;
      case Ground::half_space: g = half_space(r.plane > 0 ? eps2 : eps1, r.th); break;
      case Ground::screen: {
        const double t = std::tan(r.th) * r.z;
        const double d = std::hypot(r.x + t * std::cos(r.ph), r.y + t * std::sin(r.ph));
        g = impedance_surface(screen_impedance(d, n_wires, wire_radius, zsurf1), r.th);
        break;
      }
    }
    if (r.reflect != Ground::free) {
      gnd.ignd = 2;
      gnd.igtyp = r.reflect == Ground::perfect ? 1 : 0;
      gnd.zsurf = zsurf1;
      gnd.ifarp = r.ifarp;
      gnd.zsurf2 = 1.0 / std::sqrt(eps2);
      gnd.cldw = cliff_edge;
      gnd.clhw = cliff_height;
      gnd.nscrw = n_wires;
      gnd.scrlw = screen_length;
      gnd.scrt1 = cplx(0.0, 2367.067 / n_wires);
      gnd.scrt2 = n_wires * wire_radius;
    }
    cplx eth, eph, wth, wph;
    ffld(r.th, r.ph, eth, eph);
    expected(r, g, wth, wph);
    wth *= scale;
    wph *= scale;
    // A segment of length L with a uniform current radiates as the dipole
    // times sin(pi L w)/(pi L w) (w = -u.p, direct and image): below
    // (pi L)^2 / 6 = 1.6e-8 of C for L = 1e-4. A patch is the element
    // itself: rounding only. 1e-7 of |C|.
    const double tol = 1e-7 * std::abs(scale);
    EXPECT_LE(std::abs(eth - wth), tol) << r.what << ": E theta " << eth << " against " << wth;
    EXPECT_LE(std::abs(eph - wph), tol) << r.what << ": E phi " << eph << " against " << wph;
  }
}

// At the horizon over ground (theta of 90 degrees times the report's
// 0.01745329252, so cos theta = -5e-12) the direct and the image field
// cancel to about 1e-11 of either, and the printed field is what the
// rounding of the terms leaves: no high-precision value of the field
// tells one rounding from another there, the printed digits do. These
// lines are the system's own for the library's sines of s, el + s and el -
// s; forming sin(el +- s) by the angle-sum rule, or a faster sine with an
// ulp of difference, changes digits in most of them.
TEST(FarFieldGround, HorizonDigitsOverFiniteGround) {
  const test::DeckRun run =
      test::run_fixture("fields/decks/horizon_finite_ground.deck");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> want = {
      "   90.00     0.00    -999.99 -999.99 -999.99    0.00000     0.00            8.30902E-12   -59.25    2.08081E-12   174.45",
      "   90.00    30.00    -999.99 -999.99 -999.99    0.00000     0.00            7.60517E-12   -46.24    2.31550E-13  -172.71",
      "   90.00    60.00    -999.99 -999.99 -999.99    0.00000     0.00            8.03811E-12   -54.24    1.63734E-12    -0.59",
      "   90.00    90.00    -999.99 -999.99 -999.99    0.00000     0.00            9.42608E-12   -80.48    3.29301E-12   -26.79",
      "   90.00   120.00    -999.99 -999.99 -999.99    0.00000     0.00            1.10593E-11  -116.77    4.13634E-12   -63.82",
      "   90.00   150.00    -999.99 -999.99 -999.99    0.00000     0.00            1.20330E-11  -153.11    3.65374E-12  -101.75",
      "   90.00   180.00    -999.99 -999.99 -999.99    0.00000     0.00            1.21466E-11   179.69    2.13227E-12  -130.71",
      "   90.00   210.00    -999.99 -999.99 -999.99    0.00000     0.00            1.20139E-11   168.23    2.38261E-13  -143.09",
      "   90.00   240.00    -999.99 -999.99 -999.99    0.00000     0.00            1.21082E-11   175.23    1.68060E-12    44.49",
      "   90.00   270.00    -999.99 -999.99 -999.99    0.00000     0.00            1.21254E-11  -160.96    3.34877E-12    69.94",
      "   90.00   300.00    -999.99 -999.99 -999.99    0.00000     0.00            1.13858E-11  -126.09    4.14457E-12   106.54",
      "   90.00   330.00    -999.99 -999.99 -999.99    0.00000     0.00            9.84305E-12   -88.86    3.60463E-12   144.75",
      "   90.00   360.00    -999.99 -999.99 -999.99    0.00000     0.00            8.30910E-12   -59.25    2.08081E-12   174.45",
  };
  EXPECT_EQ(test::lines_with(run.report, "   90.00  "), want);
}

}  // namespace
}  // namespace orv
