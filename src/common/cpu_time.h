// The process CPU clock that the run times are read from (the fill and
// factor timing, the factorisation's own time, the run time at the end).
#pragma once

namespace orv {

// Process CPU time in seconds.
double cpu_seconds();

}  // namespace orv
