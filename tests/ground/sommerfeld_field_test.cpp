// Ground correction of a current element: over a nearly perfect ground the
// ground-wave method leaves nothing beyond the image that the image pass
// already took off; the field is mirror-symmetric about the vertical plane
// of a horizontal source; the grid and ground-wave methods meet at the
// switch distance over real grids; the Romberg integral along the source
// agrees with a fine independent quadrature of the same integrand; the
// refused and the empty interval.
#include "ground/sommerfeld_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/blocks.h"
#include "common/report.h"
#include "ground/grid_interpolation.h"
#include "ground/sommerfeld_grid.h"

namespace orv {
namespace {

struct Source {
  double x, y, z, dx, dy, dz, len;
};

// The source in dataj and the method and direction members of incom as the
// segment field routine sets them.
void load(const Source& s, int igmode) {
  const double n = std::sqrt(s.dx * s.dx + s.dy * s.dy + s.dz * s.dz);
  dataj.xcj = s.x;
  dataj.ycj = s.y;
  dataj.zcj = s.z;
  dataj.dxj = s.dx / n;
  dataj.dyj = s.dy / n;
  dataj.dzj = s.dz / n;
  dataj.sj = s.len;
  const double h = std::hypot(dataj.dxj, dataj.dyj);
  if (h < 1e-5) {
    incom.hdir = 0.0;
    incom.hdirx = 1.0;
    incom.hdiry = 0.0;
  } else {
    incom.hdir = h;
    incom.hdirx = dataj.dxj / h;
    incom.hdiry = dataj.dyj / h;
  }
  incom.igmode = igmode;
}

void observe(double x, double y, double z) {
  incom.xobs = x;
  incom.yobs = y;
  incom.zobs = z;
}

void set_ground(cplx eps) {
  gwav.ugw = 1.0 / std::sqrt(eps);
  gwav.ugw2 = gwav.ugw * gwav.ugw;
  gnd.frefl = (eps - 1.0) / (eps + 1.0);
}

double norm3(const cplx* e) { return std::sqrt(std::norm(e[1]) + std::norm(e[2]) + std::norm(e[3])); }

const Source kSources[] = {
    {0.1, -0.2, 0.3, 1, 0, 0, 0.1},     // horizontal
    {0.0, 0.0, 0.25, 0, 0, 1, 0.08},    // vertical
    {-0.3, 0.2, 0.4, 1, 2, 1.5, 0.12},  // slanted
};

// Over a ground of permittivity 1e14 (|u| = 1e-7) image theory is exact, so
// the correction to the image field must vanish: what remains is of order
// |u| times the image field, whose size is about 188 sj / R, plus the
// difference of the two constants the field is built with: 188.367 in the
// ground wave and 4 pi^2 * 4.77134 = 188.3647 in the image field taken off
// (1.2e-5 relative). Tolerance 3e-5 of 188 sj / R.
TEST(Sflds, GroundWaveCorrectionVanishesOverPerfectGround) {
  set_ground(cplx(1e14, -1e14));
  for (const Source& s : kSources) {
    load(s, 2);
    const double pts[3][3] = {{2.0, 1.0, 0.5}, {-1.5, 0.3, 0.05}, {0.4, -3.0, 1.2}};
    for (const auto& obs : pts) {
      observe(obs[0], obs[1], obs[2]);
      cplx e[10];
      sflds(0.0, e);
      const double scale = 188.367 * s.len / gwav.rimg;
      EXPECT_LE(norm3(e), 3e-5 * scale) << "source at z " << s.z << " point x " << obs[0];
    }
  }
}

// The ground-wave method takes the segment as one element: its sine terms
// are exactly zero, its cosine terms the constant terms times
// sin(pi sj)/(pi sj) (to rounding, 1e-15).
TEST(Sflds, GroundWaveMethodTermsOfASegment) {
  set_ground(cplx(10.0, -18.0));
  load(kSources[2], 2);
  observe(1.7, -0.4, 0.3);
  cplx e[10];
  sflds(0.0, e);
  const double sinc = std::sin(3.141592654 * dataj.sj) / (3.141592654 * dataj.sj);
  ASSERT_GT(norm3(e), 0.0);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(e[k + 3], cplx(0.0));
    EXPECT_LE(std::abs(e[k + 6] - sinc * e[k]), 1e-15 * std::abs(e[k]) + 1e-300);
  }
}

// Grids holding a smooth made-up field (a bicubic in R and the angle with a
// complex coefficient per component): good enough to exercise the geometry
// and the integration without the Sommerfeld integrals.
void fill_smooth_grids() {
  auto value = [](int ic, double r, double th) {
    const cplx a(0.3 * ic, -0.2 + 0.1 * ic);
    return a * (1.0 + r * (0.5 - r) + th * (0.3 + 0.2 * th * th)) + cplx(0.1, 0.05 * ic) * r * th;
  };
  for (int g = 1; g <= 3; ++g)
    for (int ir = 1; ir <= ggrid.nrg[g]; ++ir)
      for (int it = 1; it <= ggrid.nthg[g]; ++it) {
        const double r = ggrid.r1g[g] + ggrid.drg[g] * (ir - 1);
        const double th = ggrid.th1g[g] + ggrid.dthg[g] * (it - 1);
        for (int ic = 1; ic <= 4; ++ic) {
          cplx& v = g == 1   ? ggrid.grd1[ic - 1][it - 1][ir - 1]
                    : g == 2 ? ggrid.grd2[ic - 1][it - 1][ir - 1]
                             : ggrid.grd3[ic - 1][it - 1][ir - 1];
          v = value(ic, r, th);
        }
      }
  reset_interpolation_cache();
}

// A horizontal source along x and two observation points mirrored in the
// vertical plane y = y_source: the x and z components agree and the y
// component changes sign, in both methods (to rounding, 1e-12).
TEST(Sflds, MirrorSymmetryOfAHorizontalSource) {
  fill_smooth_grids();
  set_ground(cplx(6.0, -3.0));
  for (int mode : {1, 2}) {
    const Source s = kSources[0];
    load(s, mode);
    const double d = mode == 1 ? 0.35 : 1.8;
    cplx a[10], b[10];
    observe(s.x + 0.4 * d, s.y + d, 0.2);
    sflds(0.01, a);
    observe(s.x + 0.4 * d, s.y - d, 0.2);
    sflds(0.01, b);
    const double tol = 1e-12 * norm3(a);
    ASSERT_GT(norm3(a), 0.0);
    EXPECT_LE(std::abs(a[1] - b[1]), tol) << "mode " << mode;
    EXPECT_LE(std::abs(a[2] + b[2]), tol) << "mode " << mode;
    EXPECT_LE(std::abs(a[3] - b[3]), tol) << "mode " << mode;
  }
}

// rom2 against composite Simpson's rule with 2000 panels over the segment
// (error far below 1e-8 for this smooth integrand): rom2 accepts a step
// when two levels agree to 1e-4, so the integrals agree to 1e-4 of the
// norm of the constant term's integral; the sine and cosine terms likewise.
TEST(Rom2, AgreesWithAFineQuadrature) {
  fill_smooth_grids();
  set_ground(cplx(6.0, -3.0));
  for (const Source& s : kSources) {
    load(s, 1);
    observe(s.x + 0.15, s.y - 0.1, 0.1);
    cplx sum[10];
    rom2(-0.5 * s.len, 0.5 * s.len, sum, 0.0);
    cplx ref[10] = {};
    const int n = 2000;
    const double h = s.len / n;
    for (int i = 0; i <= n; ++i) {
      cplx e[10];
      sflds(-0.5 * s.len + i * h, e);
      const double w = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
      for (int k = 1; k <= 9; ++k) ref[k] += w * h / 3.0 * e[k];
    }
    const double scale = norm3(ref);
    ASSERT_GT(scale, 0.0);
    for (int k = 1; k <= 9; ++k)
      EXPECT_LE(std::abs(sum[k] - ref[k]), 1e-4 * scale) << "component " << k << " source z " << s.z;
  }
}

// The two methods meet where the segment field routine switches between
// them, about one wavelength from the source's image: the grid integral
// along a short source and the single ground-wave evaluation agree there to
// the accuracy of the ground-wave form, a few per cent of the image field
// that the correction modifies (measured up to 7 %; tolerance 10 % of
// 188 sj |frefl| / R). A wrong sign or scale of either path is 100 % and more.
TEST(Sflds, GridAndGroundWaveMeetAtTheSwitchDistance) {
  for (const cplx eps : {cplx(10.0, -0.6), cplx(4.0, -18.0), cplx(80.0, -900.0)}) {
    set_ground(eps);
    pildu(299.8, eps.real(), -eps.imag() / double(59.96f));
    for (const Source& s : {Source{0, 0, 0.1, 1, 0, 0, 0.02}, Source{0, 0, 0.1, 0, 0, 1, 0.02}}) {
      for (const double elev : {0.0, 0.5, 1.2}) {
        const double r = 0.975;
        observe(r * std::cos(0.3) * std::cos(elev), r * std::sin(0.3) * std::cos(elev),
                std::max(0.0, r * std::sin(elev) - s.z));
        cplx grid[10], wave[10];
        load(s, 1);
        rom2(-0.5 * s.len, 0.5 * s.len, grid, 0.0);
        load(s, 2);
        sflds(0.0, wave);
        cplx d[10];
        for (int k = 1; k <= 3; ++k) d[k] = grid[k] - wave[k];
        const double scale = 188.367 * s.len * std::abs(gnd.frefl) / r;
        EXPECT_LE(norm3(d), 0.1 * scale)
            << "eps " << eps << " dz " << s.dz << " elevation " << elev << ": grid " << norm3(grid);
      }
    }
  }
}

TEST(Rom2, ReversedIntervalStopsWithItsLine) {
  stops_throw_for_tests(true);
  report_capture_begin();
  cplx sum[10];
  int status = -1;
  try {
    rom2(0.1, -0.1, sum, 0.0);
  } catch (const RunStopped& s) {
    status = s.status;
  }
  const std::string text = report_capture_text();
  report_capture_end();
  stops_throw_for_tests(false);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, " ERROR - B LESS THAN A IN ROM2\n");
}

// An interval of zero length has the integral 0; the stepping would never
// advance its position over it.
TEST(Rom2, EmptyIntervalGivesZero) {
  fill_smooth_grids();
  set_ground(cplx(6.0, -3.0));
  load(kSources[0], 1);
  observe(0.25, -0.3, 0.1);
  cplx sum[10];
  for (int k = 1; k <= 9; ++k) sum[k] = cplx(1.0, 1.0);
  rom2(0.05, 0.05, sum, 0.0);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(sum[k], cplx(0.0)) << "component " << k;
}

}  // namespace
}  // namespace orv
