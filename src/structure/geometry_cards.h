// Where the geometry section takes its cards from. By default datagn reads
// the deck through the card parser; a test may hand it cards directly.
#pragma once
#include <functional>

namespace orv {

// One geometry card: mnemonic, I1, I2 and F1..F7 (f[1]..f[7]).
struct GeometryCard {
  char mn[2];
  int i1, i2;
  double f[8];
};

// Fills the card and returns true, or returns false at the end of the cards
// (read as GE with every field 0). An empty source restores the deck.
using GeometryCardSource = std::function<bool(GeometryCard&)>;
void set_geometry_card_source(GeometryCardSource source);

}  // namespace orv
