// A fresh working directory per test, so that test programs running at the
// same time never share scratch files; the scratch units are closed before
// and after so each test starts on new files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "solution/record_file.h"

namespace orv::test {

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orv-scratch-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_ = buf;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    close_units();
  }
  void TearDown() override {
    close_units();
    ASSERT_EQ(chdir(old_.c_str()), 0);
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  static void close_units() {
    for (int u = 11; u <= 20; ++u) rec_close(u);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_, old_;
};

}  // namespace orv::test
