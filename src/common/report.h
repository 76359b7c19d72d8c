// The report, the console, the plot-data file, and the ways a run stops.
//
// All report output goes through one buffered stream. It is handed to the
// system at every report_flush (the computation sequence calls it at each
// step, the card loop after each card echo) and whenever more than
// report_flush_bytes are buffered, so a run that is killed leaves what it
// had written on disk. Every write, flush and the final close of the report
// and of the plot-data file is checked: a failure writes one line naming the
// file and the reason on the error stream and ends the run with status 2.
// Tests can capture the report text in memory.
#pragma once
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/format.h"

namespace orv {

// Report: render the description with the items and append the lines.
void report(std::string_view desc, std::initializer_list<FItem> items = {});
void report(std::string_view desc, const std::vector<FItem>& items);
// Raw text already rendered (lines ended by '\n').
void report_text(std::string_view text);

// Every real value that report() hands to a line must be a finite number: a
// value that is not stops the run with the line of common/finite.h, naming
// the value and the table (the quantities that overflow after the inputs and
// the currents were checked: powers, gains, fields). The one exception is
// report_allowing_nonfinite.
//
// A table of the report being written, from its title to its last row. While
// one is open its text is held back, up to report_flush_bytes, so that such a
// stop drops the part of the table already rendered and the stop line stands
// where the table would have begun (a longer table has its earlier rows
// written). A table opened inside another names the values but keeps the
// outer one's start. The table's name and its column names are those of the
// stop line.
class ReportTable {
 public:
  explicit ReportTable(std::string name);
  ~ReportTable();
  ReportTable(const ReportTable&) = delete;
  ReportTable& operator=(const ReportTable&) = delete;
  // Names of the values of the lines written from here on, by position on the
  // line (a complex value is one position); a position without a name, or an
  // empty one, is named "A VALUE".
  void columns(std::vector<std::string> names);

  const std::string& name() const { return name_; }
  // The name of value k of a line, empty when it has none.
  std::string column(std::size_t k) const { return k < columns_.size() ? columns_[k] : ""; }

 private:
  std::string name_;
  std::vector<std::string> columns_;
  ReportTable* outer_;
  bool holds_;  // this table set the start of the held text
};

// Drops the text held back for the open table (see ReportTable): the stop for
// a value that is not finite then stands where the table would have begun.
void report_drop_open_table();

// A line that may show NaN or Infinity: the row of a segment of no length,
// printed before the run stops on it.
void report_allowing_nonfinite(std::string_view desc, const std::vector<FItem>& items);

// A warning line that a run may print without bound (a limited integration
// step, a small pivot): the first warning_lines_printed lines of each kind
// (keyed by name) are printed; then one line says that further ones are
// counted, and the end of the run prints how many were not printed.
constexpr long long warning_lines_printed = 1000;
void report_warning(std::string_view name, std::string_view desc,
                    std::initializer_list<FItem> items);

// Binds the report to a file opened for writing (replaced once this run
// holds its lock; a report held by another run stops this one, status 2);
// false on failure.
bool report_open(const std::string& path);
// Hands the buffered report text to the system (checked, see above).
void report_flush();
constexpr std::size_t report_flush_bytes = std::size_t(256) * 1024;
// The bound report file (null before report_open), for file identity checks.
std::FILE* report_stream();
// Tests: send the report to memory instead of a file, and read it back.
void report_capture_begin();
std::string report_capture_text();  // the text captured so far, then cleared
void report_capture_end();          // back to the bound file
// Tests and the fuzz target: while capturing, a run whose report grows past
// this many bytes is cut short by a RunStopped{0} (0: no limit).
void report_capture_limit_for_tests(std::size_t bytes);

// Console (standard output): rendered description or free-format line.
void console(std::string_view desc, std::initializer_list<FItem> items = {});
void console_free(std::initializer_list<FItem> items);

// Plot-data file "PLTDAT.ORV": the first call of a run (or the first PL card)
// creates it; later calls keep it open. A file that cannot be opened is not
// reported and its records are dropped.
void plot_open();
void plot_record(std::initializer_list<FItem> items);
void plot_record(const std::vector<FItem>& items);

// Fatal stop made by the system itself: the caller has written its message
// lines to the report; flushes every stream and ends the process, status 0.
[[noreturn]] void stop_run();
// A failure the system does not handle itself: message on the error stream,
// report flushed, exit status 2.
[[noreturn]] void fail_io(std::string_view message);
// Card parser stop: "STOP CARD ERROR" on the error stream, then stop_run().
[[noreturn]] void stop_card_error();

// Tests: make the three stops above throw RunStopped (after flushing and
// writing their stream text) instead of ending the process, so that a test
// can read the report a stop leaves behind.
struct RunStopped {
  int status;  // the exit status the process would have ended with
};
void stops_throw_for_tests(bool on);
// Tests: close the plot-data file and forget it was opened this run.
void plot_close_for_tests();

}  // namespace orv
