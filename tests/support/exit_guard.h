// A fatal stop of the system ends the process with status 0, which a test
// runner would take for a pass. Tests that run system code in process
// install this guard: an exit while a test is running fails the program.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "common/report.h"

namespace orv::test {

class ExitGuard : public ::testing::EmptyTestEventListener {
 public:
  static void install() {
    static bool done = false;
    if (done) return;
    done = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ExitGuard);
    std::atexit(&ExitGuard::on_exit);
  }

 private:
  static bool& running() {
    static bool r = false;
    return r;
  }
  void OnTestStart(const ::testing::TestInfo&) override { running() = true; }
  void OnTestEnd(const ::testing::TestInfo&) override { running() = false; }
  static void on_exit() {
    if (!running()) return;
    std::fprintf(stderr, "the run stopped inside a test; report so far:\n%s\n",
                 report_capture_text().c_str());
    _exit(1);
  }
};

}  // namespace orv::test
