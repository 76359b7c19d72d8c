// Network and transmission-line solution: solves one excitation with the
// NT/TL port system, prints the port and input-parameter tables and leaves
// zdrv, pwin and pwnet in netcx.
#pragma once
#include "common/limits.h"

namespace orv {

// cm, cb, cc, cd: the factored matrix and the sections of the partitioned
// matrix, handed on to solgf; ipiv its pivots; ecur the excitation on entry,
// the solution as cabc leaves it on return. The port system is built and
// factored when netcx.netok is 0 and kept for later calls while it is set.
void netwk(cplx* cm, cplx* cb, cplx* cc, cplx* cd, int* ipiv, cplx* ecur);

// The same with the solution of the matrix equation supplied by the caller:
// solve(b, with_sources, ctx) solves b[1..neq+neq2] in place and converts it
// as cabc does (with_sources false for the unit solutions of the port build
// and the asymmetry report). netwk passes solgf followed by cabc; the tests
// pass a hand-made solver through this seam to check the port algebra alone.
using NetworkSolver = void (*)(cplx* b, bool with_sources, void* ctx);
void netwk_with(NetworkSolver solve, void* ctx, cplx* ecur);

// Two-port admittances (mhos) of NT/TL card c at the current wavelength:
// NT as given; TL of impedance Z0, length L (m), beta*l = 2*pi*L/wlam:
// Y12 = +-j/(Z0 sin bl) (minus for a crossed line), Y11 and Y22 = the end
// shunt admittance - j cos bl/(Z0 sin bl).
void network_admittances(int c, cplx& y11, cplx& y12, cplx& y22);

// The kept port system: equation ports and source ports. Kept only for the
// tests, a seam that shows which ports the build chose.
struct PortSystem {
  int nteq;           // equation ports (no applied-field source)
  int ntsc;           // source ports
  const int* nteqa;   // nteqa[1..nteq] their segments
  const int* ntsca;   // ntsca[1..ntsc]
};
PortSystem network_ports();

}  // namespace orv
