// Surface patches. Patch p lives at index ldim+1-p of data: centre in
// segx/segy/segz, area parea, unit tangent 1 (tan1x..), unit tangent 2
// (tan2x.., = normal x tangent 1) and the orientation sign in angl.segdz;
// the outward normal is segdz * (tangent 1 x tangent 2).
#pragma once

namespace orv {

// nsx = 0: one patch, nsy the shape (1 arbitrary: x1,y1,z1 centre, x2
// elevation and y2 azimuth of the normal in radians, z2 area; 2 rectangle,
// 3 triangle, 4 quadrilateral: corners in order). nsx > 0: a surface of nsx
// by nsy patches over the parallelogram of corners 1, 2, 3, numbered along
// side 1 first. Stops on a non-planar quadrilateral or when the arrays are full.
void patch(int nsx, int nsy, double x1, double y1, double z1, double x2, double y2,
           double z2, double x3, double y3, double z3, double x4, double y4, double z4);

// Divides patch ipatch into four pieces of a quarter area, centred at
// +-h along both tangents (h = sqrt(area/4)/2), in the order (+,+), (-,+),
// (-,-), (+,-). istored = 0: the pieces replace the patch in place and the
// later patches move up by three numbers; istored = 1: the stored patch stays
// (its centre z set to 10000) and the pieces are appended.
void subph(int ipatch, int istored);

// Index in the data arrays of patch p.
int patch_index(int p);

}  // namespace orv
