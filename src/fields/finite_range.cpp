// Field at finite range over ground.
//
// Over a good ground at moderate range every segment i is a current element
// of moment T exp(j psi)/(2 pi) (the segment's far-field amplitude along the
// path, which carries its current distribution and the phase of its centre)
// for the direct path and, with the direction's z negated, for the image
// path; the ground wave of these elements is summed in Cartesian components
// and carries its own distance dependence.
#include "fields/finite_range.h"

#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/report.h"
#include "fields/far_field.h"
#include "ground/ground_wave.h"

namespace orv {

namespace {

// A point closer than this (wavelengths) to a segment centre or its image
// is taken to be on it: the rounding of the metre-to-wavelength scaling
// would otherwise turn a coincidence into a field of 1e40 and more.
constexpr double on_centre = 1.0e-9;

}  // namespace

void gfld(double rho, double phi, double zh, cplx& eth, cplx& eph, cplx& erd, cplx zsg,
          int kgnd) {
  const double r = std::sqrt(rho * rho + zh * zh);
  if (r == 0.0) {
    report("(/,10X,'ERROR - RP MODE 1: THE FIELD POINT IS AT THE ORIGIN (RANGE AND HEIGHT ',"
           "'BOTH ZERO)')");
    stop_run();
  }
  const cplx ekr(std::cos(tp * r), -std::sin(tp * r));  // exp(-j 2 pi R)
  if (kgnd == 1 || std::abs(zsg) > 0.5 || r > 100000.0) {
    const double thet = zh < 1.0e-20 ? pi * 0.5 : std::atan(rho / zh);
    ffld(thet, phi, eth, eph);
    const cplx f = ekr / r;
    eth *= f;
    eph *= f;
    erd = 0.0;
    return;
  }

  gwav.ugw = zsg;
  gwav.ugw2 = zsg * zsg;
  const double phx = -std::sin(phi);
  const double phy = std::cos(phi);
  const double rx = rho * phy;
  const double ry = -rho * phx;
  cplx sx = 0.0, sy = 0.0, sz = 0.0;
  for (int i = 1; i <= data.nseg; ++i) {
    const double dx = data.segdx[i];
    const double dy = data.segdy[i];
    const double dz = angl.segdz[i];
    const double xi = data.segx[i];
    const double yi = data.segy[i];
    const double zi = data.segz[i];
    const double ox = rx - xi;
    const double oy = ry - yi;
    const double rhoi = std::sqrt(ox * ox + oy * oy);
    double hx = 1.0, hy = 0.0;  // horizontal unit vector towards the point
    if (rhoi >= 1.0e-6) {
      hx = ox / rhoi;
      hy = oy / rhoi;
    }
    double h = 1.0 - dz * dz;
    double cph, sph;
    if (h < 1.0e-6) {
      // Vertical segment: no horizontal part.
      cph = hx;
      sph = hy;
    } else {
      h = std::sqrt(h);
      const double cb = dx / h;
      const double sb = dy / h;
      cph = cb * hx + sb * hy;
      sph = cb * hy - sb * hx;
    }
    // Direct path (f = +1), then image path (f = -1).
    for (int pass = 0; pass < 2; ++pass) {
      const double f = pass == 0 ? 1.0 : -1.0;
      const double oz = zh - f * zi;
      const double ri = std::sqrt(ox * ox + oy * oy + oz * oz);
      if (ri < on_centre) {
        report("(/,10X,'ERROR - RP MODE 1: THE FIELD POINT IS AT THE CENTRE OF SEGMENT',I6,"
               "' OR OF ITS IMAGE')",
               {i});
        stop_run();
      }
      const cplx amp = segment_amplitude(i, ox / ri, oy / ri, f * oz / ri) / tp;
      if (pass == 0) {
        gwav.cdir = amp;
        gwav.rdir = ri;
        gwav.zdir = oz;
      } else {
        gwav.cimg = amp;
        gwav.rimg = ri;
        gwav.zimg = oz;
      }
    }
    cplx erv, ezv, erh, ezh, ephh;
    gwave(erv, ezv, erh, ezh, ephh);
    const cplx erho = erv * dz + erh * cph * h;
    const cplx ealf = ephh * sph * h;
    const cplx ez = ezv * dz + ezh * cph * h;
    sx += erho * hx - ealf * hy;
    sy += erho * hy + ealf * hx;
    sz += ez;
  }
  sx *= ekr;
  sy *= ekr;
  sz *= ekr;
  const double rrx = rx / r;
  const double rry = ry / r;
  const double rrz = zh / r;
  const double thx = phy * rrz;
  const double thy = -phx * rrz;
  const double thz = -rho / r;
  eth = sx * thx + sy * thy + sz * thz;
  eph = sx * phx + sy * phy;
  erd = sx * rrx + sy * rry + sz * rrz;
}

}  // namespace orv
