// Loading one source element into dataj: a wire segment or a patch, and the
// end conditions of the extended thin-wire kernel. Shared by the matrix
// fill, the slope-discontinuity source and the near fields, which all hand
// the same element to the field routines.
#pragma once

namespace orv {

// dataj from segment i: length, radius, centre, direction cosines.
void load_segment_source(int i);

// dataj from patch p (stored at index ldim+1-p): area, centre, first
// tangent in the direction slots, second tangent in bj and the two shared
// slots.
void load_patch_source(int p);

// Extended-kernel condition of one end of segment i whose connection code is
// c (end1: which end): 1 free end; 0 smooth continuation into exactly one
// properly joined, in-line neighbour of the same radius, or a vertical
// segment on the ground plane; 2 anything else (patch, junction, bend,
// change of radius).
int kernel_end_condition(int i, int c, bool end1);

// kend1 and kend2 of dataj for segment i.
void set_kernel_end_conditions(int i);

}  // namespace orv
