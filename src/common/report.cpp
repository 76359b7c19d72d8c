// The report stream, the console, the plot-data file and the stop paths.
#include "common/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/deck.h"
#include "common/file_lock.h"
#include "common/finite.h"

namespace orv {
namespace {

constexpr const char* plot_name = "PLTDAT.ORV";

std::FILE* report_file = nullptr;
std::string report_path;     // the report's name, for the failure line
std::string report_buf;      // text not yet written to report_file
bool capturing = false;
std::string capture_buf;
std::size_t capture_limit = 0;

std::FILE* plot_file = nullptr;
bool plot_opened_once = false;  // the run's first open replaces an old file

// The innermost open table, and where the text held back for the outermost
// one begins in report_buf (capture_buf while capturing); npos: none held.
ReportTable* open_table = nullptr;
constexpr std::size_t none_held = std::string::npos;
std::size_t held_from = none_held;

bool stops_throw = false;
bool failing = false;  // inside fail_io: a second failure only adds its line

// Lines of each repeating warning printed so far and the ones held back. A
// run has a handful of kinds and a flood calls this millions of times: a
// short list searched from the kind seen last.
struct WarningCount {
  std::string name;
  long long printed = 0;
  long long held = 0;
};
std::vector<WarningCount> warnings;

[[noreturn]] void write_failed(const std::string& path, int err) {
  fail_io("orvsolve: cannot write " + path + ": " + std::strerror(err));
}

// Writes and flushes f; on failure the file is dropped (so the stop path
// does not trip on it again) and the run fails naming it.
void put(std::FILE*& f, const std::string& path, const char* p, std::size_t n) {
  if (!f) return;
  errno = 0;
  if ((n != 0 && std::fwrite(p, 1, n, f) != n) || std::fflush(f) != 0) {
    const int err = errno != 0 ? errno : EIO;
    std::fclose(f);
    f = nullptr;
    if (!failing) write_failed(path, err);
  }
}

// Writes the buffered text, less the part held back for an open table while
// that part is at most report_flush_bytes (a longer one is written too).
void write_report_buffer() {
  std::size_t n = report_buf.size();
  if (held_from != none_held && !capturing && n - held_from <= report_flush_bytes) n = held_from;
  std::string text = report_buf.substr(0, n);
  report_buf.erase(0, n);
  if (held_from != none_held && !capturing) held_from = held_from > n ? held_from - n : 0;
  if (report_file && !text.empty()) put(report_file, report_path, text.data(), text.size());
}

// Closes f, checked: the last data reach the file only here on some systems.
void close_checked(std::FILE*& f, const std::string& path) {
  if (!f) return;
  std::FILE* g = f;
  f = nullptr;
  errno = 0;
  const bool ok = std::fflush(g) == 0;
  const int err = errno != 0 ? errno : EIO;
  const bool closed = std::fclose(g) == 0;
  const int cerr = errno != 0 ? errno : EIO;
  if (failing) return;
  if (!ok) write_failed(path, err);
  if (!closed) write_failed(path, cerr);
}

// The end-of-run lines of the warnings that were held back.
void report_held_warnings() {
  std::vector<WarningCount> done;
  done.swap(warnings);
  for (const WarningCount& w : done) {
    if (w.held == 0) continue;
    report("(/,1X,'***** WARNING - ',A,':',I12,' MORE LINES WERE COUNTED, NOT PRINTED')",
           {w.name, w.held});
  }
}

// The end of a run: the held-back warning counts, then every stream
// flushed and the files closed, each checked.
void finish_streams() {
  held_from = none_held;  // a stop writes every table as far as it got
  if (!failing) report_held_warnings();
  report_flush();
  if (!stops_throw) {
    close_checked(report_file, report_path);
    close_checked(plot_file, plot_name);
  }
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace

void report_text(std::string_view text) {
  if (capturing) {
    capture_buf.append(text.data(), text.size());
    if (capture_limit != 0 && capture_buf.size() > capture_limit) {
      capture_limit = 0;
      throw RunStopped{0};
    }
    return;
  }
  report_buf.append(text.data(), text.size());
  if (report_buf.size() > report_flush_bytes && report_file) write_report_buffer();
}

namespace {

// The stop for value k of a line that is not finite: the held text of the
// open table is dropped, so the stop line stands where the table began.
[[noreturn]] void stop_on_nonfinite(std::size_t k) {
  std::string what = "A VALUE", from = "A LINE OF THE REPORT";
  if (open_table) {
    from = open_table->name();
    const std::string col = open_table->column(k);
    if (!col.empty()) what = col;
  }
  stop_not_finite(what, from);
}

void require_finite_items(const FItem* items, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    const FItem& it = items[k];
    if ((it.kind == FItem::Real && !std::isfinite(it.d)) ||
        (it.kind == FItem::Complex && !(std::isfinite(it.d) && std::isfinite(it.d2))))
      stop_on_nonfinite(k);
  }
}

}  // namespace

void report_drop_open_table() {
  std::string& buf = capturing ? capture_buf : report_buf;
  if (held_from != none_held && held_from <= buf.size()) buf.resize(held_from);
  held_from = none_held;
}

ReportTable::ReportTable(std::string name)
    : name_(std::move(name)), outer_(open_table), holds_(held_from == none_held) {
  if (holds_) held_from = capturing ? capture_buf.size() : report_buf.size();
  open_table = this;
}

ReportTable::~ReportTable() {
  open_table = outer_;
  if (holds_) held_from = none_held;
}

void ReportTable::columns(std::vector<std::string> names) { columns_ = std::move(names); }

void report(std::string_view desc, std::initializer_list<FItem> items) {
  require_finite_items(items.begin(), items.size());
  report_text(render(desc, std::vector<FItem>(items)));
}
void report(std::string_view desc, const std::vector<FItem>& items) {
  require_finite_items(items.data(), items.size());
  report_text(render(desc, items));
}
void report_allowing_nonfinite(std::string_view desc, const std::vector<FItem>& items) {
  report_text(render(desc, items));
}

void report_warning(std::string_view name, std::string_view desc,
                    std::initializer_list<FItem> items) {
  static std::size_t last = 0;
  if (last >= warnings.size() || warnings[last].name != name) {
    last = 0;
    while (last < warnings.size() && warnings[last].name != name) ++last;
    if (last == warnings.size()) warnings.push_back(WarningCount{std::string(name)});
  }
  WarningCount& w = warnings[last];
  if (w.printed < warning_lines_printed) {
    ++w.printed;
    report(desc, items);
    return;
  }
  if (w.held++ == 0)
    report("(1X,'***** WARNING - ',A,': ',I5,' LINES PRINTED; FURTHER ONES ARE COUNTED',"
           "' AND THEIR NUMBER IS GIVEN AT THE END OF THE RUN')",
           {std::string(name), warning_lines_printed});
}

std::FILE* report_stream() { return report_file; }

bool report_open(const std::string& path) {
  // The report is one of the run's files: a regular file is locked before it
  // is emptied, so a run that finds it held by another stops and leaves that
  // run's report whole. A device or pipe (/dev/null, a terminal) is shared
  // by nature and is neither locked nor emptied.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // The deck itself named as the report would be emptied before it is read:
  // it cannot be the report, like a file that does not open.
  struct stat deck_st;
  std::FILE* deck = deck_file();
  if (regular && deck && ::fstat(fileno(deck), &deck_st) == 0 && deck_st.st_dev == st.st_dev &&
      deck_st.st_ino == st.st_ino) {
    ::close(fd);
    return false;
  }
  if (regular && !lock_file(fd, true)) {
    ::close(fd);
    stop_file_in_use(path, true);
  }
  std::FILE* f = !regular || ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "w") : nullptr;
  if (!f) {
    ::close(fd);
    return false;
  }
  if (report_file) {
    write_report_buffer();
    close_checked(report_file, report_path);
  }
  report_file = f;
  report_path = path;
  write_report_buffer();
  return true;
}

void report_flush() {
  write_report_buffer();
  if (plot_file) put(plot_file, plot_name, nullptr, 0);
}

void report_capture_begin() {
  capturing = true;
  held_from = none_held;
  capture_buf.clear();
  warnings.clear();
}

void report_capture_end() {
  capturing = false;
  capture_buf.clear();
  capture_limit = 0;
}

void report_capture_limit_for_tests(std::size_t bytes) { capture_limit = bytes; }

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
  // later open be needed after a close, it appends. The file is emptied only
  // once this run holds its lock, so a run that finds it in use leaves the
  // other run's records alone.
  const int fd = ::open(plot_name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (!lock_file(fd, true)) {
    ::close(fd);
    stop_file_in_use(plot_name);
  }
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const bool emptied = !regular || (plot_opened_once ? ::lseek(fd, 0, SEEK_END) >= 0
                                                     : ::ftruncate(fd, 0) == 0);
  std::FILE* f = emptied ? ::fdopen(fd, plot_opened_once ? "a" : "w") : nullptr;
  if (!f) {
    ::close(fd);
    return;
  }
  plot_file = f;
  plot_opened_once = true;
}

void plot_record(const std::vector<FItem>& items) {
  plot_open();
  if (!plot_file) return;  // not reported; the record is dropped
  std::string t = free_line(items);
  errno = 0;
  if (std::fwrite(t.data(), 1, t.size(), plot_file) != t.size()) {
    const int err = errno != 0 ? errno : EIO;
    std::fclose(plot_file);
    plot_file = nullptr;
    write_failed(plot_name, err);
  }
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
  finish_streams();
  if (stops_throw) throw RunStopped{0};
  std::exit(0);
}

void fail_io(std::string_view message) {
  if (!failing) {
    failing = true;
    finish_streams();
  }
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  failing = false;
  if (stops_throw) throw RunStopped{2};
  std::exit(2);
}

void stop_card_error() {
  std::fputs("STOP CARD ERROR\n", stderr);
  // Ends with status 0, unlike fail_io; flush_all there also flushes this message.
  stop_run();
}

}  // namespace orv
