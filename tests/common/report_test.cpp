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
#include "support/work_dir.h"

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
  std::string dir, old;
  ASSERT_NO_FATAL_FAILURE(testing_support::enter_fresh_directory("orv-plot-", &dir, &old));
  std::ofstream("PLTDAT.ORV") << "OLD RECORD\n";
  plot_close_for_tests();
  plot_record({1, 0.5});
  plot_open();
  plot_record({cplx(1.0, 0.0)});
  plot_close_for_tests();
  EXPECT_EQ(slurp("PLTDAT.ORV"),
            "           1  0.50000000000000000     \n"
            " (  1.0000000000000000     ,  0.0000000000000000     )\n");
  testing_support::leave_directory(dir, old);
}

}  // namespace
}  // namespace orv
