// Radiation-pattern report: gains of dipoles with assumed currents set
// directly in crnt (closed forms for the radiated power), averaging over the
// sphere and the half space, polarisation, exact report lines, the
// normalised table and the refused requests.
#include "fields/pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "fields/far_field.h"
#include "support/deck_run.h"
#include "support/structure_fixture.h"
#include "support/work_dir.h"

namespace orv {
namespace {

using test::lines_of;

constexpr double kPi = 3.141592653589793;
constexpr double kEta = double(376.73f);

struct Seg {
  double x, y, z, dx, dy, dz, len;
  cplx a, b, c;
};

void clear_blocks() {
  test::clear_field_blocks();
  std::memset(&fpat, 0, sizeof fpat);
  std::memset(&plot, 0, sizeof plot);
  gnd.ifarp = 0;
  fpat.nthp = fpat.nphp = 1;
}

void load(const std::vector<Seg>& segs) {
  test::load_current_segments(segs, [](const Seg&) { return 1e-4; });
}

// Power (W) radiated into free space by the loaded currents:
// wlam^2/(2 eta) times the integral of |E|^2 over the sphere, by Simpson's
// rule in theta (720 panels) and the periodic trapezoid rule in phi, both
// far more accurate (< 1e-8) than any tolerance below.
double radiated_power_free() {
  const int nt = 720, np = 72;
  double sum = 0.0;
  for (int i = 0; i <= nt; ++i) {
    const double th = kPi * i / nt;
    const double w = (i == 0 || i == nt) ? 1.0 : (i % 2 ? 4.0 : 2.0);
    double ring = 0.0;
    for (int j = 0; j < np; ++j) {
      cplx eth, eph;
      ffld(th, 2 * kPi * j / np, eth, eph);
      ring += std::norm(eth) + std::norm(eph);
    }
    sum += w * ring * (2 * kPi / np) * std::sin(th);
  }
  sum *= (kPi / nt) / 3.0;
  return data.wlam * data.wlam / (2 * kEta) * sum;
}

// A pattern line "(1X,F7.2,F9.2,3X,3F8.2,F11.5,F9.2,2X,A6,2(1P,E15.5,0P,F9.2))".
struct Line {
  double th, ph, g1, g2, gt, ax, tilt;
  std::string sense;
  double em_t, ea_t, em_p, ea_p;
};

bool field(const std::string& s, std::size_t at, std::size_t w, double& v) {
  if (s.size() < at + w) return false;
  const std::string f = s.substr(at, w);
  char* end = nullptr;
  v = std::strtod(f.c_str(), &end);
  while (end && *end == ' ') ++end;
  return end && *end == '\0' && f.find_first_not_of(' ') != std::string::npos;
}

std::vector<Line> pattern_lines(const std::string& text) {
  std::vector<Line> out;
  for (const std::string& s : lines_of(text)) {
    if (s.size() != 120) continue;
    Line l;
    if (!field(s, 1, 7, l.th) || !field(s, 8, 9, l.ph) || !field(s, 20, 8, l.g1) ||
        !field(s, 28, 8, l.g2) || !field(s, 36, 8, l.gt) || !field(s, 44, 11, l.ax) ||
        !field(s, 55, 9, l.tilt) || !field(s, 72, 15, l.em_t) || !field(s, 87, 9, l.ea_t) ||
        !field(s, 96, 15, l.em_p) || !field(s, 111, 9, l.ea_p)) {
      continue;
    }
    l.sense = s.substr(66, 6);
    out.push_back(l);
  }
  return out;
}

double average_gain(const std::string& text) {
  const std::string key = "AVERAGE POWER GAIN=";
  const std::size_t p = text.find(key);
  if (p == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + p + key.size(), nullptr);
}

std::string run_rdpat() {
  report_capture_begin();
  rdpat();
  return report_capture_text();
}

// Full sphere: theta 0..180 by 1 degree, phi 0..360 by 30 degrees.
void sphere_grid() {
  fpat.thst = 0.0;
  fpat.thinc = 1.0;
  fpat.nthp = 181;
  fpat.phst = 0.0;
  fpat.phinc = 30.0;
  fpat.nphp = 13;
  fpat.idga = 1;
}

double max_total(const std::vector<Line>& ls) {
  double g = -1e9;
  for (const Line& l : ls) g = std::max(g, l.gt);
  return g;
}

// Half-wave dipole: one segment of 0.5 wavelength with the sinusoidal
// current cos(2 pi s), radiation resistance eta Cin(2 pi)/(4 pi) = 73.08.
const std::vector<Seg> kHalfWave = {{0, 0, 0, 0, 0, 1, 0.5, {0, 0}, {0, 0}, {1.0, 0.0}}};

// Short dipole of 0.1 wavelength: five segments with a triangular current.
std::vector<Seg> short_dipole() {
  std::vector<Seg> s;
  for (int i = 0; i < 5; ++i) {
    const double z = -0.04 + 0.02 * i;
    s.push_back({0, 0, z, 0, 0, 1, 0.02, {1.0 - std::fabs(z) / 0.05, 0.0}, {0, 0}, {0, 0}});
  }
  return s;
}

TEST(Pattern, HalfWaveDipoleGainAndAverage) {
  clear_blocks();
  data.wlam = 2.0;
  load(kHalfWave);
  const double p = radiated_power_free();
  // Closed form 0.5 * 73.08 * |I wlam|^2 (73.08 to 4 digits: 1e-4).
  EXPECT_NEAR(p, 0.5 * 73.08 * 4.0, 1e-4 * p);
  sphere_grid();
  fpat.iextyp = 0;
  fpat.pwinr = p;
  const std::string text = run_rdpat();
  const std::vector<Line> ls = pattern_lines(text);
  ASSERT_EQ(ls.size(), 181u * 13u);
  // Directivity 1.641 = 2.15 dBi; printed to 0.01 dB.
  EXPECT_NEAR(max_total(ls), 2.15, 0.05);
  // The cell rule over 1-degree cells integrates to ~1e-4.
  EXPECT_NEAR(average_gain(text), 1.0, 0.01);
  EXPECT_NE(text.find("SOLID ANGLE USED IN AVERAGING=( 4.0000)*PI STERADIANS."),
            std::string::npos);
}

TEST(Pattern, ShortDipoleGainFollowsSinTheta) {
  clear_blocks();
  load(short_dipole());
  const double p = radiated_power_free();
  sphere_grid();
  fpat.pwinr = p;
  const std::string text = run_rdpat();
  const std::vector<Line> ls = pattern_lines(text);
  ASSERT_FALSE(ls.empty());
  // Directivity 1.5 = 1.76 dBi, up to (pi L)^2 terms (< 0.01 dB at 0.1).
  const double gmax = max_total(ls);
  EXPECT_NEAR(gmax, 1.76, 0.05);
  EXPECT_NEAR(average_gain(text), 1.0, 0.01);
  double g90 = 0.0;
  for (const Line& l : ls) {
    if (l.ph == 0.0 && l.th == 90.0) g90 = l.gt;
  }
  // The five segments' array factor |sum A_i exp(j 2 pi z_i c) sinc(pi d c)|
  // (c = cos theta, d = 0.02) is the finite-length correction to the
  // sin(theta) law, at most 0.07 dB; the rest is printing (2 x 0.005 dB).
  const std::vector<Seg> segs = short_dipole();
  auto array_factor = [&](double th) {
    const double c = std::cos(th);
    cplx f = 0.0;
    for (const Seg& s : segs) {
      const double x = kPi * s.len * c;
      const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(x) / x;
      f += s.a * std::exp(cplx(0.0, 2 * kPi * s.z * c)) * sinc;
    }
    return std::abs(f);
  };
  for (const Line& l : ls) {
    if (l.ph != 0.0 || l.th < 10.0 || l.th > 170.0) continue;
    const double th = l.th * kPi / 180.0;
    const double corr = 20.0 * std::log10(array_factor(th) / array_factor(kPi / 2));
    EXPECT_LE(std::fabs(corr), 0.08);
    EXPECT_NEAR(l.gt - g90, 20.0 * std::log10(std::sin(th)) + corr, 0.015) << "theta " << l.th;
    // A z dipole radiates E theta only.
    EXPECT_EQ(l.sense, "LINEAR");
  }
}

TEST(Pattern, AverageOverPerfectGroundIsTwo) {
  // A vertical segment standing on a perfect ground: the power the pair of
  // segment and image radiates into free space, halved, is what the upper
  // half space receives.
  const Seg seg = {0, 0, 0.05, 0, 0, 1, 0.1, {1.0, 0.3}, {0, 0}, {0, 0}};
  Seg img = seg;
  img.z = -0.05;  // a vertical current images with the same sense
  clear_blocks();
  load({seg, img});
  const double pup = 0.5 * radiated_power_free();
  clear_blocks();
  load({seg});
  gnd.ignd = 2;
  gnd.igtyp = 1;
  sphere_grid();
  fpat.nthp = 91;
  fpat.pwinr = pup;
  const std::string text = run_rdpat();
  EXPECT_NEAR(average_gain(text), 2.0, 0.02);  // 1% of 2
  EXPECT_NE(text.find("( 2.0000)*PI STERADIANS."), std::string::npos);
}

TEST(Pattern, LossyStructureAveragesToItsEfficiency) {
  // Input power P/0.75 with a quarter of it lost in the loads: average
  // power gain 0.75; directive minus power gain 10 log10(4/3) = 1.2494 dB
  // (each printed to 0.01 dB: 0.011).
  clear_blocks();
  load(kHalfWave);
  const double p = radiated_power_free();
  sphere_grid();
  fpat.pwinr = p / 0.75;
  fpat.pwstr = fpat.pwinr - p;
  const std::string power = run_rdpat();
  EXPECT_NEAR(average_gain(power), 0.75, 0.0075);
  fpat.idgd = 1;
  fpat.idga = 0;
  const std::string direc = run_rdpat();
  EXPECT_NE(direc.find("- DIRECTIVE GAINS -"), std::string::npos);
  EXPECT_NE(power.find("    - POWER GAINS -"), std::string::npos);
  EXPECT_NEAR(max_total(pattern_lines(direc)) - max_total(pattern_lines(power)),
              10.0 * std::log10(4.0 / 3.0), 0.011);
  // The same for a network loss.
  fpat.pwstr = 0.0;
  fpat.pwnetr = fpat.pwinr - p;
  EXPECT_NEAR(max_total(pattern_lines(run_rdpat())) - max_total(pattern_lines(power)),
              10.0 * std::log10(4.0 / 3.0), 0.011);
}

TEST(Pattern, NoPowerPrintsTheDecibelFloor) {
  struct Case {
    const char* what;
    double pwinr, pwstr;
    int idgd;
  } cases[] = {
      {"no input power", 0.0, 0.0, 0},
      {"no input power, directive", 0.0, 0.0, 1},
      {"all input power lost, directive", 1.0, 1.0, 1},
  };
  for (const Case& c : cases) {
    clear_blocks();
    load(kHalfWave);
    fpat.thst = 90.0;
    fpat.pwinr = c.pwinr;
    fpat.pwstr = c.pwstr;
    fpat.idgd = c.idgd;
    const std::string text = run_rdpat();
    const std::vector<Line> ls = pattern_lines(text);
    ASSERT_EQ(ls.size(), 1u) << c.what << "\n" << text;
    EXPECT_EQ(ls[0].g1, -999.99) << c.what;  // the printed floor, exactly
    EXPECT_EQ(ls[0].gt, -999.99) << c.what;
    EXPECT_EQ(text.find("NaN"), std::string::npos) << c.what;
    EXPECT_EQ(text.find("nan"), std::string::npos) << c.what;
  }
}

TEST(Pattern, CurrentElementGainDoesNotDependOnFrequency) {
  // Excitation by a current element of moment M: the excitation scales the
  // induced currents with M/wlam^2. Same structure in wavelengths, two
  // wavelengths: the gains must agree.
  std::vector<double> g[2];
  for (int k = 0; k < 2; ++k) {
    const double wlam = k == 0 ? 1.0 : 3.0;
    clear_blocks();
    std::vector<Seg> s = short_dipole();
    for (Seg& e : s) e.a *= 1.0 / (wlam * wlam);
    data.wlam = wlam;
    load(s);
    fpat.iextyp = 4;
    fpat.exprm = 0.02;
    fpat.thst = 30.0;
    fpat.thinc = 30.0;
    fpat.nthp = 3;
    for (const Line& l : pattern_lines(run_rdpat())) g[k].push_back(l.gt);
    // Power of the element: 394.51 (M / wlam)^2.
    EXPECT_NEAR(fpat.pwinr, double(394.51f) * std::pow(0.02 / wlam, 2), 1e-12);
  }
  ASSERT_EQ(g[0].size(), 3u);
  EXPECT_EQ(g[0], g[1]);  // printed to 0.01 dB: identical text
}

TEST(Pattern, Polarisation) {
  // Crossed z and y segments at the origin seen from +x (theta 90, phi 0):
  // E theta = K a (-Iz), E phi = K a Iy with K a the same for both.
  const cplx j(0.0, 1.0);
  const cplx e45 = std::polar(1.0, -kPi / 4), e135 = std::polar(1.0, -3 * kPi / 4);
  struct Case {
    const char* what;
    cplx iy, iz;
    const char* sense;
    double axrat, tilt;
    bool check_tilt;
  } cases[] = {
      {"pure E theta", 0.0, 1.0, "LINEAR", 0.0, 0.0, true},
      {"in phase", 1.0, -1.0, "LINEAR", 0.0, 45.0, true},
      {"in antiphase", 1.0, 1.0, "LINEAR", 0.0, -45.0, true},
      {"E phi leads by 90", j, -1.0, "LEFT  ", 1.0, 0.0, false},
      {"E phi lags by 90", -j, -1.0, "RIGHT ", 1.0, 0.0, false},
      // Phases -135 and +135: a difference of +270 folds to -90.
      {"difference of +270", e135, -e45, "RIGHT ", 1.0, 0.0, false},
      {"difference of -270", e45, -e135, "LEFT  ", 1.0, 0.0, false},
  };
  for (const Case& c : cases) {
    clear_blocks();
    load({{0, 0, 0, 0, 1, 0, 0.05, c.iy, {0, 0}, {0, 0}},
          {0, 0, 0, 0, 0, 1, 0.05, c.iz, {0, 0}, {0, 0}}});
    fpat.thst = 90.0;
    fpat.pwinr = 1.0;
    const std::vector<Line> ls = pattern_lines(run_rdpat());
    ASSERT_EQ(ls.size(), 1u) << c.what;
    EXPECT_EQ(ls[0].sense, c.sense) << c.what;
    EXPECT_NEAR(ls[0].ax, c.axrat, 1e-5) << c.what;  // printed to 1e-5
    if (c.check_tilt) {
      EXPECT_NEAR(ls[0].tilt, c.tilt, 0.005) << c.what;
    }
  }
}

TEST(Pattern, ExactLines) {
  // The null of a z dipole on its axis, the range block, the headings.
  clear_blocks();
  data.wlam = 3.0;
  load({{0, 0, 0, 0, 0, 1, 0.1, {1, 0}, {0, 0}, {0, 0}}});
  fpat.pwinr = 1.0;
  const std::string text = run_rdpat();
  fpat.rdist = 1000.0;
  const std::string ranged = run_rdpat();
  const std::string range =
      std::string(54, ' ') + "RANGE= 1.000000E+03 METERS\n" + std::string(54, ' ') +
      "EXP(-JKR)/R= 1.00000E-03 AT PHASE-120.00 DEGREES\n\n";
  EXPECT_NE(ranged.find(range), std::string::npos) << ranged;
  const std::string null_line =
      "    0.00     0.00    -999.99 -999.99 -999.99    0.00000     0.00"
      "            0.00000E+00     0.00    0.00000E+00     0.00\n";
  EXPECT_NE(text.find(null_line), std::string::npos) << text;
  const std::string head = "\n\n\n" + std::string(48, ' ') + "- - - RADIATION PATTERNS - - -\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("  THETA     PHI        MAJOR   MINOR   TOTAL"), std::string::npos)
      << text;
}

// A short vertical dipole 0.3 above a perfect ground, theta 0..180 by 30.
void over_ground_theta_cut() {
  clear_blocks();
  load({{0, 0, 0.3, 0, 0, 1, 0.1, {1, 0}, {0, 0}, {0, 0}}});
  gnd.ignd = 2;
  gnd.igtyp = 1;
  fpat.thst = 0.0;
  fpat.thinc = 30.0;
  fpat.nthp = 7;
}

TEST(Pattern, OverGroundNothingBelowTheHorizon) {
  over_ground_theta_cut();
  fpat.pwinr = 1.0;
  const std::vector<Line> ls = pattern_lines(run_rdpat());
  ASSERT_EQ(ls.size(), 4u);
  EXPECT_EQ(ls.back().th, 90.0);
}

TEST(Pattern, AveragingOnlyPrintsNoLines) {
  clear_blocks();
  load(kHalfWave);
  sphere_grid();
  fpat.idga = 2;
  fpat.pwinr = 1.0;
  plot.iplt1 = 3;
  plot.iplt2 = 1;
  plot.iplt4 = 3;
  const std::string text = run_rdpat();
  EXPECT_TRUE(pattern_lines(text).empty());
  EXPECT_FALSE(std::isnan(average_gain(text)));
}

// Entries of the normalised table: (theta, phi, value) per row.
std::vector<std::vector<double>> norm_rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  bool in = false;
  for (const std::string& s : lines_of(text)) {
    if (s.find("NORMALIZED GAIN") != std::string::npos) in = true;
    if (!in) continue;
    std::vector<double> row;
    std::size_t at = 0;
    double th, ph, v;
    while (field(s, at + 1, 9, th) && field(s, at + 10, 9, ph) && field(s, at + 20, 9, v)) {
      row.insert(row.end(), {th, ph, v});
      at += 35;
    }
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

TEST(Pattern, NormalisedTableColumnsAndShortLastRow) {
  struct Case {
    int nth, nph;
    std::size_t rows;
    std::size_t last_entries;
  } cases[] = {{4, 5, 7, 2}, {2, 2, 2, 1}, {3, 3, 3, 3}};
  for (const Case& c : cases) {
    clear_blocks();
    load(short_dipole());
    fpat.thst = 10.0;
    fpat.thinc = 20.0;
    fpat.nthp = c.nth;
    fpat.phst = 0.0;
    fpat.phinc = 45.0;
    fpat.nphp = c.nph;
    fpat.idgn = 5;
    fpat.pwinr = 1.0;
    const std::string text = run_rdpat();
    EXPECT_NE(text.find("        TOTAL GAIN"), std::string::npos);
    const auto rows = norm_rows(text);
    ASSERT_EQ(rows.size(), c.rows) << text;
    EXPECT_EQ(rows.back().size(), 3 * c.last_entries) << text;
    // Column order: entry k labelled by the k-th direction (theta inner);
    // gnorm 0 normalises to the largest gain, which reads 0.00.
    const int n = c.nth * c.nph;
    const int r = (n + 2) / 3, m = 3 * r - n;
    double vmax = -1e9;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::size_t e = 0; e < rows[i].size() / 3; ++e) {
        int k = int(i) + 1;
        if (e == 1) k = r + int(i) + 1;
        if (e == 2) k = (m == 2 ? 2 * r - 1 : 2 * r) + int(i) + 1;
        EXPECT_EQ(rows[i][3 * e], 10.0 + 20.0 * ((k - 1) % c.nth)) << "entry " << k;
        EXPECT_EQ(rows[i][3 * e + 1], 45.0 * ((k - 1) / c.nth)) << "entry " << k;
        vmax = std::max(vmax, rows[i][3 * e + 2]);
      }
    }
    EXPECT_EQ(vmax, 0.0);
  }
}

TEST(Pattern, NormalisedTableOverGroundShowsSkippedDirectionsAsTheFloor) {
  // Theta 0..180 by 30 over ground: 120, 150, 180 are below the horizon and
  // get no gain; their entries keep their own labels and show -999.99.
  over_ground_theta_cut();
  fpat.idgn = 3;
  fpat.pwinr = 1.0;
  const auto rows = norm_rows(run_rdpat());
  ASSERT_EQ(rows.size(), 3u);  // 7 entries: columns of 3, 2 and 2
  std::vector<std::vector<double>> e(8);
  const int r = 3;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t k = 0; k < rows[i].size() / 3; ++k) {
      // m = 3r - 7 = 2: the third column starts at entry 2r.
      const int idx = k == 2 ? 2 * r - 1 + int(i) + 1 : int(k) * r + int(i) + 1;
      ASSERT_LE(idx, 7);
      e[idx] = {rows[i][3 * k], rows[i][3 * k + 1], rows[i][3 * k + 2]};
    }
  }
  for (int k = 1; k <= 7; ++k) {
    ASSERT_EQ(e[k].size(), 3u) << "entry " << k;
    EXPECT_EQ(e[k][0], 30.0 * (k - 1));
    if (k >= 5) {
      EXPECT_EQ(e[k][2], -999.99) << "entry " << k;
    } else if (k >= 2) {
      EXPECT_GT(e[k][2], -100.0) << "entry " << k;
    }
  }
}

