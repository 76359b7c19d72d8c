// Segment loading: the LD cards turned into the load impedance of every
// segment (zload.zseg, ohms per wavelength of segment length), the loading
// table, and the internal impedance of a round wire of finite conductivity.
#pragma once
#include "common/limits.h"

namespace orv {

// Builds zseg for the scaled structure from the nldcrd LD cards held in the
// seven card arrays (p[1] the first card) and prints the loading table.
// Stops the run on a card that cannot be applied.
void load(const int* ldtyp, const int* ldtag, const int* ldtagf, const int* ldtagt,
          const double* zlr, const double* zli, const double* zlc);

// One row of the loading table: tag, from, thru (all 0 prints "  ALL"),
// resistance, inductance, capacitance, impedance real and imaginary,
// conductivity (blank when |x| <= 1e-30), then the type text.
void prnt(int in1, int in2, int in3, double fl1, double fl2, double fl3, double fl4,
          double fl5, double fl6, const char* ia);

// Internal impedance per wavelength of a round wire: cndwl is the
// conductivity (mhos/m) times the wavelength (m), radwl the radius in
// wavelengths. With x = radwl*sqrt(2*pi*mu0*c*cndwl) the ratio of the Kelvin
// functions is taken from their series for x <= 8, from the asymptotic forms
// for 8 < x <= 110, and as (1-j)/sqrt(2) beyond.
cplx zint(double cndwl, double radwl);

}  // namespace orv
