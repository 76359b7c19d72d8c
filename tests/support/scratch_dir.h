// A fresh working directory per test, so that test programs running at the
// same time never share scratch files; the scratch units are closed before
// and after so each test starts on new files.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/record_file.h"
#include "support/work_dir.h"

namespace orv::test {

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<InFreshDir>("orv-scratch-");
    ASSERT_TRUE(dir_->ok());
    close_units();
  }
  void TearDown() override {
    close_units();
    dir_.reset();
  }
  static void close_units() {
    for (int u = 11; u <= 20; ++u) rec_close(u);
  }
  std::string path(const std::string& name) const { return dir_->file(name); }

 private:
  std::unique_ptr<InFreshDir> dir_;
};

}  // namespace orv::test
