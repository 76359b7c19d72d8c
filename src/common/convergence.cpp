/*
 * Scales both differences by one shared denominator, so a small part beside a large one is not
 * held to its own relative accuracy.
 */
#include "common/convergence.h"

#include <cmath>

namespace orv {

void test(double p1r, double p2r, double& dr, double p1i, double p2i, double& di,
          double dmin) {
  double den = std::fabs(p2r);
  const double d2 = std::fabs(p2i);
  if (den < d2) den = d2;
  if (den < dmin) den = dmin;
  if (den < 1.0e-37) {
    dr = 0.0;
    di = 0.0;
    return;
  }
  dr = std::fabs((p1r - p2r) / den);
  di = std::fabs((p1i - p2i) / den);
}

}  // namespace orv
