// Far field of segments and patches: closed forms, image theory, the
// Brewster angle, and the equivalence of the cliff and screen modes with the
// plain ground where they must agree.
#include "fields/far_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/blocks.h"
#include "support/structure_fixture.h"

namespace orv {
namespace {

constexpr double kPi = 3.141592653589793;

struct Seg {
  double x, y, z;     // centre (wavelengths)
  double dx, dy, dz;  // direction (normalised here)
  double len;
  cplx a, b, c;       // current coefficients
};

void clear_blocks() {
  test::clear_field_blocks();
  gnd.ifarp = 0;
}

void load(const std::vector<Seg>& segs) {
  test::load_current_segments(segs, [](const Seg&) { return 1e-3; });
}

// Image of a segment in a perfectly conducting plane z = zp: the current
// vector (Ix, Iy, Iz) at a point becomes (-Ix, -Iy, Iz) at the mirrored
// point; as a segment, direction (dx, dy, -dz) with the current negated.
Seg perfect_image(const Seg& s, double zp = 0.0) {
  Seg m = s;
  m.z = 2.0 * zp - s.z;
  m.dz = -s.dz;
  m.a = -s.a;
  m.b = -s.b;
  m.c = -s.c;
  return m;
}

// The radiation integral done numerically: E = K 2 pi Int I(s) exp(j 2 pi
// u.r(s)) ds d, K = -j 29.97922085; returns (E.theta_hat, E.phi_hat).
void numeric_field(const std::vector<Seg>& segs, double th, double ph, cplx& eth,
                   cplx& eph) {
  const double ux = std::sin(th) * std::cos(ph), uy = std::sin(th) * std::sin(ph),
               uz = std::cos(th);
  const double tx = std::cos(th) * std::cos(ph), ty = std::cos(th) * std::sin(ph),
               tz = -std::sin(th);
  const double px = -std::sin(ph), py = std::cos(ph);
  cplx ex = 0.0, ey = 0.0, ez = 0.0;
  for (const Seg& s : segs) {
    const double n = std::sqrt(s.dx * s.dx + s.dy * s.dy + s.dz * s.dz);
    const double dx = s.dx / n, dy = s.dy / n, dz = s.dz / n;
    const int m = 2000;  // Simpson panels
    const double h = s.len / m;
    cplx sum = 0.0;
    for (int k = 0; k <= m; ++k) {
      const double t = -0.5 * s.len + k * h;
      const cplx cur = s.a + s.b * std::sin(2 * kPi * t) + s.c * std::cos(2 * kPi * t);
      const double psi =
          2 * kPi * (ux * (s.x + t * dx) + uy * (s.y + t * dy) + uz * (s.z + t * dz));
      const double w = (k == 0 || k == m) ? 1.0 : (k % 2 ? 4.0 : 2.0);
      sum += w * cur * std::exp(cplx(0.0, psi));
    }
    sum *= h / 3.0 * 2 * kPi * cplx(0.0, -29.97922085);
    ex += sum * dx;
    ey += sum * dy;
    ez += sum * dz;
  }
  eth = ex * tx + ey * ty + ez * tz;
  eph = ex * px + ey * py;
}

void expect_close(cplx got, cplx want, double tol, double scale, const char* what) {
  // Relative to the larger of the field scale and the value itself.
  const double ref = std::max(scale, std::abs(want));
  ASSERT_GT(ref, 0.0) << what;
  EXPECT_LE(std::abs(got - want), tol * ref)
      << what << ": got " << got << " want " << want << " tol " << tol * ref;
}

TEST(FarField, SegmentsMatchTheRadiationIntegral) {
  // Simpson's rule with 2000 panels on these smooth integrands is exact to
  // ~1e-13; the series forms near omega = 0 and end-fire err by < 1e-14.
  const std::vector<Seg> segs = {
      {0.1, -0.2, 0.3, 0.3, 0.4, 0.5, 0.12, {1.0, 0.5}, {0.2, -0.3}, {-0.4, 0.1}},
      {-0.3, 0.2, 0.05, 0.0, 0.0, 1.0, 0.05, {0.0, 1.0}, {0.0, 0.0}, {0.0, 0.0}},
      {0.0, 0.0, -0.1, 1.0, 0.0, 0.0, 0.25, {0.3, 0.0}, {0.0, 0.7}, {0.5, 0.0}},
  };
  clear_blocks();
  load(segs);
  const double dirs[][2] = {{0.3, 0.2}, {1.2, 2.5}, {kPi / 2, 0.0} /* broadside to x */,
                            {0.0, 0.0} /* end-fire of the z segment */,
                            {kPi / 2, kPi / 2}, {2.9, -1.0}};
  for (const auto& d : dirs) {
    cplx eth, eph, nth, nph;
    ffld(d[0], d[1], eth, eph);
    numeric_field(segs, d[0], d[1], nth, nph);
    const double scale = std::abs(nth) + std::abs(nph);
    expect_close(eth, nth, 1e-9, scale, "E theta");
    expect_close(eph, nph, 1e-9, scale, "E phi");
  }
}

TEST(FarField, UniformCurrentClosedForm) {
  // A uniform current A on a z segment of length L: E_theta =
  // j (eta/2pi) A sin(theta) sin(pi L cos(theta)) / cos(theta) with
  // eta/2pi = 2*29.97922085; exact up to rounding.
  clear_blocks();
  const double len = 0.3;
  load({{0, 0, 0, 0, 0, 1, len, {1.0, 0.0}, {0, 0}, {0, 0}}});
  for (double th : {0.2, 0.7, 1.3, kPi / 2, 2.4}) {
    cplx eth, eph;
    ffld(th, 0.4, eth, eph);
    const double c = std::cos(th);
    const double f = std::fabs(c) < 1e-12 ? kPi * len : std::sin(kPi * len * c) / c;
    const cplx want(0.0, 2 * 29.97922085 * std::sin(th) * f);
    expect_close(eth, want, 1e-8, 1.0, "uniform segment");
    EXPECT_LE(std::abs(eph), 1e-12);
  }
}

TEST(FarField, NoSourcesGiveZero) {
  clear_blocks();
  cplx eth = 1.0, eph = 1.0;
  ffld(0.5, 0.5, eth, eph);
  EXPECT_EQ(eth, cplx(0.0));  // nothing summed: exact zero is the point
  EXPECT_EQ(eph, cplx(0.0));
}

TEST(FarField, PerfectGroundIsTheImage) {
  const std::vector<Seg> segs = {
      {0.1, 0.2, 0.3, 1.0, 0.5, 0.7, 0.1, {1.0, 0.2}, {0.1, 0.3}, {0.2, -0.1}},
      {-0.2, 0.0, 0.05, 0.0, 0.0, 1.0, 0.1, {0.5, -0.5}, {0.0, 0.2}, {0.3, 0.0}},
  };
  std::vector<Seg> with_image = segs;
  for (const Seg& s : segs) with_image.push_back(perfect_image(s));
  for (double th : {0.1, 0.8, 1.4}) {
    for (double ph : {0.0, 1.1, -2.0}) {
      clear_blocks();
      load(with_image);
      cplx fth, fph;
      ffld(th, ph, fth, fph);
      clear_blocks();
      load(segs);
      gnd.ignd = 2;
      gnd.igtyp = 1;
      cplx gth, gph;
      ffld(th, ph, gth, gph);
      const double scale = std::abs(fth) + std::abs(fph);
      // Two summations of the same terms in another order: rounding only.
      expect_close(gth, fth, 1e-12, scale, "perfect ground theta");
      expect_close(gph, fph, 1e-12, scale, "perfect ground phi");
    }
  }
}

TEST(FarField, HorizonCancelsHorizontalAndDoublesVertical) {
  const double th = kPi / 2;
  struct Case {
    Seg seg;
    double factor;  // |ground| / |free space| at the horizon
  } cases[] = {
      {{0, 0, 0.25, 1, 0, 0, 0.1, {1, 0}, {0, 0}, {0, 0}}, 0.0},
      {{0, 0, 0.25, 0, 0, 1, 0.1, {1, 0}, {0, 0}, {0, 0}}, 2.0},
  };
  for (const Case& c : cases) {
    clear_blocks();
    load({c.seg});
    cplx fth, fph;
    ffld(th, kPi / 2, fth, fph);  // broadside to both segments
    gnd.ignd = 2;
    gnd.igtyp = 1;
    cplx gth, gph;
    ffld(th, kPi / 2, gth, gph);
    const double free = std::hypot(std::abs(fth), std::abs(fph));
    const double grd = std::hypot(std::abs(gth), std::abs(gph));
    ASSERT_GT(free, 0.0);
    // cos(pi/2) in double is 6e-17: the image phase is off by ~1e-16.
    EXPECT_NEAR(grd / free, c.factor, 1e-12);
  }
}

TEST(FarField, BrewsterAngleHasNoVerticalReflection) {
  // Lossless ground of relative permittivity 4: zsurf = 1/2, and at
  // tan(theta) = 2 the vertical coefficient vanishes, so a vertical segment
  // radiates as in free space. Rounding of the coefficient only: 1e-12.
  const double th = std::atan(2.0);
  clear_blocks();
  load({{0.1, 0.0, 0.3, 0, 0, 1, 0.1, {1, 0.5}, {0.2, 0}, {0, 0.1}}});
  cplx fth, fph;
  ffld(th, 0.7, fth, fph);
  gnd.ignd = 2;
  gnd.igtyp = 0;
  gnd.zsurf = 0.5;
  cplx gth, gph;
  ffld(th, 0.7, gth, gph);
  expect_close(gth, fth, 1e-12, std::abs(fth), "Brewster theta");
  EXPECT_LE(std::abs(gph), 1e-12 * std::abs(fth));
  // Away from the Brewster angle the ground does reflect.
  ffld(th + 0.3, 0.7, gth, gph);
  gnd.ignd = 1;
  ffld(th + 0.3, 0.7, fth, fph);
  EXPECT_GT(std::abs(gth - fth), 1e-3 * std::abs(fth));
}

// The modes that must agree with the plain reflection-coefficient ground.
TEST(FarField, CliffAndScreenModesReduceToPlainGround) {
  const std::vector<Seg> segs = {
      {0.1, 0.2, 0.3, 1.0, 0.5, 0.7, 0.1, {1.0, 0.2}, {0.1, 0.3}, {0.2, -0.1}},
      {-0.2, 0.0, 0.15, 0.0, 0.0, 1.0, 0.1, {0.5, -0.5}, {0.0, 0.2}, {0.3, 0.0}},
  };
  struct Case {
    const char* what;
    int mode;
    double cldw, clhw, scrlw;
    int nscrw;
  } cases[] = {
      {"mode 1 is mode 0", 1, 0, 0, 0, 0},
      {"linear cliff beyond every reflection point", 2, 1e6, 0.3, 0, 0},
      {"circular cliff beyond every reflection point", 3, 1e6, 0.3, 0, 0},
      {"screen shorter than any reflection distance", 4, 0, 0, 1e-6, 8},
      {"no screen wires: the screen is absent", 4, 0, 0, 5.0, 0},
      {"no screen wires, cliff far away", 5, 1e6, 0.3, 5.0, 0},
      {"no screen wires, circular cliff far away", 6, 1e6, 0.3, 5.0, 0},
  };
  const cplx zs = 1.0 / std::sqrt(cplx(10.0, -3.0));
  for (const Case& c : cases) {
    for (double th : {0.3, 1.0}) {
      clear_blocks();
      load(segs);
      gnd.ignd = 2;
      gnd.igtyp = 0;
      gnd.zsurf = zs;
      gnd.zsurf2 = 1.0 / std::sqrt(cplx(30.0, -1.0));
      cplx pth, pph;
      ffld(th, 0.6, pth, pph);
      gnd.ifarp = c.mode;
      gnd.cldw = c.cldw;
      gnd.clhw = c.clhw;
      gnd.scrlw = c.scrlw;
      gnd.nscrw = c.nscrw;
      gnd.scrt2 = c.nscrw * 1e-4;
      gnd.scrt1 = c.nscrw ? cplx(0.0, 2367.067 / c.nscrw) : cplx(0.0);
      cplx mth, mph;
      ffld(th, 0.6, mth, mph);
      const double scale = std::abs(pth) + std::abs(pph);
      ASSERT_TRUE(std::isfinite(std::abs(mth)) && std::isfinite(std::abs(mph))) << c.what;
      // Reflection of each term rather than of the sum: rounding only.
      expect_close(mth, pth, 1e-12, scale, c.what);
      expect_close(mph, pph, 1e-12, scale, c.what);
    }
  }
}

TEST(FarField, CliffDropIsAnImageInTheLowerPlane) {
  // Everything beyond a linear cliff of height h over a perfect second
  // medium (zsurf2 = 0): the image lies mirrored in the plane z = -h.
  const double h = 0.35;
  const std::vector<Seg> segs = {
      {0.1, 0.2, 0.3, 1.0, 0.5, 0.7, 0.1, {1.0, 0.2}, {0.1, 0.3}, {0.2, -0.1}},
      {-0.2, 0.0, 0.15, 0.0, 0.0, 1.0, 0.1, {0.5, -0.5}, {0.0, 0.2}, {0.3, 0.0}},
  };
  std::vector<Seg> with_image = segs;
  for (const Seg& s : segs) with_image.push_back(perfect_image(s, -h));
  for (double th : {0.2, 0.9, 1.3}) {
    clear_blocks();
    load(with_image);
    cplx fth, fph;
    ffld(th, 0.4, fth, fph);
    clear_blocks();
    load(segs);
    gnd.ignd = 2;
    gnd.igtyp = 1;
    gnd.ifarp = 2;
    gnd.cldw = -1e6;
    gnd.clhw = h;
    gnd.zsurf2 = 0.0;
    cplx gth, gph;
    ffld(th, 0.4, gth, gph);
    const double scale = std::abs(fth) + std::abs(fph);
    expect_close(gth, fth, 1e-11, scale, "cliff theta");
    expect_close(gph, fph, 1e-11, scale, "cliff phi");
  }
}

TEST(FarField, ScreenCentreIsPerfectGround) {
  // A segment whose reflection point is the screen centre (x = y = 0 and
  // seen from straight above) is reflected as by a perfect ground.
  clear_blocks();
  load({{0, 0, 0.2, 1, 0, 0, 0.1, {1, 0}, {0, 0}, {0, 0}}});
  gnd.ignd = 2;
  gnd.igtyp = 1;
  cplx pth, pph;
  ffld(0.0, 0.0, pth, pph);
  gnd.igtyp = 0;
  gnd.zsurf = 1.0 / std::sqrt(cplx(10.0, -3.0));
  gnd.ifarp = 4;
  gnd.nscrw = 16;
  gnd.scrlw = 0.5;
  gnd.scrt2 = 16 * 1e-4;
  gnd.scrt1 = cplx(0.0, 2367.067 / 16);
  cplx sth, sph;
  ffld(0.0, 0.0, sth, sph);
  // ln(d'/scrt2) = 0 at d = 0 exactly: Zs = 0 and the pair is (-1, -1).
  expect_close(sth, pth, 1e-12, std::abs(pth) + std::abs(pph), "screen centre theta");
  expect_close(sph, pph, 1e-12, std::abs(pth) + std::abs(pph), "screen centre phi");
}

TEST(FarField, PatchIsACurrentElement) {
  // A patch of area A carrying J radiates as a segment of length L = A
  // with uniform current J, in the limit L -> 0: the segment's T is
  // 2 pi L J (1 - O(L^2)), and K 2 pi = 188.3651 vs the patch's 188.365
  // (a single-precision constant): agreement to 2e-6.
  const double area = 1e-4;
  const cplx jx(0.3, 0.1), jy(-0.2, 0.4), jz(0.5, 0.0);
  const double jn = std::sqrt(std::norm(jx) + std::norm(jy) + std::norm(jz));
  const cplx zs = 1.0 / std::sqrt(cplx(7.0, -2.0));
  for (int ground = 0; ground <= 2; ++ground) {
    for (double th : {0.3, 1.1}) {
      clear_blocks();
      const int p = maxSEG;
      data.npat = 1;
      data.segx[p] = 0.1;
      data.segy[p] = -0.2;
      data.segz[p] = 0.3;
      parea(p) = area;
      crnt.curvec[1] = jx;
      crnt.curvec[2] = jy;
      crnt.curvec[3] = jz;
      if (ground) {
        gnd.ignd = 2;
        gnd.igtyp = ground == 1 ? 1 : 0;
        gnd.zsurf = zs;
      }
      cplx pth, pph;
      ffld(th, 0.5, pth, pph);

      // Three short segments carrying the components, same centre.
      clear_blocks();
      // Segment current I (in a length L) with I*L = J*A component-wise:
      // the coefficient A of each axis segment is |J_c| * area / L.
      const double len = 1e-4;
      auto seg = [&](double dx, double dy, double dz, cplx j) {
        return Seg{0.1, -0.2, 0.3, dx, dy, dz, len, j * area / len, {0, 0}, {0, 0}};
      };
      load({seg(1, 0, 0, jx), seg(0, 1, 0, jy), seg(0, 0, 1, jz)});
      if (ground) {
        gnd.ignd = 2;
        gnd.igtyp = ground == 1 ? 1 : 0;
        gnd.zsurf = zs;
      }
      cplx sth, sph;
      ffld(th, 0.5, sth, sph);
      const double scale = area * jn * 188.365;
      expect_close(pth, sth, 2e-6, scale, "patch theta");
      expect_close(pph, sph, 2e-6, scale, "patch phi");
    }
  }
}

}  // namespace
}  // namespace orv
