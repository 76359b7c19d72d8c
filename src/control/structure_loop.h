// The main program's structure loop: comment cards, geometry, control cards
// and the computation sequence, up to the end of the deck.
#pragma once
#include <cstdio>

namespace orv {

// Reads the bound deck to its end; never returns (EN or the end of the deck
// stops the run).
[[noreturn]] void structure_loop();

}  // namespace orv
