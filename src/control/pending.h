// Routines that the computation sequence and the card loop call but whose
// owners have not landed them yet. Each has a weak do-nothing definition in
// pending.cpp so that everything links; the real routine replaces it, and
// its owner then deletes the entry here and includes the real header in the
// callers (so a signature mismatch shows as a compile error).
//
// Array arguments follow the shared-block convention: p[1] is the first
// element; a section of cmat starting at element k is &cmb.cmat[k - 1].
#pragma once
#include <cstdint>
#include <cstdio>

#include "common/limits.h"

namespace orv {

// ---- Ground and coupling ----------------------------------------------------

// Sommerfeld interpolation grids for the ground (fmhz MHz, epr, sig mhos/m).
// Until it lands a GN card with I1 = 2 stops the run (card_gn in
// control_cards.cpp); its owner removes that stop.
void pildu(double fmhz, double epr, double sig);
// Maximum coupling between the CP segments, after each excitation. Until it
// lands the sequence stops where the coupling is due (solve_incidence in
// sequence.cpp); its owner removes that stop.
void couple(cplx* cur, double wlam);

}  // namespace orv
