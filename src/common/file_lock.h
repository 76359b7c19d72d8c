// Exclusive use of the files a run writes in its working directory.
//
// The scratch files, the plot-data file and the numerical Green's function
// file have fixed names, and two runs may name one report, so two runs
// started in one folder would write the same files. A run takes an advisory
// lock (flock) on each of them as it opens it, before it empties it, and
// keeps it until the file is closed or the process ends; a run that finds a
// file held by another stops at once.
#pragma once
#include <string>

namespace orv {

// Locks the open descriptor fd: exclusive for a file the run writes, shared
// for one it only reads. Returns false when another run holds a conflicting
// lock; on a file system that has no locks the file is used unlocked (true).
bool lock_file(int fd, bool exclusive);

// The stop for a file held by another run: a report line and one line on
// the error stream naming the file and the working directory; status 2.
// When the file is the report itself (is_report), the report line goes to
// the error stream too: the report is the other run's and is not written.
[[noreturn]] void stop_file_in_use(const std::string& path, bool is_report = false);

}  // namespace orv
