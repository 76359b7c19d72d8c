// Near electric and magnetic fields.
//
// Each point sums every source element through the source-element field
// routines: the segment's field is A*f_k + B*f_s + C*f_c with its current
// coefficients, a patch's J.t1*f_k + J.t2*f_s with its surface current J.
#include "fields/near_fields.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/finite.h"
#include "common/numeric.h"
#include "common/report.h"
#include "matrix/patch_fields.h"
#include "matrix/segment_efield.h"
#include "matrix/segment_hfield.h"
#include "matrix/source_element.h"

namespace orv {

namespace {

// Sums the electric or magnetic field of the solved currents at given points and prints it over a
// grid. nfpat walks the grid, turns each point into Cartesian wavelengths and calls nefld or
// nhfld. These load one source element at a time into the shared block dataj, run the field
// routine that leaves partial fields there, and weight them by the currents in crnt. The order
// load, evaluate, add must hold because the next element overwrites dataj. Over the Sommerfeld
// ground nhfld differences nefld results instead.
constexpr double axial_in = double(0.5001f);   // 0.5001000165939331
// Multiplies the squared radius in observation_radius, so a point counts as inside the wire up to
// sqrt(0.9), about 0.949, of the radius; a point on the surface itself does not.
constexpr double radial_in = double(0.9f);     // 0.8999999761581421
// Half the spacing of the difference samples in nhfld, in wavelengths like the points themselves.
constexpr double delta = double(0.001f);       // 0.0010000000474974513
// 1/(omega mu) for lengths in wavelengths; nhfld multiplies it by j, because 1/(-j) = j.
constexpr double curl_fac = double(0.00042246f);  // 0.0004224599979352206

// In a Hollerith item such as 32H the number counts the characters that follow, blanks included,
// so a changed heading needs a changed count.
const char* const fmt_e_head =
    "(///,35X,32H- - - NEAR ELECTRIC FIELDS - - -,//,12X,14H-  LOCATION  -,21X,8H-  EX  -,"
    "15X,8H-  EY  -,15X,8H-  EZ  -,/,8X,1HX,10X,1HY,10X,1HZ,10X,9HMAGNITUDE,3X,5HPHASE,6X,"
    "9HMAGNITUDE,3X,5HPHASE,6X,9HMAGNITUDE,3X,5HPHASE,/,6X,6HMETERS,5X,6HMETERS,5X,"
    "6HMETERS,8X,7HVOLTS/M,3X,7HDEGREES,6X,7HVOLTS/M,3X,7HDEGREES,6X,7HVOLTS/M,3X,"
    "7HDEGREES)";
const char* const fmt_h_head =
    "(///,35X,32H- - - NEAR MAGNETIC FIELDS - - -,//,12X,14H-  LOCATION  -,21X,8H-  HX  -,"
    "15X,8H-  HY  -,15X,8H-  HZ  -,/,8X,1HX,10X,1HY,10X,1HZ,10X,9HMAGNITUDE,3X,5HPHASE,6X,"
    "9HMAGNITUDE,3X,5HPHASE,6X,9HMAGNITUDE,3X,5HPHASE,/,6X,6HMETERS,5X,6HMETERS,5X,"
    "6HMETERS,9X,6HAMPS/M,3X,7HDEGREES,7X,6HAMPS/M,3X,7HDEGREES,7X,6HAMPS/M,3X,"
    "7HDEGREES)";
// 1P puts one digit before the point of the E11.4 magnitude; the 0P after it is needed, or the
// scale factor would carry on and print the phase ten times too large.
const char* const fmt_line = "(2X,3(2X,F9.4),1X,3(3X,1P,E11.4,2X,0P,F7.2))";

// Radius of the first segment whose wire contains the point, else 0: the
// field of every segment is then taken on that wire's surface.
double observation_radius(double xw, double yw, double zw) {
  // The lowest-numbered match wins where segments overlap, for example at a junction.
  for (int i = 1; i <= data.nseg; ++i) {
    const double dx = xw - data.segx[i];
    const double dy = yw - data.segy[i];
    const double dz = zw - data.segz[i];
    // Offset of the point along the segment axis from its centre, given a unit direction vector.
    // The limit is just over half the length, so rounding leaves no gap between two collinear
    // neighbours.
    const double zp = dx * data.segdx[i] + dy * data.segdy[i] + dz * angl.segdz[i];
    if (std::fabs(zp) > axial_in * data.seglen[i]) continue;
    // Squared distance from the axis by Pythagoras; rounding may make it slightly negative on the
    // axis, which still passes the test below.
    const double rad2 = dx * dx + dy * dy + dz * dz - zp * zp;
    if (rad2 <= radial_in * data.segrad[i] * data.segrad[i]) return data.segrad[i];
  }
  return 0.0;
}


// Loads patch p and returns J.t1 and J.t2 of its surface current J.
void load_patch(int p, cplx& j1, cplx& j2) {
  // Patch geometry fills the shared arrays from the top down: patch 1 is at ldim, patch 2 at ldim
  // - 1.
  const int i = data.ldim + 1 - p;
  load_patch_source(p);
  // Index of the z component; the three components of each patch follow the segment currents. With
  // nseg = 10, patch 1 uses entries 11 to 13 and patch 2 entries 14 to 16.
  const std::int64_t k = data.nseg + 3 * std::int64_t(p);
  const cplx jx = crnt.curvec[k - 2], jy = crnt.curvec[k - 1], jz = crnt.curvec[k];
  // t1 and the x component of t2 (bj) come from dataj, so load_patch_source must have run for this
  // patch first.
  j1 = jx * dataj.dxj + jy * dataj.dyj + jz * dataj.dzj;
  j2 = jx * dataj.bj + jy * tan2y(i) + jz * tan2z(i);
}

// Serves both fields: the fk, fs and fc terms are electric after efld and magnetic after hsfld, so
// it must directly follow the field routine for the same segment i.
inline void add_segment_terms(int i, cplx& ex, cplx& ey, cplx& ez) {
  const cplx a(crnt.car[i], crnt.cai[i]);
  const cplx b(crnt.cbr[i], crnt.cbi[i]);
  const cplx c(crnt.ccr[i], crnt.cci[i]);
  ex += a * dataj.fkx + b * dataj.fsx + c * dataj.fcx;
  ey += a * dataj.fky + b * dataj.fsy + c * dataj.fcy;
  ez += a * dataj.fkz + b * dataj.fsz + c * dataj.fcz;
}

inline void add_patch_terms(cplx j1, cplx j2, cplx& ex, cplx& ey, cplx& ez) {
  ex += j1 * dataj.fkx + j2 * dataj.fsx;
  ey += j1 * dataj.fky + j2 * dataj.fsy;
  ez += j1 * dataj.fkz + j2 * dataj.fsz;
}

}  // namespace

void nefld(double xw, double yw, double zw, cplx& ex, cplx& ey, cplx& ez) {
  ex = ey = ez = 0.0;
  if (data.nseg != 0) {
    // Depends on the point alone, so one search serves every source segment.
    const double ax = observation_radius(xw, yw, zw);
    for (int i = 1; i <= data.nseg; ++i) {
      load_segment_source(i);
      if (dataj.iexk != 0) set_kernel_end_conditions(i);
      efld(xw, yw, zw, ax, 1);
      add_segment_terms(i, ex, ey, ez);
    }
  }
  for (int p = 1; p <= data.npat; ++p) {
    cplx j1, j2;
    load_patch(p, j1, j2);
    // One pass in free space, a second for the image over ground. igim tells unere which one to
    // evaluate, and the terms are added after each pass because the next call replaces them.
    for (int ip = 1; ip <= gnd.ignd; ++ip) {
      dataj.igim = ip;
      unere(xw, yw, zw);
      add_patch_terms(j1, j2, ex, ey, ez);
    }
  }
}

void nhfld(double xw, double yw, double zw, cplx& hx, cplx& hy, cplx& hz) {
  if (gnd.igtyp == 2) {
    // H = curl E / (-j omega mu) by central differences of the field.
    cplx exa, eya, eza, exb, eyb, ezb;  // x + delta, x - delta
    cplx exc, eyc, ezc, exd, eyd, ezd;  // y + delta, y - delta
    cplx exe, eye, eze, exf, eyf, ezf;  // z + delta, z - delta
    // Every sample is a full sum over the structure and makes its own observation_radius search,
    // so one magnetic point costs six electric ones.
    nefld(xw + delta, yw, zw, exa, eya, eza);
    nefld(xw - delta, yw, zw, exb, eyb, ezb);
    nefld(xw, yw + delta, zw, exc, eyc, ezc);
    nefld(xw, yw - delta, zw, exd, eyd, ezd);
    nefld(xw, yw, zw + delta, exe, eye, eze);
    nefld(xw, yw, zw - delta, exf, eyf, ezf);
    const cplx c(0.0, curl_fac);
    const double d2 = delta + delta;
    // The x component of the curl is dEz/dy - dEy/dz; each difference spans 2 delta, and the other
    // two components follow by cyclic exchange.
    hx = c * ((ezc - ezd) - (eye - eyf)) / d2;
    hy = c * ((exe - exf) - (eza - ezb)) / d2;
    hz = c * ((eya - eyb) - (exc - exd)) / d2;
    return;
  }
  hx = hy = hz = 0.0;
  if (data.nseg != 0) {
    const double ax = observation_radius(xw, yw, zw);
    for (int i = 1; i <= data.nseg; ++i) {
      load_segment_source(i);
      hsfld(xw, yw, zw, ax);
      add_segment_terms(i, hx, hy, hz);
    }
  }
  for (int p = 1; p <= data.npat; ++p) {
    cplx j1, j2;
    load_patch(p, j1, j2);
    hintg(xw, yw, zw);
    add_patch_terms(j1, j2, hx, hy, hz);
  }
}

void nfpat() {
  const bool magnetic = fpat.inrh == 1;
  const bool spherical = fpat.inear != 0;
  ReportTable table(magnetic ? "NEAR MAGNETIC FIELDS" : "NEAR ELECTRIC FIELDS");
  report(magnetic ? fmt_h_head : fmt_e_head);
  const double wlam = data.wlam;
  static std::vector<FItem> items;  // reused line by line

  // In a spherical grid the x, y and z fields of fpat hold range in metres, azimuth and polar
  // angle in degrees. x runs fastest, then y, then z.
  double znrt = fpat.znf;
  for (std::int64_t kz = 1; kz <= fpat.nnz; ++kz, znrt += fpat.dznf) {
    double cth = 0.0, sth = 0.0;
    if (spherical) {
      cth = std::cos(ta * znrt);
      sth = std::sin(ta * znrt);
    }
    double ynrt = fpat.ynf;
    for (std::int64_t ky = 1; ky <= fpat.nny; ++ky, ynrt += fpat.dynf) {
      double cph = 0.0, sph = 0.0;
      if (spherical) {
        cph = std::cos(ta * ynrt);
        sph = std::sin(ta * ynrt);
      }
      double xnrt = fpat.xnf;
      for (std::int64_t kx = 1; kx <= fpat.nnx; ++kx, xnrt += fpat.dxnf) {
        double xob = xnrt, yob = ynrt, zob = znrt;
        if (spherical) {
          // Range 10, azimuth 0 and polar angle 90 give (10, 0, 0) up to rounding.
          xob = xnrt * sth * cph;
          yob = xnrt * sth * sph;
          zob = xnrt * cth;
        }
        const char* card = magnetic ? "NH CARD" : "NE CARD";
        // Tested before the field sum, since start values and repeated steps can overflow.
        if (!is_finite(xob) || !is_finite(yob) || !is_finite(zob))
          stop_not_finite("THE NEAR-FIELD OBSERVATION POINT", card);
        cplx ex, ey, ez;
        if (magnetic) {
          // The field routines take wavelengths, while the printed and plotted coordinates stay in
          // metres.
          nhfld(xob / wlam, yob / wlam, zob / wlam, ex, ey, ez);
        } else {
          nefld(xob / wlam, yob / wlam, zob / wlam, ex, ey, ez);
        }
        if (!is_finite(ex) || !is_finite(ey) || !is_finite(ez))
          stop_not_finite(magnetic ? "THE MAGNETIC FIELD AT A NEAR-FIELD POINT"
                                   : "THE ELECTRIC FIELD AT A NEAR-FIELD POINT",
                          std::string(card) + " POINT ON A SEGMENT, ITS IMAGE OR TOO FAR AWAY");
        const double xm = std::abs(ex), ym = std::abs(ey), zm = std::abs(ez);
        const double xa = cang(ex), ya = cang(ey), za = cang(ez);
        items.clear();
        items.emplace_back(xob);
        items.emplace_back(yob);
        items.emplace_back(zob);
        items.emplace_back(xm);
        items.emplace_back(xa);
        items.emplace_back(ym);
        items.emplace_back(ya);
        items.emplace_back(zm);
        items.emplace_back(za);
        report(fmt_line, items);

        if (plot.iplt1 != 2) continue;
        // The abscissa is a Cartesian coordinate even for a spherical grid, not the range or an
        // angle.
        const double absc = plot.iplt4 == 2 ? yob : plot.iplt4 == 3 ? zob : xob;
        // iplt2 = 2 writes magnitude and phase, 1 the complex values; iplt3 picks x, y, z or, with
        // 4, all three. Other values write nothing.
        if (plot.iplt2 == 2) {
          switch (plot.iplt3) {
            case 1: plot_record({absc, xm, xa}); break;
            case 2: plot_record({absc, ym, ya}); break;
            case 3: plot_record({absc, zm, za}); break;
            case 4: plot_record({absc, xm, xa, ym, ya, zm, za}); break;
            default: break;
          }
        } else if (plot.iplt2 == 1) {
          switch (plot.iplt3) {
            case 1: plot_record({absc, ex}); break;
            case 2: plot_record({absc, ey}); break;
            case 3: plot_record({absc, ez}); break;
            case 4: plot_record({absc, ex, ey, ez}); break;
            default: break;
          }
        }
      }
    }
  }
}

}  // namespace orv
