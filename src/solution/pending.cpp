#include "solution/pending.h"

#include <cstdlib>

#include "common/report.h"

namespace orv {


// The partitioned path stops with a message naming the
// routine rather than go on with a matrix that was never factored.
__attribute__((weak)) void solgf_partitioned(cplx*, cplx*, cplx*, cplx*, cplx*, int*, int, int,
                                             int, int, int, int, int, int) {
  report("(' SOLGF - PARTITIONED SOLUTION NOT AVAILABLE')");
  stop_run();
}

}  // namespace orv
