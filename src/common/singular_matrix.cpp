/*
 * Ends the run when a factorisation gives no usable factors: check_factors looks at the result and
 * hands the first bad equation to stop_singular, which writes the report line and does not return.
 */
#include "common/singular_matrix.h"

#include <cmath>
#include <cstdint>

#include "common/blocks.h"
#include "common/report.h"

namespace orv {

void stop_singular(Factored what, int eq, int mode, int nop) {
  switch (what) {
    case Factored::in_core:
      if (eq <= data.nsegc) {
        report("(/,' ERROR - INTERACTION MATRIX IS SINGULAR: FACTORIZATION BROKE DOWN AT "
               "EQUATION',I7,' (SEGMENT',I6,')')",
               {eq, eq});
      } else {
        // Equations past nsegc come in pairs, two tangents to a patch: q = 3 gives patch 2,
        // tangent 1, and q = 4 gives patch 2, tangent 2.
        const int q = eq - data.nsegc;
        report("(/,' ERROR - INTERACTION MATRIX IS SINGULAR: FACTORIZATION BROKE DOWN AT "
               "EQUATION',I7,' (PATCH',I6,', TANGENT',I2,')')",
               {eq, (q + 1) / 2, 2 - q % 2});
      }
      break;
    case Factored::on_file:
      report("(/,' ERROR - INTERACTION MATRIX IS SINGULAR: FACTORIZATION BROKE DOWN AT "
             "EQUATION',I7)",
             {eq});
      break;
    case Factored::new_part:
      report("(/,' ERROR - NEW PART OF THE INTERACTION MATRIX IS SINGULAR: FACTORIZATION',"
             "' BROKE DOWN AT NEW EQUATION',I7)",
             {eq});
      // Stops here, so the symmetry line below is not reached.
      stop_run();
  }
  if (nop > 1) report("(' IN SYMMETRY MODE',I3,' OF',I3)", {mode, nop});
  stop_run();
}

void check_factors(Factored what, const cplx* a, int n, int lda, int info, int mode, int nop) {
  if (info > 0) stop_singular(what, info, mode, nop);
  for (int i = 1; i <= n; ++i) {
    // Diagonal element i of a column-major matrix; the 64-bit product keeps a large offset from
    // overflowing int.
    const cplx u = a[(i - 1) + std::int64_t(i - 1) * lda];
    if (!std::isfinite(u.real()) || !std::isfinite(u.imag())) stop_singular(what, i, mode, nop);
  }
}

}  // namespace orv
