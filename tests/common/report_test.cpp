// The report stream and the plot-data file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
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

// A value that is not finite, handed to a report line: the run stops with the
// line naming the value and the table, and the text of the open table is
// dropped, so the line stands where the table began. A value too wide for its
// field keeps its asterisks; the one line allowed to show NaN shows it.
TEST(Report, ValuesThatAreNotFiniteStopWhereTheirTableBegins) {
  struct Case {
    const char* name;
    void (*write)();
    std::string want;  // the captured text
  };
  // "(/,10X,'ERROR - ',A,' IS NOT A FINITE NUMBER (',A,')')"
  const std::string stop = "\n          ERROR - ";
  const Case cases[] = {
      {"outside a table",
       [] {
         report("(' BEFORE')");
         report("(1X,F8.2)", {std::nan("")});
       },
       " BEFORE\n" + stop + "A VALUE IS NOT A FINITE NUMBER (A LINE OF THE REPORT)\n"},
      {"named column",
       [] {
         report("(' BEFORE')");
         ReportTable table("TEST TABLE");
         report("(' HEADING')");
         table.columns({"", "THE SECOND VALUE"});
         report("(1X,I3,1P,E12.4)", {1, 2.5});
         report("(1X,I3,1P,E12.4)", {2, HUGE_VAL});
       },
       " BEFORE\n" + stop + "THE SECOND VALUE IS NOT A FINITE NUMBER (TEST TABLE)\n"},
      {"complex value in a nested table",
       [] {
         ReportTable outer("OUTER TABLE");
         report("(' OUTER HEADING')");
         ReportTable inner("INNER TABLE");
         report("(1X,2F8.2)", {cplx(1.0, -HUGE_VAL)});
       },
       stop + "A VALUE IS NOT A FINITE NUMBER (INNER TABLE)\n"},
  };
  stops_throw_for_tests(true);
  for (const Case& c : cases) {
    report_capture_begin();
    int status = -1;
    try {
      c.write();
    } catch (const RunStopped& s) {
      status = s.status;
    }
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_EQ(report_capture_text(), c.want) << c.name;
    report_capture_end();
  }
  stops_throw_for_tests(false);

  report_capture_begin();
  {
    ReportTable table("TEST TABLE");
    report("(1X,F5.1)", {123456.0});
    report_allowing_nonfinite("(1X,F5.1)", {std::nan("")});
  }
  EXPECT_EQ(report_capture_text(), " *****\n   NaN\n");
  report_capture_end();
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