TEST(Pattern, PlotRecords) {
  // The plot-data file goes to the working directory: one of this test's own.
  const test::InFreshDir here("orv_fields_plot_");
  ASSERT_TRUE(here.ok());
  clear_blocks();
  load(kHalfWave);
  fpat.thst = 30.0;
  fpat.thinc = 30.0;
  fpat.nthp = 2;
  fpat.pwinr = 1.0;
  plot.iplt1 = 3;
  plot.iplt2 = 1;
  plot.iplt3 = 1;
  plot.iplt4 = 3;
  plot_close_for_tests();
  std::remove("PLTDAT.ORV");
  const std::vector<Line> ls = pattern_lines(run_rdpat());
  plot_close_for_tests();
  std::FILE* f = std::fopen("PLTDAT.ORV", "r");
  ASSERT_NE(f, nullptr);
  std::vector<std::vector<double>> recs;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) {
    std::istringstream in(buf);
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    recs.push_back(v);
  }
  std::fclose(f);
  // Per direction: the E theta record (angle, magnitude, phase), then the
  // total-gain record (angle, gain).
  ASSERT_EQ(recs.size(), 4u);
  ASSERT_EQ(ls.size(), 2u);
  for (int d = 0; d < 2; ++d) {
    ASSERT_EQ(recs[2 * d].size(), 3u);
    ASSERT_EQ(recs[2 * d + 1].size(), 2u);
    EXPECT_EQ(recs[2 * d][0], ls[d].th);
    EXPECT_NEAR(recs[2 * d][1], ls[d].em_t, 1e-5 * ls[d].em_t);  // E15.5 printing
    EXPECT_NEAR(recs[2 * d + 1][1], ls[d].gt, 0.005);             // F8.2 printing
  }
}

