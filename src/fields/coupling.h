// Maximum coupling between pairs of segments named on CP cards.
#pragma once
#include "common/limits.h"

namespace orv {

// Called after every excitation while yparm.ncpl > 0. cur is curvec of crnt
// (cur[i] times wlam is the current of segment i in amperes), wlam the
// wavelength in metres.
//
// Collection: when fewer than ncpl segments have been collected and the
// excitation is a single applied-field source (naf = 1, nsl = 0) on the next
// named segment, its self admittance goes to ycp11 and the currents it
// drives on the other named segments, over its voltage, go to ycp12
// (ncpl - 1 entries per excitation, in the order named). Any other
// excitation leaves yparm as it was.
//
// Table: once the last named segment has been collected, the ISOLATION
// DATA table gives, for every pair (i, j), i < j, the maximum available
// power gain from segment i to segment j in decibels, with the load
// impedance on j and the input impedance at i that achieve it.
void couple(const cplx* cur, double wlam);

// Maximum available gain of a reciprocal two-port from c = |y12^2| /
// (2 Re y11 Re y22 - Re y12^2), 0 <= c <= 1: (1 - sqrt(1 - c^2)) / c, and
// the series c/2 + c^3/8 below the single-precision threshold 0.01.
double max_available_gain(double c);

}  // namespace orv
