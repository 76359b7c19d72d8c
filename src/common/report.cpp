// The report stream, the console, the plot-data file and the stop paths.
#include "common/report.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv {
namespace {

std::FILE* report_file = nullptr;
// Text reported before a file is bound waits here, and report_open writes it at the start of the
// new file.
std::string report_buf;      // text not yet written to report_file
bool capturing = false;
std::string capture_buf;
// A threshold, not a cap: text is appended whole, and once the buffer holds 65536 bytes or more
// all of it is written.
constexpr std::size_t kFlushAt = 1 << 16;

std::FILE* plot_file = nullptr;
bool plot_opened_once = false;  // the run's first open replaces an old file

bool stops_throw = false;

// The buffer is cleared even with no file bound, so a flush before report_open discards the
// waiting text.
void write_report_buffer() {
  if (report_file && !report_buf.empty()) {
    std::fwrite(report_buf.data(), 1, report_buf.size(), report_file);
  }
  report_buf.clear();
}

void flush_all() {
  // Must happen before the process ends: std::exit flushes stdio streams but knows nothing of
  // report_buf.
  report_flush();
  if (plot_file) std::fflush(plot_file);
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace

void report_text(std::string_view text) {
  // Captured text bypasses report_buf, so it does not reach the file, even after the capture ends.
  if (capturing) {
    capture_buf.append(text.data(), text.size());
    return;
  }
  report_buf.append(text.data(), text.size());
  if (report_buf.size() >= kFlushAt && report_file) write_report_buffer();
}

void report(std::string_view desc, std::initializer_list<FItem> items) {
  report_text(render(desc, std::vector<FItem>(items)));
}
void report(std::string_view desc, const std::vector<FItem>& items) {
  report_text(render(desc, items));
}

std::FILE* report_stream() { return report_file; }

bool report_open(const std::string& path) {
  // Opened before the old file is touched, so a failure leaves the earlier binding and the
  // buffered text as they were.
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  if (report_file) {
    // Pending text belongs to the old file and has to go out before the switch.
    write_report_buffer();
    std::fclose(report_file);
  }
  report_file = f;
  write_report_buffer();
  return true;
}

void report_flush() {
  write_report_buffer();
  if (report_file) std::fflush(report_file);
}

void report_capture_begin() {
  capturing = true;
  capture_buf.clear();
}

void report_capture_end() {
  capturing = false;
  capture_buf.clear();
}

std::string report_capture_text() {
  std::string t;
  // The swap empties capture_buf but leaves capturing on, so successive calls return successive
  // stretches of text.
  t.swap(capture_buf);
  return t;
}

void console(std::string_view desc, std::initializer_list<FItem> items) {
  std::string t = render(desc, std::vector<FItem>(items));
  std::fwrite(t.data(), 1, t.size(), stdout);
}

void console_free(std::initializer_list<FItem> items) {
  std::string t = free_line(std::vector<FItem>(items));
  std::fwrite(t.data(), 1, t.size(), stdout);
}

void plot_open() {
  if (plot_file) return;  // stays open; records keep accumulating
  // The first successful open of the run replaces an earlier file; should a
  // later open be needed after a close, it appends.
  plot_file = std::fopen("PLTDAT.ORV", plot_opened_once ? "a" : "w");
  // Set only on success: after a failed first open, the next attempt still uses "w".
  if (plot_file) plot_opened_once = true;
}

void plot_record(const std::vector<FItem>& items) {
  plot_open();
  if (!plot_file) return;  // not reported; the record is dropped
  std::string t = free_line(items);
  std::fwrite(t.data(), 1, t.size(), plot_file);
}
void plot_record(std::initializer_list<FItem> items) {
  plot_record(std::vector<FItem>(items));
}

void plot_close_for_tests() {
  if (plot_file) std::fclose(plot_file);
  plot_file = nullptr;
  plot_opened_once = false;
}

void stops_throw_for_tests(bool on) { stops_throw = on; }

void stop_run() {
  flush_all();
  if (stops_throw) throw RunStopped{0};
  std::exit(0);
}

void fail_io(std::string_view message) {
  // Earlier output is flushed first, so the message comes after it when the streams share a
  // terminal.
  flush_all();
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  if (stops_throw) throw RunStopped{2};
  std::exit(2);
}

void stop_card_error() {
  std::fputs("STOP CARD ERROR\n", stderr);
  // Ends with status 0, unlike fail_io; flush_all there also flushes this message.
  stop_run();
}

}  // namespace orv
