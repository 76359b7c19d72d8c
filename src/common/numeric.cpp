// Decibels, guarded arctangent, phase, segment number from tag.
#include "common/numeric.h"

#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/report.h"

namespace orv {
namespace {

// Shared body of db10 (selector 0) and db20 (selector 1): the factor is 20
// for selector 1 and 10 for any other.
double db_body(double x, int selector) {
  const double f = selector == 1 ? 20.0 : 10.0;
  if (x < 1e-20) return dbfloor;
  return f * std::log10(x);
}

}  // namespace

double db10(double x) { return db_body(x, 0); }
double db20(double x) { return db_body(x, 1); }

double atgn2(double y, double x) {
  if (y == 0.0 && x == 0.0) return 0.0;
  return std::atan2(y, x);
}

double cang(cplx z) { return td * atgn2(z.imag(), z.real()); }

int isegno(int jtag, int ipos) {
  if (ipos <= 0) {
    report("(4X,91HCHECK DATA, PARAMETER SPECIFYING SEGMENT POSITION IN A GROUP OF EQUAL TAGS "
           "MUST NOT BE ZERO)");
    stop_run();
  }
  if (jtag == 0) {
    // An absolute number must name a wire segment: every caller indexes the
    // segment arrays with it.
    if (ipos > data.nseg) {
      report("(///,10X,'CHECK DATA, SEGMENT NUMBER',I6,' IS NOT A SEGMENT OF THE STRUCTURE')",
             {ipos});
      stop_run();
    }
    return ipos;
  }
  int count = 0;
  for (int i = 1; i <= data.nseg; ++i) {
    if (data.itag[i] == jtag && ++count == ipos) return i;
  }
  report("(///,10X,26HNO SEGMENT HAS AN ITAG OF ,I5)", {jtag});
  stop_run();
}

}  // namespace orv
