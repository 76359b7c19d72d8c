// The geometry section: reads the geometry cards of one structure up to GE,
// builds the wires and patches, joins them, and prints the structure tables.
//
// On return data and angl hold the structure in metres: segment i (1..nseg)
// as centre, length, direction cosines and radius; patch p (1..npat) at
// index ldim+1-p as centre, area, tangents and orientation sign; the end
// connection codes in iend1/iend2 with their kinds in connections.h; the
// symmetric-cell counts nsegc, npatc and the symmetry flag isymfl.
#pragma once

#include "structure/connections.h"
#include "structure/patches.h"
#include "structure/transforms.h"
#include "structure/wires.h"

namespace orv {

// Reads geometry cards from the deck until GE (or the end of the deck, read
// as GE); stops the run with the system's message on every input error.
void datagn();

}  // namespace orv
