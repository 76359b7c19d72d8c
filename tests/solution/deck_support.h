// Running a fixture deck through a program in its own directory, and
// reading back its report and its plot-data file.
#pragma once
#include <complex>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace orv::test {

struct DeckRun {
  int status = -1;
  std::string report;             // the report text
  std::vector<std::string> plot;  // the lines of PLTDAT.ORV
};

inline std::string slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs tests/solution/decks/<deck> with orvsolve-<maxmat> in a directory of
// its own (the plot file has a fixed name), per process, so tests can run
// in parallel.
inline DeckRun run_deck(const std::string& deck, int maxmat = 500) {
  const std::string dir = std::string(ORV_BINARY_DIR) + "/tests/deckrun_" + deck + "_" +
                          std::to_string(getpid());
  const std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "' && cd '" + dir +
                          "' && '" + ORV_BINARY_DIR + "/orvsolve-" + std::to_string(maxmat) +
                          "' '" + ORV_SOURCE_DIR + "/tests/solution/decks/" + deck +
                          "' report.txt > console.txt 2>&1";
  DeckRun r;
  const int rc = std::system(cmd.c_str());
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.report = slurp(dir + "/report.txt");
  std::istringstream p(slurp(dir + "/PLTDAT.ORV"));
  for (std::string line; std::getline(p, line);) r.plot.push_back(line);
  std::system(("rm -rf '" + dir + "'").c_str());
  return r;
}

// The complex items "(re,im)" of one free-format line, in order.
inline std::vector<std::complex<double>> complex_items(const std::string& line) {
  std::vector<std::complex<double>> out;
  std::size_t at = 0;
  while ((at = line.find('(', at)) != std::string::npos) {
    const std::size_t comma = line.find(',', at), close = line.find(')', at);
    if (comma == std::string::npos || close == std::string::npos) break;
    out.emplace_back(std::strtod(line.c_str() + at + 1, nullptr),
                     std::strtod(line.c_str() + comma + 1, nullptr));
    at = close;
  }
  return out;
}

// Every complex item of the plot file, in order.
inline std::vector<std::complex<double>> plot_complex(const DeckRun& r) {
  std::vector<std::complex<double>> all;
  for (const auto& l : r.plot)
    for (auto c : complex_items(l)) all.push_back(c);
  return all;
}

// The report lines that contain text.
inline std::vector<std::string> lines_with(const std::string& report, const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(report);
  for (std::string line; std::getline(s, line);)
    if (line.find(text) != std::string::npos) out.push_back(line);
  return out;
}

// For each occurrence of heading, the first line after it that starts with
// prefix, before the next section heading (the row of one table).
inline std::vector<std::string> rows_after(const std::string& report, const std::string& heading,
                                           const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream s(report);
  bool armed = false;
  for (std::string line; std::getline(s, line);) {
    if (line.find(heading) != std::string::npos) {
      armed = true;
    } else if (line.find("- - -") != std::string::npos) {
      armed = false;
    } else if (armed && line.compare(0, prefix.size(), prefix) == 0) {
      out.push_back(line);
      armed = false;
    }
  }
  return out;
}

}  // namespace orv::test
