// Run-wide values the main program keeps from start-up to the end of the run;
// the deck itself is common/deck.h.
#pragma once
#include <string>

#include "common/deck.h"

namespace orv {

// Deck and report names as given, cut or blank-padded to 80 columns.
extern std::string infile;
extern std::string outfile;
// Process CPU time in seconds when both files were bound; the EN card's run
// time is measured from it.
extern double extim;

}  // namespace orv
