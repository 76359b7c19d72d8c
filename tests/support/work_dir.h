// A fresh working directory for a test: plot and scratch files are made in
// the working directory, so test programs running side by side must never
// share one.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv::testing_support {

// Makes the directory /tmp/<prefix>XXXXXX; its path, or "" when it cannot
// be made.
inline std::string make_fresh_directory(const std::string& prefix) {
  const std::string name = "/tmp/" + prefix + "XXXXXX";
  std::vector<char> tmpl(name.begin(), name.end());
  tmpl.push_back('\0');
  return mkdtemp(tmpl.data()) ? std::string(tmpl.data()) : std::string();
}

// Makes a fresh directory as above and works in it; dir gets its path and
// old the working directory before, when given. Fatal failures return from
// here only: call it inside ASSERT_NO_FATAL_FAILURE.
inline void enter_fresh_directory(const std::string& prefix, std::string* dir = nullptr,
                                  std::string* old = nullptr) {
  const std::string made = make_fresh_directory(prefix);
  ASSERT_FALSE(made.empty()) << "/tmp/" << prefix;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(made.c_str()), 0);
  if (dir) *dir = made;
  if (old) *old = here;
}

// Goes back to the directory old and removes dir.
inline void leave_directory(const std::string& dir, const std::string& old) {
  ASSERT_EQ(chdir(old.c_str()), 0);
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace orv::testing_support
