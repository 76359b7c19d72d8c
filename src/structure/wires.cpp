// Straight, arc and helix/spiral wire generators.
#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/finite.h"
#include "common/report.h"
#include "structure/wires.h"

namespace orv {

void require_room(long long more) {
  if (more < 0) more = 0;
  if (static_cast<long long>(data.nseg) + data.npat + more > data.ldim) {
    report("(69H NUMBER OF WIRE SEGMENTS AND SURFACE PATCHES EXCEEDS DIMENSION LIMIT.)");
    stop_run();
  }
}

namespace {

// Common start of every generator: room for ns more segments, then the
// whole structure becomes one symmetric cell. Returns the first new segment.
int start_wire(int ns) {
  if (ns < 0) {
    report("(25H GEOMETRY DATA CARD ERROR)");
    stop_run();
  }
  require_room(ns);
  const int first = data.nseg + 1;
  data.nseg += ns;
  data.nsegc = data.nseg;
  data.npatc = data.npat;
  data.isymfl = 0;
  return first;
}

void store_segment(int i, double x1, double y1, double z1, double x2, double y2, double z2,
                   double rad, int tag) {
  // Card values are finite; what a generator forms from them near the end
  // of the double range may not be.
  if (!is_finite(x1) || !is_finite(y1) || !is_finite(z1) || !is_finite(x2) ||
      !is_finite(y2) || !is_finite(z2) || !is_finite(rad))
    stop_not_finite("AN END OR THE RADIUS OF SEGMENT " + std::to_string(i),
                    "THE WIRE CARD OF TAG " + std::to_string(tag));
  // While the geometry is read a segment is held as its two end points:
  // end 1 in segx/segy/segz, end 2 in seglen/segdx/segdy. The segment table
  // of the geometry section (geometry.cpp) turns them into the centre, the
  // length and the direction cosines once the connections are found.
  data.segx[i] = x1;
  data.segy[i] = y1;
  data.segz[i] = z1;
  data.seglen[i] = x2;
  data.segdx[i] = y2;
  data.segdy[i] = z2;
  data.segrad[i] = rad;
  data.itag[i] = tag;
}

}  // namespace

void wire(double xw1, double yw1, double zw1, double xw2, double yw2, double zw2, double rad,
          double lenratio, double radratio, int ns, int itg) {
  const int first = start_wire(ns);
  if (ns <= 0) return;
  const double dx = xw2 - xw1, dy = yw2 - yw1, dz = zw2 - zw1;
  // Equal segments step by d/ns; otherwise lengths L(1-r)/(1-r^ns) * r^k
  // along the unit direction u.
  double ux, uy, uz, len, grow;
  if (std::fabs(lenratio - 1.0) < 1e-6) {
    ux = dx / ns;
    uy = dy / ns;
    uz = dz / ns;
    len = 1.0;
    grow = 1.0;
  } else {
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    ux = dx / l;
    uy = dy / l;
    uz = dz / l;
    double rn = 1.0;
    for (int k = 0; k < ns; ++k) rn *= lenratio;
    len = l * (1.0 - lenratio) / (1.0 - rn);
    grow = lenratio;
  }
  double x = xw1, y = yw1, z = zw1, r = rad;
  for (int i = first; i <= data.nseg; ++i) {
    const double x2 = x + len * ux, y2 = y + len * uy, z2 = z + len * uz;
    store_segment(i, x, y, z, x2, y2, z2, r, itg);
    x = x2;
    y = y2;
    z = z2;
    len *= grow;
    r *= radratio;
  }
  data.seglen[data.nseg] = xw2;
  data.segdx[data.nseg] = yw2;
  data.segdy[data.nseg] = zw2;
}

void arc(int itg, int ns, double arcrad, double angfrom, double angto, double wirerad) {
  const int first = start_wire(ns);
  if (ns <= 0) return;
  if (std::fabs(angto - angfrom) >= 360.00001) {
    report("(40H ERROR -- ARC ANGLE EXCEEDS 360. DEGREES)");
    stop_run();
  }
  double a = angfrom * ta;
  const double da = (angto - angfrom) * ta / ns;
  double x = arcrad * std::cos(a), z = arcrad * std::sin(a);
  for (int i = first; i <= data.nseg; ++i) {
    a += da;
    const double x2 = arcrad * std::cos(a), z2 = arcrad * std::sin(a);
    store_segment(i, x, 0.0, z, x2, 0.0, z2, wirerad, itg);
    x = x2;
    z = z2;
  }
}

void helix(double spacing, double axlen, double xrad1, double yrad1, double xrad2, double yrad2,
           double wirerad, int ns, int itg) {
  const int first = start_wire(ns);
  if (ns <= 0) return;
  // The generator's own pi, 3.1415926, 5.4e-8 below the system's pi.
  constexpr double helix_pi = 3.1415926;
  const double alen = std::fabs(axlen);
  const double zinc = std::fabs(axlen / ns);
  const bool is_helix = xrad1 == xrad2;
  if (yrad1 == 0.0) yrad1 = xrad1;
  if (!is_helix && yrad2 == 0.0) yrad2 = xrad2;
  // Point at height z: helix (xrad1 cos t, yrad1 sin t), spiral with radii
  // linear in z / |axlen|; t = 2 pi z / spacing.
  auto point = [&](double z, double& x, double& y) {
    const double t = 2.0 * helix_pi * z / spacing;
    if (is_helix) {
      x = xrad1 * std::cos(t);
      y = yrad1 * std::sin(t);
    } else {
      x = std::cos(t) * (xrad1 + (xrad2 - xrad1) * z / alen);
      y = std::sin(t) * (yrad1 + (yrad2 - yrad1) * z / alen);
    }
    if (axlen <= 0.0) {
      const double s = x;
      x = y;
      y = s;
    }
  };
  double zs = 0.0;
  for (int i = first; i <= data.nseg; ++i) {
    if (i > first) zs += zinc;
    const double ze = zs + zinc;
    double x1, y1, x2, y2;
    point(zs, x1, y1);
    point(ze, x2, y2);
    store_segment(i, x1, y1, zs, x2, y2, ze, wirerad, itg);
  }
  if (!is_helix) {
    // The quotient equals (xrad2 - xrad1)/|axlen| wherever it is defined; a
    // spiral closing on the axis (xrad2 = 0) makes it 0/0, and its cone's
    // half-angle is then the limit, atan(-xrad1/|axlen|).
    const double sangle = xrad2 != 0.0
                              ? std::atan(xrad2 / (alen + xrad1 * alen / (xrad2 - xrad1)))
                              : std::atan(-xrad1 / alen);
    if (!is_finite(sangle))
      stop_not_finite("THE CONE ANGLE OF THE SPIRAL", "THE GH CARD OF TAG " + std::to_string(itg));
    report("(5X,'THE CONE ANGLE OF THE SPIRAL IS',F10.4)", {sangle});
    return;
  }
  double pitch, turn;
  if (yrad1 == xrad1) {
    const double hdia = 2.0 * xrad1;
    pitch = std::atan(spacing / (helix_pi * hdia));
    turn = helix_pi * hdia / std::cos(pitch);
  } else {
    // Elliptical helix: one turn is the ellipse of diameters hmaj, hmin
    // (perimeter by Ramanujan's second approximation) stretched by the
    // spacing along the axis.
    const double hmaj = 2.0 * std::fmax(xrad1, yrad1);
    const double hmin = 2.0 * std::fmin(xrad1, yrad1);
    const double a = 0.5 * hmaj, b = 0.5 * hmin;
    const double hr = (a - b) * (a - b) / ((a + b) * (a + b));
    const double perim = helix_pi * (a + b) * (1.0 + 3.0 * hr / (10.0 + std::sqrt(4.0 - 3.0 * hr)));
    pitch = std::atan(spacing / perim);
    turn = std::sqrt(perim * perim + spacing * spacing);
  }
  if (!is_finite(pitch) || !is_finite(turn))
    stop_not_finite("THE PITCH ANGLE OR THE LENGTH OF WIRE PER TURN", "THE GH CARD OF TAG " +
                                                                          std::to_string(itg));
  report("(5X,'THE PITCH ANGLE IS',F10.4/5X,'THE LENGTH OF WIRE/TURN IS',F10.4)",
         {pitch * 180.0 / helix_pi, turn});
}

}  // namespace orv
