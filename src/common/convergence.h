// The convergence test shared by the adaptive integrations: the thin-wire
// kernels and the segment magnetic field, the Sommerfeld integrals of the
// grid generator and the integration along a source over Sommerfeld ground.
#pragma once

namespace orv {

// Relative differences of two estimates, per part: den = max(|p2r|, |p2i|,
// dmin); dr = |p1r - p2r|/den, di = |p1i - p2i|/den; both 0 when den <
// 1e-37. p1 is the estimate under test, p2 the reference.
void test(double p1r, double p2r, double& dr, double p1i, double p2i, double& di,
          double dmin);

}  // namespace orv
