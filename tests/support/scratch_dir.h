// A fresh working directory per test, so that test programs running at the
// same time never share scratch files; the scratch units are closed before
// and after so each test starts on new files.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/record_file.h"
#include "support/work_dir.h"

namespace orv::test {

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        testing_support::enter_fresh_directory("orv-scratch-", &dir_, &old_));
    close_units();
  }
  void TearDown() override {
    close_units();
    testing_support::leave_directory(dir_, old_);
  }
  static void close_units() {
    for (int u = 11; u <= 20; ++u) rec_close(u);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_, old_;
};

}  // namespace orv::test
