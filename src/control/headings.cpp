// Pre-solution report lines of the computation sequence.
#include "control/headings.h"

#include "common/blocks.h"
#include "common/report.h"
#include "control/request.h"

namespace orv {

void print_frequency_box() {
  // The 1P before the first E11.4 stays in force for the second.
  report("(////,33X,'- - - - - - FREQUENCY - - - - - -',//,36X,      'FREQUENCY=',1P,E11.4,"
         "' MHZ',/,36X,'WAVELENGTH=',E11.4,' METERS')",
         {save.fmhz, data.wlam});
  // 55H and 18H count the characters that follow them, so rewording either text means recounting
  // it.
  report("(   ////,20X,55HAPPROXIMATE INTEGRATION EMPLOYED FOR SEGMENTS MORE THAN,F8.3,"
         "18H WAVELENGTHS APART)",
         {req.rkh});
  if (req.iexk == 1) report("( /,20X,42HTHE EXTENDED THIN WIRE KERNEL WILL BE USED)");
}

void print_loading_heading() { report("(///,30X,' - - - STRUCTURE IMPEDANCE LOADING - - -')"); }

void print_not_loaded() {
  // Reached when there are no load cards; nldngf then tells whether the stored Green's function
  // brings loads of its own.
  if (zload.nldngf == 0)
    report("(/ ,35X,'THIS STRUCTURE IS NOT LOADED')");
  else
    report("(/,35X,31H LOADING ONLY IN N.G.F. SECTION)");
}

void print_environment_heading() { report("(///,34X,'- - - ANTENNA ENVIRONMENT - - -',/)"); }
void print_free_space() { report("(  44X,'FREE SPACE')"); }
void print_perfect_ground() { report("(  42X,'PERFECT GROUND')"); }

void print_radial_screen() {
  // These are the metre values; ground_setup keeps the same lengths in wavelengths in scrlw and
  // scrrw.
  report("(40X,'RADIAL WIRE GROUND SCREEN',/,40X,I5,' WIRES',/,40X,  'WIRE LENGTH=',F8.2,"
         "' METERS',/,40X,'WIRE RADIUS=',1P,E10.3,      ' METERS')",
         {gnd.nscrw, save.scrlm, save.scrrm});
  report("(40X,'MEDIUM UNDER SCREEN -')");
}

void print_finite_ground_model(bool sommerfeld) {
  if (sommerfeld)
    report("(40X,35HFINITE GROUND.  SOMMERFELD SOLUTION)");
  else
    report("(40X,52HFINITE GROUND.  REFLECTION COEFFICIENT APPROXIMATION)");
}

void print_ground_constants(cplx epsc) {
  // ground_setup has already made a negative sig positive, and it forms epsc as epr -
  // j*59.96*wlam*sig. With wlam = 10 m and sig = 0.01 the imaginary part printed is about -5.996.
  report("(40X,'RELATIVE DIELECTRIC CONST.=',F7.3,/,40X,'CONDUCTIV', 'ITY=',1P,E10.3,"
         "' MHOS/METER',/,40X,'COMPLEX DIELECTRIC CONSTANT=',2E12.5)",
         {save.epr, save.sig, epsc.real(), epsc.imag()});
}

// ground_setup stops the run right after this line, once the two constants differ by 0.001 or more
// of the requested one.
void print_ground_mismatch(cplx grdeps, cplx epsc) {
  report("(/,29H ERROR IN GROUND PARAMETERS -,/,41H COMPLEX DIELECTRIC CONSTANT FROM FILE IS,"
         "1P,2E12.5,/,32X,9HREQUESTED,2E12.5)",
         {grdeps.real(), grdeps.imag(), epsc.real(), epsc.imag()});
}

void print_matrix_timing(double fill, double factor) {
  report("(///,32X,'- - - MATRIX TIMING - - -',//,24X,'FILL=',F9.3,  ' SEC.,  FACTOR=',F9.3,"
         "' SEC.')",
         {fill, factor});
}

void print_current_source_excitation() {
  report("(///,40X,'- - - EXCITATION - - -')");
  // Position and angles appear as kept in req, in metres and degrees; solve_incidence scales
  // separate copies for the solver.
  report("(/,31X,'POSITION (METERS)',14X,'ORIENTATION (DEG)=',/,28X, 'X',12X,'Y',12X,'Z',"
         "10X,'ALPHA',5X,'BETA',4X,'DIPOLE MOMENT',//    ,4X,'CURRENT SOURCE',1X,"
         "3(3X,F10.5),1X,2(3X,F7.2),4X,F8.3)",
         {req.xpr1, req.xpr2, req.xpr3, req.xpr4, req.xpr5, fpat.exprm});
}

void print_plane_wave_excitation() {
  report("(///,40X,'- - - EXCITATION - - -')");
  // iextyp indexes hpol and must be 1 to 3 here; A6 cuts the eight-character label to six. During
  // a sweep compute advances xpr1 and xpr2, so the line shows the angles of the present incidence.
  report("(/,4X,'PLANE WAVE',4X,'THETA=',F7.2,' DEG,  PHI=',F7.2,    ' DEG,  ETA=',F7.2,"
         "' DEG,  TYPE -',A6,'=  AXIAL RATIO=',F6.3)",
         {req.xpr1, req.xpr2, req.xpr3, hpol[fpat.iextyp], fpat.exprm});
}

}  // namespace orv
