// Start-up as whole processes: the banner, binding the deck and the report
// from the command line or the prompts, the open errors, the end-of-input
// rules, the report replaced, and the card parser's stop seen from outside.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/deck_run.h"
#include "support/work_dir.h"

namespace {

using orv::test::FreshDir;
using orv::test::ProcessRun;
using orv::test::run_program;
using orv::test::slurp;

const char* kDeck = "CM START-UP TEST\nCE\nGW 1 3 0 0 -0.25 0 0 0.25 0.001\nGE\nEN\n";

std::string banner(const char* maxmat_line) {
  return std::string(" \n Orvane, double precision version (orv2d)\n \n"
                     " Includes Optimized LAPACK for Multiple Architectures\n"
                     " Added Command Line Arguments\n \n") +
         maxmat_line +
         "\n maxSEG=       30000\n maxLD=         3000\n maxEX=          256\n"
         " maxTL=          256\n maxJ=           361\n \n";
}
const std::string kBanner500 = banner(" maxMAT=         500");

std::string pad80(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A fresh working directory holding the deck "deck" and nothing else.
class Startup : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fresh_.ok());
    std::ofstream(dir_ + "/deck") << kDeck;
  }

  // Runs the program in the directory with the arguments (already quoted)
  // and the given standard input.
  ProcessRun run(const std::string& args, const std::string& input,
                 const char* program = "orvsolve-500") {
    return run_program(dir_, program, args, input);
  }
  std::string path(const char* name) const { return dir_ + "/" + name; }

  const FreshDir fresh_{"orv-startup-"};
  const std::string& dir_ = fresh_.path();
};

TEST_F(Startup, BothFilesOnTheCommandLine) {
  ProcessRun r = run("deck rep.out", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner500 + " \n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(slurp(path("rep.out")).substr(0, 2), "1\n");
}

TEST_F(Startup, BannerOfTheLargerStore) {
  ProcessRun r = run("deck rep.out", "", "orvsolve-8000");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, banner(" maxMAT=        8000") + " \n");
}

TEST_F(Startup, OneArgumentAsksForTheReport) {
  ProcessRun r = run("deck", "rep.out\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner500 + " Error opening output-file:" + std::string(80, ' ') +
                       "\n ENTER NAME OF OUTPUT FILE > \n");
  EXPECT_TRUE(exists(path("rep.out")));
}

TEST_F(Startup, MissingDeckAsksForBothAndIgnoresTheSecondArgument) {
  ProcessRun r = run("missing.deck unused.out", "deck\nrep.out\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner500 + " Error opening input-file:" + pad80("missing.deck") +
                       "\n ENTER NAME OF INPUT FILE > ENTER NAME OF OUTPUT FILE > \n");
  EXPECT_FALSE(exists(path("unused.out")));
  EXPECT_TRUE(exists(path("rep.out")));
}

TEST_F(Startup, ADirectoryIsNotADeck) {
  ProcessRun r = run(". rep.out", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner500 + " Error opening input-file:" + pad80(".") +
                       "\n ENTER NAME OF INPUT FILE >");
}

TEST_F(Startup, EndOfInputAtTheDeckPromptEndsSilently) {
  ProcessRun r = run("", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner500 + " ENTER NAME OF INPUT FILE >");
  EXPECT_EQ(r.err, "");
}

// The end of input at the report prompt goes back to the deck prompt; here
// the input stays at its end, so that prompt ends the run in turn.
TEST_F(Startup, EndOfInputAtTheReportPromptReturnsToTheDeckPrompt) {
  ProcessRun r = run("", "deck\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner500 +
                       " ENTER NAME OF INPUT FILE > ENTER NAME OF OUTPUT FILE > ENTER NAME OF "
                       "INPUT FILE >");
  EXPECT_EQ(r.err, "");
}

TEST_F(Startup, PromptsRepeatAfterOpenErrors) {
  ProcessRun r = run("", "nope\ndeck\n/no/such/dir/x.out\nrep.out\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner500 + " ENTER NAME OF INPUT FILE > Error opening input-file:" +
                       pad80("nope") +
                       "\n ENTER NAME OF INPUT FILE > ENTER NAME OF OUTPUT FILE > Error opening "
                       "output-file:" +
                       pad80("/no/such/dir/x.out") + "\n ENTER NAME OF OUTPUT FILE > \n");
  EXPECT_TRUE(exists(path("rep.out")));
}

// The deck named as its own report, directly or by another path, would be
// emptied before it is read: it cannot be the report, the deck stays whole
// and the prompt asks for another name.
TEST_F(Startup, TheDeckIsNotItsOwnReport) {
  ProcessRun r = run("deck ./deck", "deck\nrep.out\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner500 + " Error opening output-file:" + pad80("./deck") +
                       "\n ENTER NAME OF OUTPUT FILE > Error opening output-file:" +
                       pad80("deck") + "\n ENTER NAME OF OUTPUT FILE > \n");
  EXPECT_EQ(slurp(path("deck")), kDeck);
  EXPECT_EQ(slurp(path("rep.out")).substr(0, 2), "1\n");
}

TEST_F(Startup, CarriageReturnsOfConsoleAnswersAreDropped) {
  ProcessRun r = run("", "deck\r\nrep.out\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(exists(path("rep.out")));
}

TEST_F(Startup, AnExistingReportIsReplaced) {
  std::ofstream(path("rep.out")) << std::string(200000, 'x');
  ProcessRun r = run("deck rep.out", "");
  EXPECT_EQ(r.status, 0);
  std::string rep = slurp(path("rep.out"));
  EXPECT_EQ(rep.find('x'), std::string::npos);
  EXPECT_EQ(rep.substr(0, 2), "1\n");
}

TEST_F(Startup, CardErrorStopsWithStatusZeroAndStopText) {
  std::ofstream(path("bad")) << "CE\nGW 1 3.5\nGE\nEN\n";
  ProcessRun r = run("bad rep.out", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "STOP CARD ERROR\n");
  std::string rep = slurp(path("rep.out"));
  EXPECT_NE(rep.find("\n\n\n ***** CARD ERROR - INVALID NUMBER AT INTEGER POSITION 2\n"
                     " ***** TEXT -->  " +
                     pad80("GW 1 3.5") + "\n"),
            std::string::npos)
      << rep;
}

}  // namespace

namespace {

// A geometry record requested by the GE card, before any PL card, creates
// the plot-data file and replaces an older one.
TEST_F(Startup, GeometryPlotRecordBeforeAnyPlCardCreatesThePlotFile) {
  std::ofstream(path("PLTDAT.ORV")) << "OLD RECORD\n";
  std::ofstream(path("plotdeck")) << "CE\nGW 1 3 0 0 -0.25 0 0 0.25 0.001\nGE 0 1\nEN\n";
  ProcessRun r = run("plotdeck rep.out", "");
  EXPECT_EQ(r.status, 0);
  std::string plt = slurp(path("PLTDAT.ORV"));
  EXPECT_EQ(plt.find("OLD RECORD"), std::string::npos);
  int lines = 0;
  for (char c : plt) lines += c == '\n';
  EXPECT_EQ(lines, 3) << plt;  // one record per segment
}

}  // namespace
