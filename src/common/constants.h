// The mathematical and physical constants of the system, one name each.
//
// The values are the ones the system computes with, not the exact ones: pi
// and the degree factors are typed to ten significant digits, and the
// physical constants are single-precision values held in doubles. Every
// result and every printed digit depends on these very bits, so a constant
// must not be "corrected" to the exact value. A routine whose own value
// differs from these (a generator's 3.1415926, 8 pi typed as 25.13274123, a
// single-precision 2 pi) keeps it under its own name, with a comment, where
// it is used.
#pragma once

namespace orv {

// pi to ten digits, 4.1e-10 above the exact value.
constexpr double pi = 3.141592654;
// 2 pi, also the wavenumber per wavelength (k with lengths in wavelengths).
// The same double as 2 * pi above, 8.2e-10 above the exact value.
constexpr double tp = 6.283185308;
// Degrees to radians, typed to ten digits: 5.7e-14 above the exact pi/180
// (and not the same double as pi / 180 with pi above).
constexpr double ta = 0.01745329252;
// Radians to degrees, typed to ten digits: 3.1e-9 below the exact 180/pi.
constexpr double td = 57.29577951;

// Single-precision values held in doubles, written so the reader sees them.
// Speed of light in m/us (the wavelength in metres is cvel / MHz):
// 299.8 as a float, 299.79998779296875, 2.5e-5 relative above the exact value.
constexpr double cvel = double(299.8f);
// Impedance of free space, ohms: 376.73 as a float, 376.7300109863281, 8.0e-7
// relative below the exact value.
constexpr double eta0 = double(376.73f);
// sigma / (omega eps0) = c5996 * wlam * sigma (wlam in metres, sigma in
// S/m): 59.96 as a float, 59.959999084472656, rounded from the exact
// eta / (2 pi) = 59.9585.
constexpr double c5996 = double(59.96f);
// Decibel floor of the report: the decibels of a power below 1e-20.
constexpr double dbfloor = double(-999.99f);

}  // namespace orv
