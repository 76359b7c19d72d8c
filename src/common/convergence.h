// The relative-difference test of the adaptive integrations (thin-wire
// kernels, Sommerfeld integrals, Romberg integration along a source).
#pragma once

namespace orv {

// Convergence test: den = max(|p2r|, |p2i|, dmin); dr = |p1r - p2r|/den,
// di = |p1i - p2i|/den; both 0 when den < 1e-37. p1 is the estimate under
// test, p2 the reference.
void test(double p1r, double p2r, double& dr, double p1i, double p2i, double& di,
          double dmin);

}  // namespace orv
