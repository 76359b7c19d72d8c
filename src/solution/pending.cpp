#include "solution/pending.h"

#include <cstdlib>

#include "common/report.h"

namespace orv {


// The out-of-core and partitioned paths stop with a message naming the
// routine rather than go on with a matrix that was never factored.
__attribute__((weak)) void factrs_file(int, int, cplx*, int*, int*, int, int, int, int) {
  report("(' FACTRS - OUT-OF-CORE FACTORIZATION NOT AVAILABLE')");
  stop_run();
}
__attribute__((weak)) void solves_file(cplx*, int*, cplx*, int, int, int, int, int, int) {
  report("(' SOLVES - OUT-OF-CORE SOLUTION NOT AVAILABLE')");
  stop_run();
}
__attribute__((weak)) void solgf_partitioned(cplx*, cplx*, cplx*, cplx*, cplx*, int*, int, int,
                                             int, int, int, int, int, int) {
  report("(' SOLGF - PARTITIONED SOLUTION NOT AVAILABLE')");
  stop_run();
}

}  // namespace orv
