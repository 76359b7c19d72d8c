// Wire generators. Each appends segments after the last one (nseg+1 on), in
// the form entries have while the geometry is read: end 1 in segx/segy/segz,
// end 2 in seglen/segdx/segdy, radius segrad, tag itag. Consecutive segments
// of one wire share an end point. Every call makes the whole structure one
// symmetric cell (nsegc = nseg, npatc = npat, isymfl = 0), also for ns = 0.
// A call that would store past the arrays stops with the dimension message.
#pragma once

namespace orv {

// Straight wire from end 1 to end 2 in ns segments. lenratio: ratio of each
// segment's length to the previous one (geometric series unless within 1e-6
// of 1); radratio: ratio of each radius to the previous one; rad the first
// radius. The last segment ends exactly at end 2.
void wire(double xw1, double yw1, double zw1, double xw2, double yw2, double zw2,
          double rad, double lenratio, double radratio, int ns, int itg);

// Circular arc of radius arcrad in the x-z plane about the origin, from
// angfrom to angto (degrees from +x toward +z), ns equal chords. A span of
// 360.00001 degrees or more stops the run.
void arc(int itg, int ns, double arcrad, double angfrom, double angto, double wirerad);

// Helix (xrad1 == xrad2) or spiral along +z from 0 to |axlen|, theta =
// 2 pi z / spacing; axlen <= 0 swaps x and y (opposite hand). Prints the
// pitch angle and wire length per turn, or the spiral's cone angle.
void helix(double spacing, double axlen, double xrad1, double yrad1, double xrad2,
           double yrad2, double wirerad, int ns, int itg);

// Stops with "NUMBER OF WIRE SEGMENTS AND SURFACE PATCHES EXCEEDS DIMENSION
// LIMIT." unless `more` further segments or patches fit in the arrays.
void require_room(long long more);

}  // namespace orv
