// Writing the numerical Green's function file (WG card): the structure, the
// ground, the loads, the storage plan, the Sommerfeld grids, the symmetry
// transform, the pivots, the comment text and the factored matrix, in the
// records of common/ngf_records.h.
#pragma once

namespace orv {

// Writes the file named by ngfnam as unit 20 after the fill and the
// factorisation, leaves it rewound and open, and prints the banner with the
// matrix storage. A name that is the input deck or the report is refused
// with a report line and a stop; a file that cannot be created ends the
// process (error stream, status 2).
void gfout();

}  // namespace orv
