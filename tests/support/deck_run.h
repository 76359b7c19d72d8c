// Whole-process runs of an orvsolve-N program on a deck, each in a working
// directory of its own, and the small text helpers that read what it wrote.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv::testing_support {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

inline std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

inline bool has(const std::string& l, const char* t) { return l.find(t) != std::string::npos; }
inline bool ends(const std::string& l, const std::string& t) {
  return l.size() >= t.size() && l.compare(l.size() - t.size(), t.size(), t) == 0;
}

// The number after the first occurrence of label; NaN when label is absent.
inline double value_after(const std::string& text, const std::string& label) {
  const auto p = text.find(label);
  return p == std::string::npos ? std::nan("") : std::atof(text.c_str() + p + label.size());
}

// A file of the test tree, by its path below tests/ ("solution/decks/x.dck").
inline std::string test_file(const std::string& rel) {
  return std::string(ORV_SOURCE_DIR) + "/tests/" + rel;
}

// The text of a fixture deck of tests/<folder>/decks.
inline std::string fixture(const std::string& rel) { return slurp(test_file(rel)); }

// What a process left behind: its exit status (-1 when it did not exit
// normally), its standard output and its error stream.
struct ProcessRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs ORV_BINARY_DIR/<program> in dir with args (already quoted) and the
// text input as its standard input; the streams go through stdin.txt,
// stdout.txt and stderr.txt in dir.
inline ProcessRun run_program(const std::string& dir, const std::string& program,
                              const std::string& args, const std::string& input) {
  {
    std::ofstream in(dir + "/stdin.txt", std::ios::binary);
    in << input;
  }
  const std::string cmd = "cd '" + dir + "' && '" + std::string(ORV_BINARY_DIR) + "/" + program +
                          "' " + args + " < stdin.txt > stdout.txt 2> stderr.txt";
  const int raw = std::system(cmd.c_str());
  ProcessRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(dir + "/stdout.txt");
  r.err = slurp(dir + "/stderr.txt");
  return r;
}

struct DeckRun {
  int status = -1;                // exit status of the process
  std::string report;             // the report file
  std::string err;                // the error stream
  std::string console;            // the standard output
  std::vector<std::string> plot;  // the lines of the plot-data file PLTDAT.ORV
};

namespace detail {

// Runs orvsolve-<maxmat> on deck_arg (absolute, or relative to the run's
// directory, where deck_text is written when given) in a directory of its
// own: the run makes its report and plot file in its working directory, and
// the name and the process id keep tests and concurrent suites apart. The
// directory is removed again.
inline DeckRun run_in_own_dir(const std::string& name, int maxmat, const std::string& deck_arg,
                              const std::string* deck_text) {
  const std::string dir =
      ::testing::TempDir() + "orv_run_" + name + "_" + std::to_string(getpid());
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  if (deck_text) {
    std::ofstream out(dir + "/" + deck_arg, std::ios::binary);
    out << *deck_text;
  }
  const ProcessRun p =
      run_program(dir, "orvsolve-" + std::to_string(maxmat), "'" + deck_arg + "' out.rpt", "");
  DeckRun r;
  r.status = p.status;
  r.console = p.out;
  r.err = p.err;
  r.report = slurp(dir + "/out.rpt");
  r.plot = lines_of(slurp(dir + "/PLTDAT.ORV"));
  std::system(("rm -rf '" + dir + "'").c_str());
  return r;
}

}  // namespace detail

// Runs the deck given as text; name keys the run's directory.
inline DeckRun run_deck(const std::string& deck, const std::string& name, int maxmat = 500) {
  return detail::run_in_own_dir(name, maxmat, "in.deck", &deck);
}

// Runs the fixture deck tests/<rel> where it stands; the run is named for
// the file and the program.
inline DeckRun run_fixture(const std::string& rel, int maxmat = 500) {
  const std::string base = rel.substr(rel.find_last_of('/') + 1);
  return detail::run_in_own_dir(base + "_" + std::to_string(maxmat), maxmat, test_file(rel),
                                nullptr);
}

// The report of a run on the fixture deck tests/<rel>; status gets the
// run's exit status.
inline std::string fixture_report(const std::string& rel, int& status) {
  const DeckRun r = run_fixture(rel);
  status = r.status;
  return r.report;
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
  for (const std::string& line : lines_of(report))
    if (line.find(text) != std::string::npos) out.push_back(line);
  return out;
}

// For each occurrence of heading, the first line after it that starts with
// prefix, before the next section heading (the row of one table).
inline std::vector<std::string> rows_after(const std::string& report, const std::string& heading,
                                           const std::string& prefix) {
  std::vector<std::string> out;
  bool armed = false;
  for (const std::string& line : lines_of(report)) {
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

// The input impedance of the first row under ANTENNA INPUT PARAMETERS:
// "(2(1X,I5),1P,9E12.5)", so Re Z and Im Z are the 5th and 6th E fields.
inline std::complex<double> input_impedance(const std::string& report) {
  const auto lines = lines_of(report);
  for (size_t k = 0; k + 4 < lines.size(); ++k) {
    if (lines[k].find("- - - ANTENNA INPUT PARAMETERS - - -") == std::string::npos) continue;
    const std::string& row = lines[k + 4];
    auto field = [&row](int i) { return std::atof(row.substr(12 + 12 * i, 12).c_str()); };
    return {field(4), field(5)};
  }
  ADD_FAILURE() << "no ANTENNA INPUT PARAMETERS table";
  return {};
}

}  // namespace orv::testing_support
