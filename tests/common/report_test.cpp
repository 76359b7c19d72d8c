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

using test::slurp;

TEST(Report, CaptureCollectsRenderedLines) {
  report_capture_begin();
  report("(/,11H RUN TIME =,F10.3)", {2.25});
  report("('1')");
  EXPECT_EQ(report_capture_text(), "\n RUN TIME =     2.250\n1\n");
}

// A warning of one kind: 1000 lines, then the line that says the rest are
// counted, and at the stop the count of the 1500 held back. Another kind
// keeps its own 1000.
TEST(Report, WarningFloodIsCountedAfterAThousandLines) {
  report_capture_begin();
  for (int i = 1; i <= 2500; ++i) report_warning("TEST WARNING", "(' TEST WARNING',I5)", {i});
  report_warning("OTHER", "(' OTHER')", {});
  stops_throw_for_tests(true);
  int status = -1;
  try {
    stop_run();
  } catch (const RunStopped& s) {
    status = s.status;
  }
  stops_throw_for_tests(false);
  const std::string text = report_capture_text();
  report_capture_end();
  EXPECT_EQ(status, 0);
  std::string want;
  for (int i = 1; i <= 1000; ++i) want += render("(' TEST WARNING',I5)", {i});
  // "(1X,'***** WARNING - ',A,': ',I5,' LINES PRINTED; ...')"
  want += " ***** WARNING - TEST WARNING:  1000 LINES PRINTED; FURTHER ONES ARE COUNTED AND "
          "THEIR NUMBER IS GIVEN AT THE END OF THE RUN\n";
  want += " OTHER\n";
  // "(/,1X,'***** WARNING - ',A,':',I12,' MORE LINES WERE COUNTED, NOT PRINTED')"
  want += "\n ***** WARNING - TEST WARNING:        1500 MORE LINES WERE COUNTED, NOT PRINTED\n";
  EXPECT_EQ(text, want);
}

// The first record of a run replaces an older file; a PL card later keeps
// the file open and the records accumulate.
TEST(PlotFile, FirstRecordReplacesTheFileAndLaterOnesAccumulate) {
  const test::InFreshDir here("orv-plot-");
  ASSERT_TRUE(here.ok());
  std::ofstream("PLTDAT.ORV") << "OLD RECORD\n";
  plot_close_for_tests();
  plot_record({1, 0.5});
  plot_open();
  plot_record({cplx(1.0, 0.0)});
  plot_close_for_tests();
  EXPECT_EQ(slurp("PLTDAT.ORV"),
            "           1  0.50000000000000000     \n"
            " (  1.0000000000000000     ,  0.0000000000000000     )\n");
}

}  // namespace
}  // namespace orv
