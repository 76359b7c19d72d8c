// The connection finder and the kind of every segment end connection.
//
// data.iend1/iend2 hold the printed codes: 0 free, i itself on the ground
// plane, +-j joined to an end of segment j (positive: opposite end kinds
// meet, negative: like kinds), 10000+p joined to patch p. Because segment
// numbers above 10000 are legal, a code alone cannot tell a segment from a
// patch. The connection finder therefore records the kind of every end in
// the parallel table of the shared block endcon (common/blocks.h); every
// reader of the codes asks these accessors instead of comparing a code with
// 10000.
//
//   end_kind(i, e)      what end e (1 or 2) of segment i touches
//   end_on_patch(i, e)  end e lies on a patch; end_patch(i, e) is its number
//   end_segment(i, e)   the signed segment code +-j of a segment join, else 0
//
// A code cleared to 0 reads as a free end and, restored to its value, as
// what it was. A code written without set_end() (a structure assembled
// directly in the blocks) is classified by the code alone: i itself is the
// ground, a code above 10000 naming an existing patch and no segment joined
// back is a patch, anything else a segment. A stored model read back from
// file calls end_kinds_from_codes() while its ends are still end points.
#pragma once

#include "common/blocks.h"

namespace orv {

// Joining tolerance of the connection finder, as a fraction of the searching
// segment's length (ends) or of |dx| + |dy| + |dz| (patch centres).
constexpr double smin = 0.001;

EndKind end_kind(int i, int end);
inline bool end_on_patch(int i, int end) { return end_kind(i, end) == EndKind::patch; }
// Patch number p of a patch join, 0 otherwise.
int end_patch(int i, int end);
// Signed code +-j of a join to segment j (sign as in iend1/iend2), 0 otherwise.
int end_segment(int i, int end);

// Sets end e of segment i: writes the code into iend1/iend2 and its kind.
// kind free: code 0; ground: code i; segment: code +-j (j >= 1); patch:
// code 10000 + p (p = the patch number given as `value`).
void set_end(int i, int end, EndKind kind, int value);

// Rebuilds the kinds of segments 1..n from their codes (a stored model read
// back from file, its ends rebuilt from centres and so a few ulps from where
// they were welded): 0 free; i itself up to 10000 the ground; other codes up
// to 10000 segment joins. A code c above 10000 may name segment c, patch
// c - 10000 or, as i itself, the ground: a reading the numbers rule out is
// dropped, and where two remain the geometry decides, with the connection
// finder's own tolerances: a segment join when c's named end lies within
// smin times the segment's length, a patch join when the end lies at the
// corner where the patch's four pieces meet (an own number that is no patch
// join is the ground). False when a code fits no reading; bad_segment and
// bad_end then give the first such end.
bool end_kinds_from_codes(int n, int& bad_segment, int& bad_end);

// Connection finder, run at GE while segments are still held as end
// points. gflag: 0 no ground plane; > 0 ground plane, ends within the
// tolerance of z = 0 are joined to their images; < 0 ground plane without
// that test. Sets the codes and kinds, welds each group of touching ends to
// their mean point, divides patches that a wire end meets at the centre,
// prints the totals, the symmetry lines and the junction table.
void conect(int gflag);

// Step of conect that finds, for every segment end, the end it touches
// (ground test included). true finds the connection through a spatial grid
// (conect's way); false is the plain cyclic search, kept only as the tests'
// and the benchmark's independent oracle of the grid search.
void find_end_joins(int gflag, bool use_grid);

// Step of conect that joins wire ends to patch centres and divides each
// patch met (new patches in place, stored patches by appended pieces).
// use_grid as above (false only in the tests, as the oracle).
void find_patch_joins(bool use_grid);

}  // namespace orv
