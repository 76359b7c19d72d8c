// Excitation vector: voltage sources, incident plane waves over free space or
// ground, and the elementary current source.
#include "solution/excitation.h"

#include <cmath>
#include <string>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/finite.h"
#include "common/report.h"
#include "solution/slope_source.h"

namespace orv {
namespace {

constexpr double yfree = 0.002654420938;      // 1/eta0 for the patch rows
constexpr double eldfac = double(59.958f);    // 59.95800018310547, field factor of the element
constexpr double rtiny = 1e-30;               // coincidence threshold of the element
const cplx cj(0.0, 1.0);

struct Vec3 { cplx x, y, z; };

inline cplx dot(const Vec3& a, double bx, double by, double bz) {
  return a.x * bx + a.y * by + a.z * bz;
}

// Applied-field sources assigned (a later source on a segment replaces the
// earlier), then the slope-discontinuity sources added over the whole vector.
// The source lists outlive their structure (NX keeps them); a source on a
// segment that the present structure does not have stops the run.
void check_source_segment(int s) {
  if (s >= 1 && s <= data.nseg) return;
  report("(/,10X,'ERROR - VOLTAGE SOURCE ON SEGMENT',I6,' BUT THE STRUCTURE HAS',I6,' SEGMENTS')",
         {s, data.nseg});
  stop_run();
}

void voltage_sources(cplx* ecur) {
  for (int i = 1; i <= vsorc.naf; ++i) check_source_segment(vsorc.iaf[i]);
  for (int i = 1; i <= vsorc.nsl; ++i) check_source_segment(vsorc.isl[i]);
  const int neqt = data.nseg + 2 * data.npat;
  for (int i = 1; i <= neqt; ++i) ecur[i] = 0.0;
  for (int i = 1; i <= vsorc.naf; ++i) {
    const int s = vsorc.iaf[i];
    ecur[s] = -vsorc.vaf[i] / (data.seglen[s] * data.wlam);
  }
  for (int i = 1; i <= vsorc.nsl; ++i) qdsrc(vsorc.isl[i], vsorc.vsl[i], ecur);
}

// Plane wave from direction (theta, phi): p the polarisation, w the
// propagation and q = w x p the magnetic direction; over ground the wave
// reflected by the plane z = 0 with coefficients Rv, Rh is added.
void plane_wave(double th, double ph, double eta, double axial, int ityp, cplx* ecur) {
  const double cth = std::cos(th), sth = std::sin(th);
  const double cph = std::cos(ph), sph = std::sin(ph);
  const double cet = std::cos(eta), set = std::sin(eta);
  const double px = cet * cph * cth - set * sph;
  const double py = set * cph + cet * sph * cth;
  const double pz = -cet * sth;
  const double wx = -cph * sth, wy = -sph * sth, wz = -cth;
  const double qx = wy * pz - wz * py;
  const double qy = wz * px - wx * pz;
  const double qz = wx * py - wy * px;
  const bool ground = gnd.ignd != 1;

  cplx rrv = 0.0, rrh = 0.0;
  if (ground) {
    if (gnd.igtyp == 1) {
      rrv = -1.0;
      rrh = -1.0;
    } else {
      const cplx u = gnd.zsurf;
      const cplx s = std::sqrt(1.0 - u * u * (sth * sth));
      rrh = (u * cth - s) / (u * cth + s);
      rrv = -(cth - u * s) / (cth + u * s);
    }
  }

  Vec3 e{px, py, pz}, h{qx, qy, qz};
  if (ityp != 1) {
    const cplx a = (ityp == 2 ? -cj : cj) * axial;
    e = {px + a * qx, py + a * qy, pz + a * qz};
    h = {qx - a * px, qy - a * py, qz - a * pz};
  }
  Vec3 er{}, hr{};
  if (ground) {
    const cplx t = (rrh - rrv) * (cph * e.y - sph * e.x);
    const cplx tp2 = (rrv - rrh) * (cph * h.y - sph * h.x);
    er = {rrv * e.x - t * sph, rrv * e.y + t * cph, -rrv * e.z};
    hr = {-(rrh * h.x - tp2 * sph), -(rrh * h.y + tp2 * cph), rrh * h.z};
  }

  const int nseg = data.nseg;
  for (int i = 1; i <= nseg; ++i) {
    const double arg = -tp * (wx * data.segx[i] + wy * data.segy[i] + wz * data.segz[i]);
    const cplx g(std::cos(arg), std::sin(arg));
    ecur[i] = -dot(e, data.segdx[i], data.segdy[i], angl.segdz[i]) * g;
  }
  if (ground) {
    for (int i = 1; i <= nseg; ++i) {
      const double arg = -tp * (wx * data.segx[i] + wy * data.segy[i] - wz * data.segz[i]);
      const cplx g(std::cos(arg), std::sin(arg));
      ecur[i] -= dot(er, data.segdx[i], data.segdy[i], angl.segdz[i]) * g;
    }
  }

  for (int p = 1; p <= data.npat; ++p) {
    const int m = data.ldim + 1 - p;
    const double arg = -tp * (wx * data.segx[m] + wy * data.segy[m] + wz * data.segz[m]);
    const cplx f = cplx(std::cos(arg), std::sin(arg)) * (angl.segdz[m] * yfree);
    ecur[nseg + 2 * p] = f * dot(h, tan1x(m), tan1y(m), tan1z(m));
    ecur[nseg + 2 * p - 1] = f * dot(h, tan2x(m), tan2y(m), tan2z(m));
  }
  if (ground) {
    for (int p = 1; p <= data.npat; ++p) {
      const int m = data.ldim + 1 - p;
      const double arg = -tp * (wx * data.segx[m] + wy * data.segy[m] - wz * data.segz[m]);
      const cplx f = cplx(std::cos(arg), std::sin(arg)) * (angl.segdz[m] * yfree);
      ecur[nseg + 2 * p] += f * dot(hr, tan1x(m), tan1y(m), tan1z(m));
      ecur[nseg + 2 * p - 1] += f * dot(hr, tan2x(m), tan2y(m), tan2z(m));
    }
  }
}

// Elementary current source: a short current element of moment `moment` at
// (x0, y0, z0) pointing along w (elevation alpha, azimuth beta); the near
// and far terms of its field are taken at every segment and patch centre.
// An element whose centre coincides with the source point gets 0.
void current_source(double x0, double y0, double z0, double alpha, double beta,
                    double moment, cplx* ecur) {
  const double wx = std::cos(alpha) * std::cos(beta);
  const double wy = std::cos(alpha) * std::sin(beta);
  const double wz = std::sin(alpha);
  const double d = eldfac * moment;
  const double dh = moment / (2.0 * tp);
  const int nseg = data.nseg;
  const int nel = nseg + data.npat;

  for (int n = 1; n <= nel; ++n) {
    const bool patch = n > nseg;
    const int p = n - nseg;
    const int m = patch ? data.ldim + 1 - p : n;
    double rx = data.segx[m] - x0, ry = data.segy[m] - y0, rz = data.segz[m] - z0;
    const double r2 = rx * rx + ry * ry + rz * rz;
    if (r2 < rtiny) {
      if (patch) {
        ecur[nseg + 2 * p] = 0.0;
        ecur[nseg + 2 * p - 1] = 0.0;
      } else {
        ecur[n] = 0.0;
      }
      continue;
    }
    const double r = std::sqrt(r2);
    rx /= r;
    ry /= r;
    rz /= r;
    const double cth = wx * rx + wy * ry + wz * rz;
    // On the element's own axis rounding can make 1 - cth^2 slightly negative.
    const double sth = std::sqrt(std::fmax(0.0, 1.0 - cth * cth));
    double qx = rx - cth * wx, qy = ry - cth * wy, qz = rz - cth * wz;
    const double qn = std::sqrt(qx * qx + qy * qy + qz * qz);
    if (qn < rtiny) {
      qx = 1.0;
      qy = 0.0;
      qz = 0.0;
    } else {
      qx /= qn;
      qy /= qn;
      qz /= qn;
    }
    const cplx g(std::cos(tp * r), -std::sin(tp * r));
    if (!patch) {
      const cplx t2 = 1.0 / r2 - cj / (tp * r2 * r);
      const cplx er = d * g * t2 * cth;
      const cplx et = 0.5 * d * g * (t2 + cj * tp / r) * sth;
      const cplx ez = er * cth - et * sth;
      const cplx erh = et * cth + er * sth;
      ecur[n] = -((erh * qx + ez * wx) * data.segdx[m] + (erh * qy + ez * wy) * data.segdy[m] +
                  (erh * qz + ez * wz) * angl.segdz[m]);
    } else {
      const double hx = wy * qz - wz * qy;
      const double hy = wz * qx - wx * qz;
      const double hz = wx * qy - wy * qx;
      const cplx hph = dh * sth * angl.segdz[m] * g * (1.0 / r + cj * tp) / r;
      ecur[nseg + 2 * p] = hph * (hx * tan1x(m) + hy * tan1y(m) + hz * tan1z(m));
      ecur[nseg + 2 * p - 1] = hph * (hx * tan2x(m) + hy * tan2y(m) + hz * tan2z(m));
    }
  }
}

}  // namespace

void etmns(double exv1, double exv2, double exv3, double exv4, double exv5,
           double exv6, int ityp, cplx* ecur) {
  vsorc.nqcor = 0;
  if (ityp <= 0 || ityp == 5)
    voltage_sources(ecur);
  else if (ityp <= 3)
    plane_wave(exv1, exv2, exv3, exv6, ityp, ecur);
  else
    current_source(exv1, exv2, exv3, exv4, exv5, exv6, ecur);
  // Source values near the end of the double range overflow here (a voltage
  // over a short segment, a moment over a squared wavelength).
  const int n = netcx.neq + netcx.neq2;
  for (int k = 1; k <= n; ++k)
    if (!is_finite(ecur[k]))
      stop_not_finite("THE EXCITATION OF EQUATION " + std::to_string(k),
                      ityp <= 0 || ityp == 5 ? "VOLTAGE SOURCE OF THE EX CARD"
                                             : "EX CARD OF TYPE " + std::to_string(ityp));
}

}  // namespace orv
