// Fields of a surface patch, the source element in dataj: sj its area,
// xcj..zcj its centre, dxj..dzj unit tangent t1, bj/tan2yj/tan2zj unit
// tangent t2 (wavelengths). Each result slot is the field of the whole patch
// carrying unit surface current density along one tangent, taken as a
// current element of the patch's area at its centre:
//   k slots fkx, fky, fkz  field of the t1 current,
//   s slots fsx, fsy, fsz  field of the t2 current.
#pragma once

namespace orv {

// Electric field at (xi, yi, zi), one ground pass chosen by dataj.igim
// (1 the patch itself, 2 its image in z = 0: perfect ground negates the
// mirrored patch's field, a finite ground weights it by the Fresnel
// coefficients). The c slots are left unchanged.
void unere(double xi, double yi, double zi);

// Magnetic field at (xi, yi, zi): the direct field plus, when gnd.ignd = 2,
// the image field. The c slots are overwritten with working values.
void hintg(double xi, double yi, double zi);

}  // namespace orv
