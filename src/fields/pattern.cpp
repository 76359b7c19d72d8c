// Radiation-pattern report.
//
// Gains: the power per unit solid angle radiated in a direction is
// wlam^2 |E|^2 / (2 eta) with E the field that ffld returns, so the power
// gain is gcop |E|^2 with gcop = 2 pi wlam^2 / (eta * input power); the
// directive gain uses the radiated power instead of the input power.
#include "fields/pattern.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/finite.h"
#include "common/numeric.h"
#include "common/report.h"
#include "fields/far_field.h"
#include "fields/finite_range.h"

namespace orv {

namespace {

// Evaluates the far field over a grid of directions and reports gains, polarisation and field
// strengths. rdpat checks the options, lets ground_parameters print and set the cliff data that
// the modes from 2 up need, and hands mode 1 to finite_range_fields. Otherwise it fixes the gain
// constants, then for each direction calls ffld, passes the result through ellipse, and prints,
// plots, stores in gsave or integrates it. The normalised table comes last, because it needs the
// stored gains and their maximum from the whole sweep.
constexpr double pelem = double(394.51f);      // 394.510009765625
// Degrees. The margin over 90 keeps the horizon in the pattern when repeated addition of the step
// lands slightly above it.
constexpr double elevmax = double(90.01f);     // 90.01000213623047
// Directions past this count are still computed and printed, but take no part in the normalised
// table or its maximum.
constexpr std::int64_t maxstore = 4 * std::int64_t(maxSEG);  // gsave entries
// Marks a store entry whose direction received no gain in this call (a
// theta value below the ground plane); shown as the decibel floor.
constexpr double nogain = -1e30;

// Padded to eight characters, of which six are printed. A replacement must have at least six,
// because the callers read that many without looking for the end.
const char* const hpol[3] = {"LINEAR  ", "RIGHT   ", "LEFT    "};
const char* const hcir = "CIRCLE  ";
const char* const hblk = "        ";
// Pairs whose first six characters join into one heading: entries 2 and 3 give "- DIRECTIVE ".
const char* const igtp[4] = {"    -   ", "POWER   ", "- DIRE  ", "CTIVE   "};
const char* const igax[4] = {" MAJOR  ", " MINOR  ", " VERT.  ", " HOR.   "};
// Five pairs, picked by 2 * idgn - 2: digit 3 takes entries 4 and 5, which join to "   VERTICAL ".
const char* const igntp[10] = {" MAJOR  ", " AXIS   ", " MINOR  ", " AXIS   ", "   VER  ",
                               "TICAL   ", " HORIZ  ", "ONTAL   ", "        ", "TOTAL   "};

const char* const fmt_ground_head = "(///,31X,39H- - - FAR FIELD GROUND PARAMETERS - - -,//)";
const char* const fmt_screen =
    "(40X,25HRADIAL WIRE GROUND SCREEN,/,40X,I5,6H WIRES,/,40X,12HWIRE LENGTH=,F8.2,"
    "7H METERS,/,40X,12HWIRE RADIUS=,1P,E10.3,     7H METERS)";
const char* const fmt_cliff =
    "(40X,A6,6H CLIFF,/,40X,14HEDGE DISTANCE=,F9.2,7H METERS,/,40X,7HHEIGHT=,F8.2,"
    "7H METERS,/,40X,15HSECOND MEDIUM -,/,40X,27HRELATIVE DIELECTRIC CONST.=,F7.3,/,"
    "40X,13HCONDUCTIVITY=,1P,E10.3,     5H MHOS)";
const char* const fmt_mode1_head =
    "(///,28X,40H - - - RADIATED FIELDS NEAR GROUND - - -,//,8X,20H- - - LOCATION - - -,"
    "10X,16H- - E(THETA) - -,8X,14H- - E(PHI) - -,8X,17H- - E(RADIAL) - -,/,7X,3HRHO,6X,"
    "3HPHI,9X,1HZ,12X,3HMAG,6X,5HPHASE,9X,3HMAG,6X,5HPHASE,9X,3HMAG,6X,5HPHASE,/,5X,"
    "6HMETERS,3X,7HDEGREES,4X,6HMETERS,8X,7HVOLTS/M,3X,7HDEGREES,6X,7HVOLTS/M,3X,"
    "7HDEGREES,6X,7HVOLTS/M,3X,7HDEGREES,/)";
const char* const fmt_mode1_line =
    "(3X,F9.2,2X,F7.2,2X,F9.2,1X,3(3X,1P,E11.4,2X,0P,F7.2))";
const char* const fmt_pat_head = "(///,48X,30H- - - RADIATION PATTERNS - - -)";
// The scale factor 1P covers both E items; 0P ends it so that the phase prints unscaled.
const char* const fmt_range =
    "(54X,6HRANGE=,1P,E13.6,7H METERS,/,54X,12HEXP(-JKR)/R=,    E12.5,9H AT PHASE,"
    "0P,F7.2,8H DEGREES,/)";
const char* const fmt_columns =
    "(/,2X,14H- - ANGLES - -,7X,2A6,7HGAINS -,7X,24H- - - POLARIZATION - - -,4X,"
    "20H- - - E(THETA) - - -,4X,18H- - - E(PHI) - - -, /,2X,5HTHETA,5X,3HPHI,7X,A6,2X,"
    "A6,3X,5HTOTAL,6X,5HAXIAL,5X,4HTILT,3X,5HSENSE,2(5X,9HMAGNITUDE,4X,6HPHASE ),/,"
    "2(1X,7HDEGREES,1X),3(  6X,2HDB),8X,5HRATIO,5X,4HDEG.,8X,2(6X,7HVOLTS/M,4X,"
    "7HDEGREES))";
// Takes twelve items per direction; the order in which rdpat appends them must match.
const char* const fmt_line =
    "(1X,F7.2,F9.2,3X,3F8.2,F11.5,F9.2,2X,A6,2(1P,E15.5,0P,F9.2))";
// The solid angle is printed as a multiple of pi, so the caller divides it by pi.
const char* const fmt_average =
    "(//,3X,19HAVERAGE POWER GAIN=,1P,E12.5,7X, 31HSOLID ANGLE USED IN AVERAGING=(,0P,"
    "F7.4,16H)*PI STERADIANS.,//)";
const char* const fmt_norm_head =
    "(//,37X,31H- - - - NORMALIZED GAIN - - - -,//,37X,2A6,4HGAIN,/,38X,"
    "22HNORMALIZATION FACTOR =,F9.2,3H DB,//,3(4X,14H- - ANGLES - -,6X,4HGAIN,7X),/,"
    "3(4X,5HTHETA,5X,3HPHI,8X,2HDB,8X),/,3(3X,7HDEGREES,2X,7HDEGREES,16X))";
// Three groups of theta, phi and gain; the last row of the table may supply fewer.
const char* const fmt_norm_row = "(3(1X,2F9.2,1X,F9.2,6X))";

// Report-line items reused from line to line (capacity kept: no allocation
// per direction once the first line is written).
std::vector<FItem>& line_items() {
  // Each call empties the one shared vector, so a line must be reported before the next is begun
  // and references to older items must not be kept.
  static std::vector<FItem> items;
  items.clear();
  return items;
}

// Ends the run, so the checks that call it need no return path of their own.
[[noreturn]] void refuse(const char* desc) {
  report(desc);
  stop_run();
}

void ground_parameters() {
  report(fmt_ground_head);
  // Modes 2 and 3 are a linear and a circular cliff, 4 a radial screen alone, 5 and 6 the screen
  // with a linear or circular cliff. Mode 4 returns before the cliff data are touched.
  const int mode = gnd.ifarp;
  if (mode >= 4) {
    report(fmt_screen, {gnd.nscrw, save.scrlm, save.scrrm});
    if (mode == 4) return;
  }
  const char* hclif = (mode == 2 || mode == 5) ? hpol[0] : hcir;
  // The input is in metres, but the shared ground block holds lengths in wavelengths, so this
  // conversion must come before the first ffld call.
  gnd.cldw = fpat.cldist / data.wlam;
  gnd.clhw = fpat.clht / data.wlam;
  // Complex relative permittivity; the conductivity term grows with wavelength and is negative for
  // the exp(+j omega t) time convention.
  const cplx eps2(fpat.epsm2, -c5996 * data.wlam * fpat.sigm2);
  if (std::abs(eps2) > 0.0) {
    // Normalised surface impedance of the second medium: a dielectric constant of 4 without
    // conductivity gives 0.5. In free space with both constants zero, zsurf2 keeps its previous
    // value.
    gnd.zsurf2 = std::sqrt(1.0 / eps2);
  } else if (gnd.ignd == 2) {
    // 1/sqrt(0): the cliff's far side would have no defined surface.
    refuse("(/,10X,'CLIFF PATTERN NEEDS A SECOND MEDIUM: ITS RELATIVE DIELECTRIC "
           "CONSTANT AND CONDUCTIVITY ARE BOTH ZERO (GN OR GD CARD)')");
  }
  report(fmt_cliff, {std::string(hclif, 6), fpat.cldist, fpat.clht, fpat.epsm2, fpat.sigm2});
}

// RP mode 1: theta, phi and radial field at heights over the ground.
void finite_range_fields() {
  ReportTable table("RADIATED FIELDS NEAR GROUND");
  table.columns({"THE RANGE", "THE AZIMUTH", "THE HEIGHT", "THE MAGNITUDE OF E(THETA)",
                 "THE PHASE OF E(THETA)", "THE MAGNITUDE OF E(PHI)", "THE PHASE OF E(PHI)",
                 "THE MAGNITUDE OF E(RADIAL)", "THE PHASE OF E(RADIAL)"});
  report(fmt_mode1_head);
  const double rho = fpat.rdist / data.wlam;
  // Over perfect ground zsurf keeps whatever an earlier finite ground of the
  // structure set; the ratio 1 it starts with selects the space wave.
  const cplx zsg = gnd.igtyp == 1 ? cplx(1.0) : gnd.zsurf;
  // In this mode thst and thinc hold a height and its step in metres, not angles; only phi is in
  // degrees.
  double phi = fpat.phst;
  for (std::int64_t kph = 1; kph <= fpat.nphp; ++kph) {
    const double phr = ta * phi;
    double z = fpat.thst;
    for (std::int64_t kth = 1; kth <= fpat.nthp; ++kth) {
      cplx eth, eph, erd;
      // gfld itself chooses between the scaled far field and the ground-wave sum from zsg, the
      // range and the ground flag.
      gfld(rho, phr, z / data.wlam, eth, eph, erd, zsg, gnd.ignd);
      if (!is_finite(eth) || !is_finite(eph) || !is_finite(erd))
        stop_not_finite("THE FIELD AT FINITE RANGE OVER GROUND",
                        "THE GROUND CONSTANTS, THE RANGE OR THE CURRENTS");
      std::vector<FItem>& it = line_items();
      it.emplace_back(fpat.rdist);
      it.emplace_back(phi);
      it.emplace_back(z);
      it.emplace_back(std::abs(eth));
      it.emplace_back(cang(eth));
      it.emplace_back(std::abs(eph));
      it.emplace_back(cang(eph));
      it.emplace_back(std::abs(erd));
      it.emplace_back(cang(erd));
      report(fmt_mode1_line, it);
      z += fpat.thinc;
    }
    phi += fpat.phinc;
  }
}

// Polarisation ellipse of the field (E theta, E phi) given by squared
// magnitudes, magnitudes and phases (degrees).
struct Ellipse {
  // The zero defaults remain when there is no field, and the gains formed from them then have a
  // zero argument. The axes are in the units of the squared field components, so the same gain
  // constant applies to all of them.
  double emajr2 = 0.0, eminr2 = 0.0;  // squared major and minor axes
  double axrat = 0.0;                 // minor / major
  double tilta = 0.0;                 // tilt of the major axis from theta_hat (degrees)
  const char* isens = hblk;           // LINEAR, RIGHT, LEFT or blank (no field)
};

// Rotates the axes by the tilt that makes the in-phase part largest, with tan(2 tilt) = 2 Et Ep
// cos(d) / (Et^2 - Ep^2). Equal components of 1 in phase give a tilt of 45 degrees, squared axes 2
// and 0, and LINEAR; 90 degrees apart they give 1 and 1, an axial ratio of 1. The squared axes add
// up to the squared components, apart from rounding and the clamp at zero.
Ellipse ellipse(double ethm2, double ethm, double etha, double ephm2, double ephm,
                double epha) {
  Ellipse e;
  // Also guards the division further down: the squared major axis is at least the larger squared
  // component, hence not zero.
  if (!(ethm2 > 1e-20 || ephm2 > 1e-20)) return e;
  // Phase of E phi relative to E theta, folded into -180..180.
  double dfaz = epha - etha;
  // Phases of 170 for E theta and -170 for E phi differ by -340; adding 360 gives 20, the smaller
  // angle, whose sign then decides the sense.
  const double dfaz2 = epha < 0.0 ? dfaz + 360.0 : dfaz - 360.0;
  if (std::fabs(dfaz2) < std::fabs(dfaz)) dfaz = dfaz2;
  const double cdfaz = std::cos(dfaz * ta);
  double tstor1 = ethm2 - ephm2;
  double tstor2 = 2.0 * cdfaz * ethm * ephm;
  const double tilt = 0.5 * atgn2(tstor2, tstor1);
  const double stilt = std::sin(tilt);
  tstor1 = tstor1 * stilt * stilt;
  tstor2 = tstor2 * stilt * std::cos(tilt);
  e.emajr2 = ethm2 + (tstor2 - tstor1);
  e.eminr2 = ephm2 + (tstor1 - tstor2);
  // For linear polarisation the difference can round to just below zero, and its square root would
  // be NaN.
  if (e.eminr2 < 0.0) e.eminr2 = 0.0;
  e.axrat = std::sqrt(e.eminr2 / e.emajr2);
  e.tilta = td * tilt;
  // Tested before the sense, because the sign of the phase difference means nothing when the
  // ellipse has collapsed to a line.
  if (e.axrat <= 1e-5) {
    e.isens = hpol[0];
  } else if (dfaz > 0.0) {
    e.isens = hpol[2];
  } else {
    e.isens = hpol[1];
  }
  return e;
}

void normalised_table(std::int64_t nstore, double gmax) {
  const int idgn = fpat.idgn;
  // A factor given by the user replaces the maximum found; a value within 1e-20 of zero counts as
  // not given.
  const double gnm = (std::fabs(fpat.gnorm) > 1e-20) ? fpat.gnorm : gmax;
  // Digits 6..9 store the major-axis gain and carry its label.
  const int w = (idgn >= 1 && idgn <= 5) ? 2 * idgn - 2 : 0;
  ReportTable table("NORMALIZED GAIN");
  table.columns({"", "", "THE NORMALIZATION FACTOR"});
  report(fmt_norm_head, {std::string(igntp[w], 6), std::string(igntp[w + 1], 6), gnm});
  const std::int64_t n = nstore;
  // The table reads down three columns. rows is n / 3 rounded up, and m is the number of empty
  // cells in the last row, 0 to 2.
  const std::int64_t rows = (n + 2) / 3;
  const std::int64_t m = 3 * rows - n;
  const std::int64_t nth = fpat.nthp;
  table.columns({"", "", "A NORMALIZED GAIN", "", "", "A NORMALIZED GAIN", "", "",
                 "A NORMALIZED GAIN"});
  // k starts at 1 with theta running fastest, as rdpat stores it: with 4 thetas, k = 6 is the
  // second theta of the second phi. With no thetas there are no rows, so the division by nth is
  // not reached.
  auto add = [&](std::vector<FItem>& it, std::int64_t k) {
    it.emplace_back(fpat.thst + fpat.thinc * double((k - 1) % nth));
    it.emplace_back(fpat.phst + fpat.phinc * double((k - 1) / nth));
    const double g = gsave(k);
    // An unfilled entry is shown as the floor rather than having the factor subtracted from its
    // marker.
    it.emplace_back(g <= nogain ? dbfloor : g - gnm);
  };
  for (std::int64_t i = 1; i <= rows; ++i) {
    std::vector<FItem>& it = line_items();
    add(it, i);
    const bool last = i == rows;
    // With n = 7 there are 3 rows and m = 2: the first column holds 1 to 3, the second 4 and 5,
    // the third 6 and 7, and the last row has one entry.
    if (!(last && m == 2)) add(it, rows + i);
    // With m = 2 the second column is one entry short, so the third starts one earlier. With n =
    // 8, m is 1, the second column is full with 4 to 6, and the third holds 7 and 8.
    if (!(last && m >= 1)) add(it, m == 2 ? 2 * rows - 1 + i : 2 * rows + i);
    report(fmt_norm_row, it);
  }
}

}  // namespace

// Angles are read and printed in degrees and converted to radians for ffld. Options are checked
// before anything is printed or used as an index.
void rdpat() {
  // Gain-option digits index the label tables: a negative digit (from a
  // negative I4 on the RP card) cannot be honoured.
  if (fpat.idgn < 0 || fpat.idga < 0 || fpat.idgd < 0 || fpat.idgx < 0) {
    refuse("(/,10X,'RP CARD ERROR - GAIN OPTION FIELD I4 MUST NOT BE NEGATIVE')");
  }
  if (gnd.ifarp < 0 || gnd.ifarp > 6) {
    refuse("(/,10X,'RP CARD ERROR - MODE I1 MUST BE 0 TO 6')");
  }
  const double wlam = data.wlam;
  // Must precede the sweep, since it sets the cliff data in gnd as well as printing them.
  if (gnd.ifarp >= 2) ground_parameters();
  if (gnd.ifarp == 1) {
    finite_range_fields();
    return;
  }

  ReportTable table("RADIATION PATTERNS");
  report(fmt_pat_head);
  const bool ranged = fpat.rdist >= 1e-20;
  double exrm = 0.0, exra = 0.0;
  if (ranged) {
    exrm = 1.0 / fpat.rdist;
    const double x = fpat.rdist / wlam;
    // Only the fraction of a wavelength matters for the phase: a range of 2.25 wavelengths gives
    // -90 degrees.
    exra = -360.0 * (x - std::trunc(x));
    report(fmt_range, {fpat.rdist, exrm, exra});
  }
  // Any non-zero digit counts as 1, which keeps the label index inside its table.
  const int idgd = fpat.idgd != 0 ? 1 : 0;
  const int idgx = fpat.idgx != 0 ? 1 : 0;
  report(fmt_columns, {std::string(igtp[2 * idgd], 6), std::string(igtp[2 * idgd + 1], 6),
                       std::string(igax[2 * idgx], 6), std::string(igax[2 * idgx + 1], 6)});
  table.columns({"THE PATTERN ANGLE THETA", "THE PATTERN ANGLE PHI", "A GAIN", "A GAIN",
                 "THE TOTAL GAIN", "THE AXIAL RATIO", "THE TILT ANGLE", "",
                 "THE MAGNITUDE OF E(THETA)", "THE PHASE OF E(THETA)", "THE MAGNITUDE OF E(PHI)",
                 "THE PHASE OF E(PHI)"});

  // Gain constants. Without input (or radiated) power there is no gain: the
  // constant is 0 and every gain prints as the decibel floor.
  double gcop, gcon;
  const int ityp = fpat.iextyp;
  if (ityp == 0 || ityp == 4 || ityp == 5) {
    if (ityp == 4) {
      // Power radiated by a current element of moment M (A m) in free
      // space: eta k^2 M^2 / (12 pi) = 394.51 (M / wlam)^2.
      fpat.pwinr = pelem * (fpat.exprm / wlam) * (fpat.exprm / wlam);
    }
    // Read after the branch above, which replaces the input power for excitation type 4.
    const double pw = fpat.pwinr;
    gcop = pw > 0.0 ? (pi * wlam * wlam + pi * wlam * wlam) / (pw * eta0) : 0.0;
    const double prad = pw - fpat.pwstr - fpat.pwnetr;
    gcon = gcop;
    // Radiated power is input less structure and network losses. With 10 W in and 1 W lost in
    // each, 8 W are radiated and the directive constant is 1.25 times the power constant.
    if (idgd != 0) gcon = prad > 0.0 ? pw * gcop / prad : 0.0;
  } else {
    // The other excitation types are scaled without any input power, so the directive option
    // changes the heading but not the values.
    gcop = 4.0 * pi / (1.0 + fpat.exprm * fpat.exprm);
    gcon = gcop;
  }

  const int idgn = fpat.idgn;
  const int idga = fpat.idga;
  const bool over_ground = gnd.ignd == 2;
  // Widened before multiplying, since the product of two int counts may not fit an int.
  const std::int64_t ndir = std::int64_t(fpat.nthp) * fpat.nphp;
  const std::int64_t nstore = ndir < maxstore ? ndir : maxstore;
  if (idgn > 0) {
    // Needed because directions below the ground are skipped without a store, and gsave could
    // otherwise show values from an earlier pattern.
    for (std::int64_t k = 1; k <= nstore; ++k) gsave(k) = nogain;
  }
  double gmax = -1e10;
  double pint = 0.0;
  const double delph = ta * fpat.phinc;
  const double dth2 = ta * fpat.thinc * 0.5;
  const bool plotting = plot.iplt1 == 3 && (plot.iplt2 == 1 || plot.iplt2 == 2);

  double phi = fpat.phst;
  // 64-bit counters: a count of 2^31 - 1 must end, not wrap.
  for (std::int64_t kph = 1; kph <= fpat.nphp; ++kph) {
    const double phr = ta * phi;
    double thet = fpat.thst;
    // The step sits in the loop header so that every continue below still advances theta.
    for (std::int64_t kth = 1; kth <= fpat.nthp; ++kth, thet += fpat.thinc) {
      if (!is_finite(thet) || !is_finite(phi))
        stop_not_finite(is_finite(thet) ? "THE PATTERN ANGLE PHI" : "THE PATTERN ANGLE THETA",
                        "RP CARD START AND STEP");
      if (over_ground && thet > elevmax) continue;
      const double thr = ta * thet;
      cplx eth, eph;
      ffld(thr, phr, eth, eph);
      if (!is_finite(eth) || !is_finite(eph))
        stop_not_finite("THE FAR FIELD OF THE PATTERN", "THE GROUND CONSTANTS OR THE CURRENTS");
      const double ethm2 = std::norm(eth);
      const double ethm = std::sqrt(ethm2);
      const double etha = cang(eth);
      const double ephm2 = std::norm(eph);
      const double ephm = std::sqrt(ephm2);
      const double epha = cang(eph);

      const Ellipse pol = ellipse(ethm2, ethm, etha, ephm2, ephm, epha);
      const double emajr2 = pol.emajr2, eminr2 = pol.eminr2;
      // The printed gains use gcon, which may be the directive constant, while the average further
      // down uses the power constant gcop.
      const double gnmj = db10(gcon * emajr2);
      const double gnmn = db10(gcon * eminr2);
      const double gnv = db10(gcon * ethm2);
      const double gnh = db10(gcon * ephm2);
      const double gtot = db10(gcon * (ethm2 + ephm2));

      if (idgn > 0) {
        // Skipped thetas keep their place in the numbering, so normalised_table can recover both
        // angles from k alone.
        const std::int64_t k = std::int64_t(kph - 1) * fpat.nthp + kth;
        if (k <= maxstore) {
          double g;
          // Digit 1 and digits above 5 take the major-axis gain.
          switch (idgn) {
            case 2: g = gnmn; break;
            case 3: g = gnv; break;
            case 4: g = gnh; break;
            case 5: g = gtot; break;
            default: g = gnmj; break;
          }
          gsave(k) = g;
          if (g > gmax) gmax = g;
        }
      }

      if (idga != 0) {
        const double gpow = gcop * (ethm2 + ephm2);  // power gain
        // Each theta stands for a strip half a step to either side, cut off at the ends. From 0 to
        // 90 in steps of 10 the strips are 0-5, 5-15 and so on to 85-90, without gaps or overlap.
        const double tlow = kth == 1 ? thr : thr - dth2;
        const double thigh = kth == fpat.nthp ? thr : thr + dth2;
        double da = std::fabs(delph * (std::cos(tlow) - std::cos(thigh)));
        // The first and last phi get half weight, as in the trapezoidal rule, so the weights add
        // up to nphp - 1 steps.
        if (kph == 1 || kph == fpat.nphp) da *= 0.5;
        pint += da * gpow;
        // Option 2 wants the average alone: printing and plotting are skipped, but the gain has
        // already been stored for the normalised table.
        if (idga == 2) continue;
      }

      const double g1 = idgx == 1 ? gnv : gnmj;
      const double g2 = idgx == 1 ? gnh : gnmn;
      // ffld works with distance in wavelengths, so the factor wlam gives field times range in
      // volts; dividing by the range in metres then gives volts per metre.
      double pm_t = wlam * ethm, pm_p = wlam * ephm;
      double pa_t = etha, pa_p = epha;
      if (ranged) {
        pm_t *= exrm;
        pm_p *= exrm;
        pa_t += exra;
        pa_p += exra;
      }
      std::vector<FItem>& it = line_items();
      it.emplace_back(thet);
      it.emplace_back(phi);
      it.emplace_back(g1);
      it.emplace_back(g2);
      it.emplace_back(gtot);
      it.emplace_back(pol.axrat);
      it.emplace_back(pol.tilta);
      it.emplace_back(std::string_view(pol.isens, 6));
      it.emplace_back(pm_t);
      it.emplace_back(pa_t);
      it.emplace_back(pm_p);
      it.emplace_back(pa_p);
      report(fmt_line, it);

      if (plot.iplt1 == 3) {
        // iplt2 = 1 plots against theta, otherwise phi is the abscissa.
        const double ang = plot.iplt2 == 1 ? thet : phi;
        if (plot.iplt3 != 0) {
          if (plotting && plot.iplt3 == 1) plot_record({ang, pm_t, pa_t});
          if (plotting && plot.iplt3 == 2) plot_record({ang, pm_p, pa_p});
          // A direction can yield a field record and a gain record; iplt4 = 0 asks for the field
          // alone.
          if (plot.iplt4 == 0) continue;
        }
        if (plotting) {
          if (plot.iplt4 == 1) plot_record({ang, g1});
          if (plot.iplt4 == 2) plot_record({ang, g2});
          if (plot.iplt4 == 3) plot_record({ang, gtot});
        }
      }
    }
    phi += fpat.phinc;
  }

  if (idga != 0) {
    const double tmin = ta * fpat.thst;
    const double tmax = tmin + (fpat.nthp - 1) * ta * fpat.thinc;
    // The same solid angle that the strips add up to, with nphp - 1 phi steps. Theta 0 to 90 and
    // phi 0 to 360 give 2 pi, printed as 2.0000.
    const double sa = std::fabs((std::cos(tmin) - std::cos(tmax)) * (fpat.nphp - 1) * ta *
                                fpat.phinc);
    // No solid angle covered (zero step, equal cosines): nothing averaged.
    const double avg = sa > 0.0 ? pint / sa : 0.0;
    table.columns({"THE AVERAGE POWER GAIN", "THE SOLID ANGLE USED IN AVERAGING"});
    report(fmt_average, {avg, sa / pi});
  }
  if (idgn > 0) normalised_table(nstore, gmax);
}

}  // namespace orv
