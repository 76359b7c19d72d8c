// The main program's kept values: the request state of the control cards,
// the LD card lists, the plane-wave parameters, the saved metre geometry and
// the counters of the computation sequence. One object for the whole run.
//
// Arrays are indexed from 1 like the shared blocks (element 0 unused).
#pragma once
#include <cstdint>

#include "common/limits.h"

namespace orv {

// Plane-wave type labels for types 1..3, printed with their first six characters.
extern const char* const hpol[4];  // hpol[1] "LINEAR  ", [2] "RIGHT   ", [3] "LEFT    "

// Entries of fnorm: receiving-pattern magnitudes, or 50 frequencies x 4 values.
constexpr int normf = 200;

struct Request {
  // Progress mark: 1 nothing valid, 2 scaled, 3 factored, 4 excitation
  // solved, 5 near fields done (only the pattern remains).
  int igo;
  // Kind of the previous control card: 1 FR/KH/EK (and after the geometry),
  // 2 CP, 3 LD, 4 GN, 5 EX, 6 NT/TL, 7 XQ after a kind 1..7, 8 NE/NH, 9 GD,
  // 10 RP, 11 XQ after a kind 8 or higher, 12 WG.
  int iflow;

  int nfrq;       // frequencies of the sweep (at least 1)
  int ifrq;       // 1 multiplicative steps, any other value additive
  double delfrq;  // step: added MHz, or the factor
  std::int64_t mhz;  // index of the current frequency (64-bit: nfrq may be 2^31 - 1)
  double fmhz1;   // first frequency of the sweep (MHz)

  double rkh;     // range (wavelengths) beyond which the approximate interaction is used
  int iexk;       // 1 extended thin-wire kernel, 0 reduced

  // PT card: current table mode (-2 all, -1 none, 0 selected, 1..3
  // receiving pattern), tag, first and last position.
  int iptflg, iptag, iptagf, iptagt;
  // PQ card: charge table mode (-1 none, -2 all, others selected), tag, range.
  int iptflq, iptaq, iptaqf, iptaqt;

  int iped;       // impedance normalisation: 0 none, 1 to the largest |Z|, 2 to zpnorm
  double zpnorm;  // normalisation value (ohms)

  int irngf;            // store reserved for a numerical Green's function (0, or maxMAT^2/2)
  std::int16_t llneg;   // negative-conductivity conversion: 0 none, 1 converted, 2 grids made
  int mpcnt;            // control cards read in this structure

  // LD cards in card order.
  int ldtyp[maxLD + 1];   // load type (I1)
  int ldtag[maxLD + 1];   // tag, 0 = absolute segment numbers (I2)
  int ldtagf[maxLD + 1];  // first segment (I3)
  int ldtagt[maxLD + 1];  // last segment (I4; 0 taken as I3)
  double zlr[maxLD + 1];  // F1: resistance, Re Z, or conductivity
  double zli[maxLD + 1];  // F2: inductance, or Im Z
  double zlc[maxLD + 1];  // F3: capacitance

  // Last EX card of types 1..4: theta and phi counts, F1..F5 (plane wave:
  // theta, phi, eta, theta step, phi step in degrees; current source: x, y,
  // z in metres, alpha, beta in degrees), and the start angles of the sweep.
  int nthi, nphi;
  double xpr1, xpr2, xpr3, xpr4, xpr5;
  double thetis, phiss;

  // First elements in cmat of the partitioned-matrix sections (1 when no
  // stored numerical Green's function is in use).
  std::int64_t ib11, ic11, id11, ix11;

  int ifrtimw;  // 1 once the segment geometry of the structure is saved in metres
  int ifrtimp;  // 1 once the patch geometry is saved
  int ix[2 * maxSEG + max_extra_unknowns + 1];  // work vector handed to the factorisations

  // The structure in metres: segment centre, length, radius; patch entry
  // (index ldim+1-p): centre and, in bitemp, the area.
  double xtemp[maxSEG + 1], ytemp[maxSEG + 1], ztemp[maxSEG + 1];
  double sitemp[maxSEG + 1], bitemp[maxSEG + 1];

  double fr, fr2;         // 1/wlam of the current frequency (1/m) and its square
  cplx epsc;              // complex relative permittivity of the ground
  double tim1, tim2, tim; // CPU seconds for the fill and factor timing
  // 64-bit: counts up to 2^31 - 1 must end rather than wrap.
  std::int64_t nthic, nphic;  // current theta and phi index of a plane-wave sweep
  std::int64_t inc;           // running count of incidences (1 for the first)

  // One store for two uses, kept for the report tables (solution_tables.h):
  // the impedance values of a sweep (resistance, reactance, magnitude, phase
  // in degrees, four per frequency for up to normf / 4 frequencies) and the
  // current magnitudes of a receiving-pattern sweep (one per incidence inc).
  double fnorm[normf + 1];
  int isave;  // the segment whose magnitude was last stored for the receiving pattern
};

extern Request req;

}  // namespace orv
