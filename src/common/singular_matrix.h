// The stop for a matrix that cannot be factored. A zero pivot, or factors
// that are not finite numbers (a matrix holding NaN or infinite elements
// factors without a zero pivot but yields no solution either), end the run
// with a report line naming the equation where the factorisation broke
// down, rather than hand NaN currents on as a result.
#pragma once

#include "common/limits.h"

namespace orv {

// Which factorisation broke down; it decides the report line.
enum class Factored {
  in_core,   // a mode matrix factored in the store: the equation's segment or patch is named
  on_file,   // a mode matrix of a storage case on the scratch files: the equation alone
  new_part,  // the reduced matrix of the unknowns that continue a stored model
};

// Reports that the factorisation broke down at equation eq (in symmetry
// mode `mode` of nop, named when nop > 1; a new part has no modes) and stops
// the run (status 0). in_core names equation eq <= data.nsegc as that
// segment, a later one as patch (q + 1) / 2, tangent 2 - q % 2 with
// q = eq - data.nsegc.
[[noreturn]] void stop_singular(Factored what, int eq, int mode = 1, int nop = 1);

// The check after zgetrf of the n x n matrix a (a[0] its first element,
// leading dimension lda): info > 0 stops at equation info, else a diagonal
// element of the factors that is not finite stops at its equation (the
// first such).
void check_factors(Factored what, const cplx* a, int n, int lda, int info, int mode = 1,
                   int nop = 1);

}  // namespace orv
