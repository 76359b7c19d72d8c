// The report stream and the plot-data file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/report.h"
#include "support/deck_run.h"

namespace orv {
namespace {

using testing_support::slurp;

TEST(Report, CaptureCollectsRenderedLines) {
  report_capture_begin();
  report("(/,11H RUN TIME =,F10.3)", {2.25});
  report("('1')");
  EXPECT_EQ(report_capture_text(), "\n RUN TIME =     2.250\n1\n");
}

// The first record of a run replaces an older file; a PL card later keeps
// the file open and the records accumulate.
TEST(PlotFile, FirstRecordReplacesTheFileAndLaterOnesAccumulate) {
  char tmpl[] = "/tmp/orv-plot-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  char old[PATH_MAX];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(tmpl), 0);
  std::ofstream("PLTDAT.ORV") << "OLD RECORD\n";
  plot_close_for_tests();
  plot_record({1, 0.5});
  plot_open();
  plot_record({cplx(1.0, 0.0)});
  plot_close_for_tests();
  EXPECT_EQ(slurp("PLTDAT.ORV"),
            "           1  0.50000000000000000     \n"
            " (  1.0000000000000000     ,  0.0000000000000000     )\n");
  ASSERT_EQ(chdir(old), 0);
  std::system((std::string("rm -rf ") + tmpl).c_str());
}

}  // namespace
}  // namespace orv
