// Start-up: banner and limits, binding of the deck and the report, start
// time, then the structure loop.
#include "control/startup.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "common/blocks.h"
#include "common/cpu_time.h"
#include "common/report.h"
#include "control/runtime.h"
#include "control/structure_loop.h"

namespace orv {

std::string infile(80, ' ');
std::string outfile(80, ' ');
double extim = 0.0;

namespace {

// Text of 80: cut to 80 characters or padded with blanks.
std::string text80(std::string s) {
  s.resize(80, ' ');
  return s;
}

// The file name a text of 80 denotes: trailing blanks are not part of it.
std::string file_name(const std::string& t) {
  std::size_t e = t.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : t.substr(0, e + 1);
}

enum class Read { Line, End, Error };

// One line of standard input (a console answer).
Read console_line(std::string& s) {
  s.clear();
  int c;
  while ((c = std::getchar()) != EOF) {
    if (c == '\n') break;
    s += char(c);
  }
  if (c == EOF) {
    if (std::ferror(stdin)) {
      std::clearerr(stdin);
      return Read::Error;
    }
    if (s.empty()) {
      // Forget the end so that a console can still answer a later prompt.
      std::clearerr(stdin);
      return Read::End;
    }
  }
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return Read::Line;
}

// Asks with the prompt until a line is read; false at the end of input.
bool prompt_name(const char* desc, std::string& name) {
  int errors = 0;
  for (;;) {
    console(desc);
    std::fflush(stdout);
    std::string s;
    Read r = console_line(s);
    if (r == Read::Line) {
      name = text80(s);
      return true;
    }
    if (r == Read::End) return false;
    if (++errors > 1000) fail_io("orvsolve: standard input cannot be read");
  }
}

bool open_deck(const std::string& name) { return deck_open(file_name(name)); }
bool open_report(const std::string& name) {
  std::string f = file_name(name);
  return !f.empty() && report_open(f);
}

void bind_files(int argc, char** argv) {
  enum Step { DeckPrompt, ReportPrompt, Done } step = DeckPrompt;
  if (argc > 1) {
    infile = text80(argv[1]);
    if (!open_deck(infile)) {
      console_free({"Error opening input-file:", infile});
    } else {
      outfile = text80(argc > 2 ? argv[2] : "");
      if (open_report(outfile)) {
        step = Done;
      } else {
        console_free({"Error opening output-file:", outfile});
        step = ReportPrompt;
      }
    }
  }
  while (step != Done) {
    if (step == DeckPrompt) {
      if (!prompt_name("(' ENTER NAME OF INPUT FILE >',$)", infile)) {
        std::fflush(stdout);
        std::exit(0);
      }
      if (open_deck(infile)) step = ReportPrompt;
      else console_free({"Error opening input-file:", infile});
    } else {
      if (!prompt_name("(' ENTER NAME OF OUTPUT FILE >',$)", outfile)) {
        step = DeckPrompt;
        continue;
      }
      if (open_report(outfile)) step = Done;
      else console_free({"Error opening output-file:", outfile});
    }
  }
}

}  // namespace


int program_main(int argc, char** argv) {
  console_free({""});
  console_free({"Orvane, ", "double precision version (orv2d)"});
  console_free({""});
  console_free({"Includes Optimized LAPACK for Multiple Architectures"});
  console_free({"Added Command Line Arguments"});
  console_free({""});
  console_free({"maxMAT=", maxMAT});
  console_free({"maxSEG=", maxSEG});
  console_free({"maxLD= ", maxLD});
  console_free({"maxEX= ", maxEX});
  console_free({"maxTL= ", maxTL});
  console_free({"maxJ=  ", maxJ});
  console_free({""});

  bind_files(argc, argv);
  console_free({""});
  std::fflush(stdout);

  extim = cpu_seconds();
  data.ldim = maxSEG;
  // The store and the factorisation's work space are had at start-up; what
  // a run allocates besides is small, but under a tight address-space limit
  // even that can fail: a clean stop, not an abort.
  try {
    structure_loop();
  } catch (const std::bad_alloc&) {
    fail_io("orvsolve: cannot allocate memory for the run: Cannot allocate memory; free "
            "memory or raise the limit");
  }
}

}  // namespace orv
