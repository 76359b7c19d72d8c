// Current coefficients: basis amplitudes to per-segment A, B, C and centre
// currents, patch amplitudes to rectangular components.
#include "solution/coefficients.h"

#include "common/blocks.h"
#include "matrix/basis.h"
#include "solution/slope_source.h"

namespace orv {
namespace {

// Adds amplitude a times the basis list in segj to A, B, C.
inline void add_list(cplx a) {
  for (int jx = 1; jx <= segj.jsno; ++jx) {
    const int j = segj.jsg[jx];
    const cplx da = a * segj.bfa[jx], db = a * segj.bfb[jx], dc = a * segj.bfc[jx];
    crnt.car[j] += da.real();
    crnt.cai[j] += da.imag();
    crnt.cbr[j] += db.real();
    crnt.cbi[j] += db.imag();
    crnt.ccr[j] += dc.real();
    crnt.cci[j] += dc.imag();
  }
}

}  // namespace

void cabc(cplx* curx, bool with_sources) {
  const int nseg = data.nseg;
  if (nseg > 0) {
    for (int i = 1; i <= nseg; ++i) {
      crnt.car[i] = crnt.cai[i] = 0.0;
      crnt.cbr[i] = crnt.cbi[i] = 0.0;
      crnt.ccr[i] = crnt.cci[i] = 0.0;
    }
    for (int i = 1; i <= nseg; ++i) {
      const cplx a = curx[i];
      tbf(i, 1);
      add_list(a);
    }
    if (with_sources) {
      for (int r = 1; r <= vsorc.nqcor; ++r) {
        // Leaves the source's basis list in segj.
        const cplx d = slope_source_current(vsorc.iqcor[r], vsorc.vqcor[r]);
        add_list(d);
      }
    }
    for (int i = 1; i <= nseg; ++i)
      curx[i] = cplx(crnt.car[i] + crnt.ccr[i], crnt.cai[i] + crnt.cci[i]);
  }

  // From the last patch down: patch p writes nseg+3p-2.. which is at or
  // above the still unread pairs of patches 1..p-1.
  for (int p = data.npat; p >= 1; --p) {
    const int m = data.ldim + 1 - p;
    const cplx c1 = curx[nseg + 2 * p - 1];
    const cplx c2 = curx[nseg + 2 * p];
    curx[nseg + 3 * p - 2] = c1 * tan1x(m) + c2 * tan2x(m);
    curx[nseg + 3 * p - 1] = c1 * tan1y(m) + c2 * tan2y(m);
    curx[nseg + 3 * p] = c1 * tan1z(m) + c2 * tan2z(m);
  }
}

}  // namespace orv
