// Reading a stored model back (GF card): the numerical Green's function file
// written by gfout (solution/ngf_write.h) restores the structure, the
// ground, the loads, the storage plan, the Sommerfeld grids, the symmetry
// transform, the pivots, the comment text and the factored matrix, in the
// records of common/ngf_records.h.
#pragma once

namespace orv {

// Reads the file named by ngfnam as unit 20 and prints the summary box
// (and, for iptab != 0, the table of stored segment ends). Afterwards nseg =
// nsegg, npat = npatg, nsegn = nsegg + 1, npatn = npatg + 1; the stored
// segments are held as end points in metres, the stored patches in metres.
// The factored matrix is in the store (cases 1, 2) or copied onto scratch
// file 13 (cases 3 to 5), where both passes of the solution read it.
//
// Every count and every record length is checked against what this program
// holds before anything is read into the arrays; a file that does not fit
// (or whose values could not come from the writer) is refused with report
// lines naming the file and the reason, and the run stops. A file that
// cannot be opened gives "ERROR opening NGF-file : " and a stop; one that
// ends inside a record read directly ends the process (error stream,
// status 2), inside the block records of cases 3 and 5 with "EOF ON UNIT".
void gfil(int iptab);

}  // namespace orv
