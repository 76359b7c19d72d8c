// Radiation-pattern section of the report and the pattern plot records.
#pragma once

namespace orv {

// Prints the pattern requested in fpat for the current excitation: the
// far-field ground parameters (cliff and screen modes), the headings and
// range block, gains, polarisation and field per direction, the average
// power gain and the normalised gain table; writes the pattern plot records.
// The structure must be scaled to wavelengths and the currents solved.
// fpat.pwinr and fpat.pwnetr must hold the input power and network loss.
void rdpat();

}  // namespace orv
