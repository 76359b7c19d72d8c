// The Sommerfeld interpolation grids of ggrid for one ground and frequency.
#pragma once

namespace orv {

// Fills grd1, grd2 and grd3 of ggrid with the four Sommerfeld field
// components (ERV, EZV, ERH, EPH) of a ground of relative dielectric
// constant epr and conductivity sig (mhos per metre, >= 0) at fmhz MHz, and
// records in grdeps the complex dielectric constant epr - j 59.96 wlam sig
// they belong to (wlam = 299.8/fmhz metres). Each point at distance R and
// elevation theta from the source image holds the integrated field times
// -j 4.77147 R exp(j k0 R); the row R = 0 of grid 1 is the closed-form
// limit. Sets every member of evlcom except ihank. The integrators' warnings
// go to standard output; nothing is reported otherwise.
// The caller keeps epr - j 59.96 wlam sig away from 0 and from -1, where
// the ground's constants divide by zero.
void pildu(double fmhz, double epr, double sig);

}  // namespace orv