TEST(Pattern, RefusedRequests) {
  struct Case {
    const char* what;
    int ifarp, idgn, idga;
    double epsm2;
    const char* message;
  } cases[] = {
      {"negative gain digit", 0, -3, 0, 0.0, "GAIN OPTION FIELD I4 MUST NOT BE NEGATIVE"},
      {"negative averaging digit", 0, 0, -1, 0.0, "GAIN OPTION FIELD I4 MUST NOT BE NEGATIVE"},
      {"finite range at the origin", 1, 0, 0, 0.0,
       "ERROR - RP MODE 1: THE FIELD POINT IS AT THE ORIGIN (RANGE AND HEIGHT BOTH ZERO)"},
      {"cliff without second medium", 2, 0, 0, 0.0, "CLIFF PATTERN NEEDS A SECOND MEDIUM"},
      {"mode above 6", 7, 0, 0, 0.0, "RP CARD ERROR - MODE I1 MUST BE 0 TO 6"},
      {"negative mode", -2, 0, 0, 0.0, "RP CARD ERROR - MODE I1 MUST BE 0 TO 6"},
  };
  stops_throw_for_tests(true);
  for (const Case& c : cases) {
    clear_blocks();
    load(kHalfWave);
    gnd.ifarp = c.ifarp;
    gnd.ignd = c.ifarp >= 2 ? 2 : 1;
    fpat.idgn = c.idgn;
    fpat.idga = c.idga;
    fpat.epsm2 = c.epsm2;
    fpat.pwinr = 1.0;
    report_capture_begin();
    try {
      rdpat();
      ADD_FAILURE() << c.what << ": no stop";
    } catch (const RunStopped& s) {
      EXPECT_EQ(s.status, 0) << c.what;
    }
    const std::string text = report_capture_text();
    EXPECT_NE(text.find(c.message), std::string::npos) << c.what << "\n" << text;
    EXPECT_EQ(text.find("RADIATION PATTERNS"), std::string::npos) << c.what;
  }
  stops_throw_for_tests(false);
}

