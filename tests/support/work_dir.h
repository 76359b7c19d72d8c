// Fresh directories for tests: plot and scratch files are made in the
// working directory, so test programs running side by side must never share
// one. FreshDir is the one way the tests make a temporary folder.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv::test {

// A directory <base>/<prefix>XXXXXX made by mkdtemp, removed with all it
// holds when the object goes; a failure to make it fails the test and
// leaves path() empty.
class FreshDir {
 public:
  explicit FreshDir(const std::string& prefix, const std::string& base = "/tmp") {
    const std::string name = base + "/" + prefix + "XXXXXX";
    std::vector<char> tmpl(name.begin(), name.end());
    tmpl.push_back('\0');
    if (mkdtemp(tmpl.data())) {
      path_ = tmpl.data();
    } else {
      ADD_FAILURE() << "cannot make a directory " << name;
    }
  }
  ~FreshDir() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  FreshDir(const FreshDir&) = delete;
  FreshDir& operator=(const FreshDir&) = delete;

  const std::string& path() const { return path_; }
  bool ok() const { return !path_.empty(); }
  // The path of a file in the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A FreshDir that is the working directory while the object lives: the
// directory before is restored, then the fresh one removed.
class InFreshDir {
 public:
  explicit InFreshDir(const std::string& prefix) : dir_(prefix) {
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) {
      ADD_FAILURE() << "getcwd failed";
      return;
    }
    old_ = here;
    if (dir_.ok() && chdir(dir_.path().c_str()) != 0)
      ADD_FAILURE() << "cannot enter " << dir_.path();
  }
  ~InFreshDir() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_;
  }
  InFreshDir(const InFreshDir&) = delete;
  InFreshDir& operator=(const InFreshDir&) = delete;

  const std::string& path() const { return dir_.path(); }
  bool ok() const { return dir_.ok() && !old_.empty(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  FreshDir dir_;
  std::string old_;
};

}  // namespace orv::test
