#include "common/file_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/format.h"
#include "common/report.h"

namespace orv {

bool lock_file(int fd, bool exclusive) {
  for (;;) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    // Held by another open file: another run (or this one under two names).
    // Any other error (a file system without locks) leaves the file usable.
    return errno != EWOULDBLOCK;
  }
}

void stop_file_in_use(const std::string& path, bool is_report) {
  char buf[4096];
  const std::string dir = ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
  const char* desc = "(/,10X,'ERROR - FILE ',A,' IN ',A,' IS IN USE BY ANOTHER RUN')";
  if (is_report) {
    // The line without the blank line that spaces it on the report.
    std::string line = render(desc, {path, dir});
    if (!line.empty() && line.front() == '\n') line.erase(0, 1);
    std::fwrite(line.data(), 1, line.size(), stderr);
  } else {
    report(desc, {path, dir});
  }
  fail_io("orvsolve: " + path + " in " + dir +
          " is in use by another run (locked); runs that share a working directory must not "
          "run at the same time");
}

}  // namespace orv
