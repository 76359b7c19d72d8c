// Whole-process runs of an orvsolve-N program on a deck, each in a working
// directory of its own; report_text.h reads what it wrote.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/report_text.h"
#include "support/work_dir.h"

namespace orv::test {

// A file of the test tree, by its path below tests/ ("solution/decks/x.deck").
inline std::string test_file(const std::string& rel) {
  return std::string(ORV_SOURCE_DIR) + "/tests/" + rel;
}

// The text of a fixture deck of tests/<folder>/decks.
inline std::string fixture(const std::string& rel) { return slurp(test_file(rel)); }

// The path of the program orvsolve-<maxmat> of the build.
inline std::string program(int maxmat) {
  return std::string(ORV_BINARY_DIR) + "/orvsolve-" + std::to_string(maxmat);
}

// The exit status of a shell command run in dir; -1 when it did not exit
// normally.
inline int sh(const std::string& dir, const std::string& cmd) {
  const int raw = std::system(("cd '" + dir + "' && " + cmd).c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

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
  ProcessRun r;
  r.status = sh(dir, "'" + std::string(ORV_BINARY_DIR) + "/" + program + "' " + args +
                         " < stdin.txt > stdout.txt 2> stderr.txt");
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
// directory, where deck_text is written when given) in a fresh directory of
// its own: the run makes its report and plot file in its working directory.
// The directory is removed again.
inline DeckRun run_in_own_dir(const std::string& name, int maxmat, const std::string& deck_arg,
                              const std::string* deck_text) {
  const FreshDir dir("orv_run_" + name + "_");
  DeckRun r;
  if (!dir.ok()) return r;
  if (deck_text) {
    std::ofstream out(dir.file(deck_arg), std::ios::binary);
    out << *deck_text;
  }
  const ProcessRun p = run_program(dir.path(), "orvsolve-" + std::to_string(maxmat),
                                   "'" + deck_arg + "' out.rpt", "");
  r.status = p.status;
  r.console = p.out;
  r.err = p.err;
  r.report = slurp(dir.file("out.rpt"));
  r.plot = lines_of(slurp(dir.file("PLTDAT.ORV")));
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

}  // namespace orv::test
