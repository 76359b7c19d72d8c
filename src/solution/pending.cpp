#include "solution/pending.h"

#include <cstdlib>

#include "common/report.h"

namespace orv {

// Declared in pending.h.
__attribute__((weak)) void solgf(cplx*, cplx*, cplx*, cplx*, cplx*, int*, int, int,
                                 int, int, int, int, int, int) {}
__attribute__((weak)) double cang(cplx) { return 0.0; }
__attribute__((weak)) double db20(double) { return 0.0; }

// The report renderer (common/report.h), until it is built.
__attribute__((weak)) void report(std::string_view, std::initializer_list<FItem>) {}
__attribute__((weak)) void plot_record(std::initializer_list<FItem>) {}
__attribute__((weak)) void stop_run() { std::exit(0); }

}  // namespace orv