TEST(Pattern, GroundParameterBlock) {
  clear_blocks();
  data.wlam = 2.0;
  load({{0, 0, 0.3, 0, 0, 1, 0.1, {1, 0}, {0, 0}, {0, 0}}});
  gnd.ignd = 2;
  gnd.igtyp = 0;
  gnd.zsurf = 1.0 / std::sqrt(cplx(10.0, -2.0));
  gnd.ifarp = 6;
  gnd.nscrw = 0;  // no screen: absent, no logarithm of 0/0
  save.scrlm = 5.0;
  save.scrrm = 0.001;
  fpat.cldist = 10.0;
  fpat.clht = 4.0;
  fpat.epsm2 = 5.0;
  fpat.sigm2 = 0.01;
  fpat.thst = 60.0;
  fpat.pwinr = 1.0;
  const std::string text = run_rdpat();
  const std::string b(40, ' ');
  const std::string block = b + "RADIAL WIRE GROUND SCREEN\n" + b + "    0 WIRES\n" + b +
                            "WIRE LENGTH=    5.00 METERS\n" + b +
                            "WIRE RADIUS= 1.000E-03 METERS\n" + b + "CIRCLE CLIFF\n" + b +
                            "EDGE DISTANCE=    10.00 METERS\n" + b + "HEIGHT=    4.00 METERS\n" +
                            b + "SECOND MEDIUM -\n" + b + "RELATIVE DIELECTRIC CONST.=  5.000\n" +
                            b + "CONDUCTIVITY= 1.000E-02 MHOS\n";
  EXPECT_NE(text.find(block), std::string::npos) << text;
  EXPECT_DOUBLE_EQ(gnd.cldw, 5.0);
  EXPECT_DOUBLE_EQ(gnd.clhw, 2.0);
  // zsurf2 = 1/sqrt(5 - j 59.96 * 2 * 0.01).
  const cplx z2 = 1.0 / std::sqrt(cplx(5.0, -double(59.96f) * 2.0 * 0.01));
  EXPECT_NEAR(std::abs(gnd.zsurf2 - z2), 0.0, 1e-15);
  const std::vector<Line> ls = pattern_lines(text);
  ASSERT_EQ(ls.size(), 1u);
  EXPECT_GT(ls[0].gt, -100.0);  // a finite gain, not NaN or asterisks
}

}  // namespace
}  // namespace orv
