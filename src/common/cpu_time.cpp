/*
 * Joins the process clock's seconds and nanoseconds into one double.
 */
#include "common/cpu_time.h"

#include <ctime>

namespace orv {

double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

}  // namespace orv
