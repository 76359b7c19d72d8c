// Reduces a report to the sequence of its sections, and masks the parts of
// a report that change from run to run, for comparing whole runs.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/deck_run.h"

namespace orv::test {

// The report as a sequence of section tokens, blank-separated:
//   the mnemonic of each echoed control card; F<MHz> for a frequency box;
//   load (loading heading) and ld for each loading-table row; free, perfect,
//   refl, somm for the environment; fill for the matrix timing; pw<theta>/<phi>
//   for a plane-wave excitation line and cs for a current source; net, cur,
//   rcv, chg, patch, power, norm, pattern, near, zin for the solution
//   tables; warn for the near-field warning; end for the run time.
// CPU times do not appear in it.
inline std::string sections(const std::string& report) {
  std::string out;
  auto add = [&out](const std::string& t) {
    if (!out.empty()) out += ' ';
    out += t;
  };
  for (const std::string& raw : lines_of(report)) {
    const std::string l = rtrim(raw);
    if (has(l, "***** DATA CARD NO.")) {
      add(l.substr(l.find("NO.") + 3 + 3 + 3, 2));
    } else if (has(l, "FREQUENCY=")) {
      const double f = std::atof(l.c_str() + l.find('=') + 1);
      char buf[32];
      std::snprintf(buf, sizeof buf, "F%g", f);
      add(buf);
    } else if (has(l, "STRUCTURE IMPEDANCE LOADING")) {
      add("load");
    } else if (ends(l, "SERIES") || ends(l, "PARALLEL") || ends(l, "(PER METER)") ||
               ends(l, "FIXED IMPEDANCE") || (ends(l, " WIRE") && !has(l, "SCREEN"))) {
      add("ld");
    } else if (ends(l, "FREE SPACE")) {
      add("free");
    } else if (ends(l, "PERFECT GROUND")) {
      add("perfect");
    } else if (has(l, "REFLECTION COEFFICIENT APPROXIMATION")) {
      add("refl");
    } else if (has(l, "SOMMERFELD SOLUTION")) {
      add("somm");
    } else if (has(l, "- - - MATRIX TIMING - - -")) {
      add("fill");
    } else if (has(l, "PLANE WAVE") && has(l, "THETA=")) {
      const double th = std::atof(l.c_str() + l.find("THETA=") + 6);
      const double ph = std::atof(l.c_str() + l.find("PHI=") + 4);
      char buf[48];
      std::snprintf(buf, sizeof buf, "pw%g/%g", th, ph);
      add(buf);
    } else if (has(l, "CURRENT SOURCE") && !has(l, "POSITION")) {
      add("cs");
    } else if (has(l, "- - - NETWORK DATA - - -")) {
      add("net");
    } else if (has(l, "- - - CURRENTS AND LOCATION - - -")) {
      add("cur");
    } else if (has(l, "- - - RECEIVING PATTERN PARAMETERS - - -")) {
      add("rcv");
    } else if (has(l, "- - - CHARGE DENSITIES - - -")) {
      add("chg");
    } else if (has(l, "- - - - SURFACE PATCH CURRENTS - - - -")) {
      add("patch");
    } else if (has(l, "- - - POWER BUDGET - - -")) {
      add("power");
    } else if (has(l, "- - - NORMALIZED RECEIVING PATTERN - - -")) {
      add("norm");
    } else if (has(l, "- - - RADIATION PATTERNS - - -")) {
      add("pattern");
    } else if (has(l, "- - - NEAR ELECTRIC FIELDS - - -") ||
               has(l, "- - - NEAR MAGNETIC FIELDS - - -")) {
      add("near");
    } else if (has(l, "- - - INPUT IMPEDANCE DATA - - -")) {
      add("zin");
    } else if (has(l, "LAST CARD READ IS USED")) {
      add("warn");
    } else if (has(l, "RUN TIME =")) {
      add("end");
    }
  }
  return out;
}

// The report from its first echoed control card on, with the CPU-time
// fields masked and the card numbers dropped, for comparing two runs.
inline std::string masked_from_first_card(const std::string& report) {
  std::string out;
  bool on = false;
  for (const std::string& raw : lines_of(report)) {
    std::string l = rtrim(raw);
    if (has(l, "***** DATA CARD NO.")) {
      on = true;
      l = l.substr(0, 20) + l.substr(23);
    }
    if (!on) continue;
    if (has(l, "FILL=")) l = "(matrix timing)";
    if (has(l, "RUN TIME =")) l = "(run time)";
    out += l + '\n';
  }
  return out;
}

}  // namespace orv::test
