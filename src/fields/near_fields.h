// Near electric and magnetic fields of the solved currents.
#pragma once
#include "common/limits.h"

namespace orv {

// Prints the near-field grid requested in fpat (NE: electric, NH: magnetic;
// rectangular or spherical) and writes the near-field plot records.
void nfpat();

// Electric field (x, y, z components) at the point (xw, yw, zw) given in
// wavelengths, summed over every segment and patch. Overwrites dataj.
void nefld(double xw, double yw, double zw, cplx& ex, cplx& ey, cplx& ez);

// Magnetic field at the point, as nefld. Over the Sommerfeld ground it is
// the curl of the electric field by central differences.
void nhfld(double xw, double yw, double zw, cplx& ex, cplx& ey, cplx& ez);

}  // namespace orv
