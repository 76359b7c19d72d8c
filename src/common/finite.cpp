/*
 * Drops any open report table before reporting the value, then ends the run.
 */
#include "common/finite.h"

#include "common/report.h"

namespace orv {

void stop_not_finite(const std::string& what, const std::string& from) {
  report_drop_open_table();
  report("(/,10X,'ERROR - ',A,' IS NOT A FINITE NUMBER (',A,')')", {what, from});
  stop_run();
}

}  // namespace orv
