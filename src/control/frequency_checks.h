// Frequencies the computation can use: above zero, finite, with a finite
// wavelength, and a structure that stays finite once scaled to wavelengths.
#pragma once

namespace orv {

// Frequency number m of a sweep (MHz): stops the run with a report line
// when it is not finite, not above zero, or its wavelength cvel/f is not a
// finite number (a frequency of the order of 1e-308 MHz).
void check_frequency(double fmhz, long long m);

// The structure just scaled to wavelengths at fmhz: stops the run with a
// report line naming the first segment or patch whose scaled centre, length,
// radius or area is not finite.
void check_scaled_structure(double fmhz);

}  // namespace orv
