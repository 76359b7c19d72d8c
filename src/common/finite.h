// Values the run depends on that are not finite numbers.
//
// No range is imposed on card values; instead, where a computed value that
// later steps depend on (a converted card value, an observation point or
// direction, a solved current, a network admittance) is not a finite
// number, the run stops with a report line naming the value and where it
// came from, rather than print tables of NaN or Infinity.
#pragma once
#include <cmath>
#include <string>

#include "common/limits.h"

namespace orv {

inline bool is_finite(double x) { return std::isfinite(x); }
inline bool is_finite(cplx z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// Writes "ERROR - <what> IS NOT A FINITE NUMBER (<from>)" and stops the run
// (a fatal input error: status 0).
[[noreturn]] void stop_not_finite(const std::string& what, const std::string& from);

}  // namespace orv
