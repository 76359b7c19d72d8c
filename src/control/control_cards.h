// The program-control cards: each card read in the card loop updates the
// request state, lowers the progress mark igo to the first step it
// invalidates, and may start the computation sequence.
#pragma once

namespace orv {

// A control card as read: mnemonic, I1..I4 (i[1..4]) and F1..F6 (f[1..6]).
struct ControlCard {
  char mn[3];
  int i[5];
  double f[7];
  bool is(const char* m) const { return mn[0] == m[0] && mn[1] == m[1]; }
};

// What the card loop does after a card.
enum class CardResult { next_card, next_structure };

// Acts on one echoed card. EN and the fatal conditions end the process.
CardResult control_card(const ControlCard& c);

// The per-structure defaults of the request state (after the geometry).
void request_defaults();

// Everything between the comment cards and the first control card: clears
// the loads, runs the geometry section, counts the equations, writes the
// separator and sets the defaults.
void begin_structure();

}  // namespace orv
