// Moves, copies, reflections and rotations of the new part of the structure
// (segments nsegn..nseg, patches npatn..npat) while the geometry is read.
// Tag 0 stays 0 in copies; other tags grow by the tag increment.
#pragma once

namespace orv {

// Rotation R = Rz(rotz) Ry(roty) Rx(rotx) (radians) then translation by
// (dx, dy, dz), from the first segment of tag tagfirst (0: segment 1) and all
// new patches. ncopies = 0 moves in place; otherwise ncopies chained copies,
// copy r being the source transformed r times, tags plus r*taginc.
void move(double rotx, double roty, double rotz, double dx, double dy, double dz,
          int tagfirst, int ncopies, int taginc);

// reflx >= 0: reflections in the x-y (reflz), x-z (refly) and y-z (reflx)
// planes in that order, each doubling the new part (nop = 0: nothing, the
// symmetry cleared). reflx < 0: nop rotational copies about z (1..16
// sectors). The structure before the call becomes the symmetric cell.
void reflc(int reflx, int refly, int reflz, int taginc, int nop);

}  // namespace orv
