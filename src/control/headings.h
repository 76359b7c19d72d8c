// Report lines that the computation sequence prints before a solution
// exists: the frequency box, the loading and environment headings with the
// ground constants, the matrix timing and the excitation lines.
#pragma once
#include "common/limits.h"

namespace orv {

// FREQUENCY box with fmhz and wlam, the integration-range line with rkh and,
// when iexk = 1, the extended-kernel line.
void print_frequency_box();

// STRUCTURE IMPEDANCE LOADING title; the not-loaded line (nldcrd = 0).
void print_loading_heading();
void print_not_loaded();

// ANTENNA ENVIRONMENT title, then one of the ground descriptions.
void print_environment_heading();
void print_free_space();
void print_perfect_ground();
// Radial screen wires (nscrw, scrlm, scrrm) and "MEDIUM UNDER SCREEN -".
void print_radial_screen();
// Finite ground: the model line (Sommerfeld or reflection coefficients).
void print_finite_ground_model(bool sommerfeld);
// Relative dielectric constant epr, conductivity sig and epsc.
void print_ground_constants(cplx epsc);
// Sommerfeld grids made for another permittivity than requested.
void print_ground_mismatch(cplx grdeps, cplx epsc);

// MATRIX TIMING with the fill and factor CPU seconds.
void print_matrix_timing(double fill, double factor);

// EXCITATION heading and the current-source line (xpr1..xpr5, exprm).
void print_current_source_excitation();
// EXCITATION heading and the plane-wave line of the current incidence.
void print_plane_wave_excitation();

}  // namespace orv
