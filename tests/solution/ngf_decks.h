// Whole runs for the numerical Green's function file: a run that writes the
// file (WG), later runs in the same directory that read it (GF), and the
// segment currents of each run from its plot-data records (17 significant
// digits).
#pragma once
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/deck_run.h"
#include "support/work_dir.h"

namespace orv::test {

using cd = std::complex<double>;

// A working directory shared by the runs of one test, removed at the end.
class RunDir {
 public:
  RunDir() : dir_("orv-ngf-") {}
  const std::string& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

  struct Result {
    int status = -1;
    std::string report, err;
    std::vector<cd> currents;  // one plot record per segment
  };

  // Runs orvsolve-<maxmat> on the deck text; the plot-data file is removed
  // first so that it holds this run's records only.
  // deck_name and report_name are the file names given on the command line.
  Result run(const std::string& deck, int maxmat = 500, const std::string& deck_name = "in.deck",
             const std::string& report_name = "out.rpt") const {
    std::remove(file("PLTDAT.ORV").c_str());
    {
      std::ofstream out(file(deck_name), std::ios::binary);
      out << deck;
    }
    const ProcessRun p = run_program(path(), "orvsolve-" + std::to_string(maxmat),
                                     deck_name + " " + report_name, "");
    Result r;
    r.status = p.status;
    r.err = p.err;
    r.report = slurp(file(report_name));
    r.currents = plot_currents(lines_of(slurp(file("PLTDAT.ORV"))));
    return r;
  }

 private:
  FreshDir dir_;
};

// One GW card.
inline std::string gw(int tag, int ns, double x1, double y1, double z1, double x2, double y2,
                      double z2, double rad) {
  char b[200];
  std::snprintf(b, sizeof b, "GW %d %d %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", tag, ns, x1, y1,
                z1, x2, y2, z2, rad);
  return b;
}

// Vertical wires side by side along x (spacing dx from x0), each of ns
// segments, tags from tag0.
inline std::string array_of(int n, int ns, double x0, double dx, double len, int tag0,
                            double rad = 0.001) {
  std::string s;
  for (int k = 0; k < n; ++k)
    s += gw(tag0 + k, ns, x0 + k * dx, 0, -len / 2, x0 + k * dx, 0, len / 2, rad);
  return s;
}

// The last lines of a report, for failure messages.
inline std::string tail_of(const std::string& report) {
  return report.substr(report.size() > 3000 ? report.size() - 3000 : 0);
}

// Largest |a - b| over the largest |a|; infinity when the lengths differ or
// nothing was compared.
inline double relative_difference(const std::vector<cd>& a, const std::vector<cd>& b,
                                  std::size_t n = 0) {
  if (n == 0) {
    if (a.size() != b.size() || a.empty()) return INFINITY;
    n = a.size();
  }
  if (a.size() < n || b.size() < n) return INFINITY;
  double big = 0.0, diff = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    big = std::max(big, std::abs(a[i]));
    diff = std::max(diff, std::abs(a[i] - b[i]));
  }
  return big > 0.0 ? diff / big : INFINITY;
}

}  // namespace orv::test
