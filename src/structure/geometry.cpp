// The geometry section: card dispatch, the table of wires and patch cards,
// and the segmentation and surface patch tables.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/finite.h"
#include "common/report.h"
#include "structure/geometry.h"
#include "structure/geometry_cards.h"
#include "structure/stored_model.h"
#include "common/numeric.h"
#include "common/cards.h"
#include "common/constants.h"
#include "common/deck.h"

namespace orv {

namespace {


// Runs the geometry section up to the GE card. datagn() clears the structure counts, then takes
// cards through next_card() and passes each to a generator or transformation that works on the
// shared blocks. Until GE a segment is held as two end points, with end 2 in seglen, segdx and
// segdy. conect() needs that form, so it runs before print_segment_table(), which overwrites the
// end points with centre, length and direction. Some cards fetch their continuation card
// themselves, so the order of cards matters, and errors end the run through stop_run().
GeometryCardSource card_source;  // empty: read the deck through readgm

GeometryCard next_card() {
  GeometryCard c{};
  // A source that returns false counts as the end of the geometry: whatever it wrote into c is
  // dropped and a GE card with zero fields takes its place, which means no ground plane and no
  // plot records.
  if (card_source) {
    if (!card_source(c)) {
      c = GeometryCard{};
      c.mn[0] = 'G';
      c.mn[1] = 'E';
    }
    return c;
  }
  readgm(deck_file(), c.mn, c.i1, c.i2, c.f[1], c.f[2], c.f[3], c.f[4], c.f[5], c.f[6], c.f[7]);
  return c;
}

// Compares exactly two characters, so the mnemonic needs no terminating null.
bool is(const GeometryCard& c, const char* mn) { return c.mn[0] == mn[0] && c.mn[1] == mn[1]; }

[[noreturn]] void card_error() {
  report("(25H GEOMETRY DATA CARD ERROR)");
  stop_run();
}
[[noreturn]] void card_error_echo(const GeometryCard& c) {
  report("(25H GEOMETRY DATA CARD ERROR)");
  report("(1X,A2,I3,I5,7F10.5)", {std::string(c.mn, 2), c.i1, c.i2, c.f[1], c.f[2], c.f[3], c.f[4],
                                  c.f[5], c.f[6], c.f[7]});
  stop_run();
}
[[noreturn]] void patch_error() {
  report("(17H PATCH DATA ERROR)");
  stop_run();
}
[[noreturn]] void dimension_error() {
  report("(69H NUMBER OF WIRE SEGMENTS AND SURFACE PATCHES EXCEEDS DIMENSION LIMIT.)");
  stop_run();
}

// Indexed by shape - 1, where shape is I2 + 1. The callers refuse shape 0, their mark for an I2
// outside 0..3, before they index.
const char* const shape_letter[4] = {"P", "R", "T", "Q"};

struct Corner {
  double x, y, z;
};

// For a P patch b is no corner: it carries fields 4 to 6 of the card as they were read.
void print_patch_line(int num, const char* letter, Corner a, Corner b) {
  report("(1X,I5,A1,F10.5,2F11.5,1X,3F11.5)", {num, letter, a.x, a.y, a.z, b.x, b.y, b.z});
}
void print_corner_line(Corner a, Corner b) {
  report("(6X,3F11.5,1X,3F11.5)", {a.x, a.y, a.z, b.x, b.y, b.z});
}

// Parallelogram completion: corner 3 + corner 1 - corner 2.
Corner fourth(Corner c1, Corner c2, Corner c3) {
  return {c3.x + c1.x - c2.x, c3.y + c1.y - c2.y, c3.z + c1.z - c2.z};
}

// Passing nsx = 0 asks for one patch, and nsy is then its shape number; the SM card passes its two
// patch counts instead.
void call_patch(int nsx, int nsy, Corner c1, Corner c2, Corner c3, Corner c4) {
  patch(nsx, nsy, c1.x, c1.y, c1.z, c2.x, c2.y, c2.z, c3.x, c3.y, c3.z, c4.x, c4.y, c4.z);
}

// The GM card's starting tag: F7 + 0.5 truncated toward zero, refused when
// it is not a number that fits an integer.
int tag_from_real(const GeometryCard& c) {
  const double v = c.f[7] + 0.5;
  // The negated comparison also refuses NaN, which a plain >= test would let through. It must
  // precede the cast, since converting a value outside the int range is undefined.
  if (!(std::fabs(v) < 2147483647.0)) card_error_echo(c);
  return static_cast<int>(v);
}

// Converts the segments in place while printing them, so it may run just once per structure: a
// second pass would read lengths and direction cosines as end coordinates.
void print_segment_table() {
  ReportTable table("SEGMENTATION DATA");
  report("(////33X,33H- - - - SEGMENTATION DATA - - - -,//,40X,21HCOORDINATES IN METERS,//,25X,50HI+ AND I- INDICATE THE SEGMENTS BEFORE AND AFTER I,//)");
  report("(2X,4HSEG.,3X,26HCOORDINATES OF SEG. CENTER,5X,4HSEG.,5X,18HORIENTATION ANGLES,4X,4HWIRE,4X,15HCONNECTION DATA,3X,3HTAG,/,2X,3HNO.,7X,1HX,9X,1HY,9X,1HZ,7X,6HLENGTH,5X,5HALPHA,5X,4HBETA,6X,6HRADIUS,4X,2HI-,3X,1HI,4X,2HI+,4X,3HNO.)");
  for (int i = 1; i <= data.nseg; ++i) {
    // The differences are taken first because the centre and then the length and direction
    // overwrite both end points below.
    const double dx = data.seglen[i] - data.segx[i];
    const double dy = data.segdx[i] - data.segy[i];
    const double dz = data.segdy[i] - data.segz[i];
    data.segx[i] = (data.segx[i] + data.seglen[i]) * 0.5;
    data.segy[i] = (data.segy[i] + data.segdx[i]) * 0.5;
    data.segz[i] = (data.segz[i] + data.segdy[i]) * 0.5;
    const double q = dx * dx + dy * dy + dz * dz;
    const double s = std::sqrt(q);
    const double len = (s + q / s) * 0.5;  // one Newton step on the square root
    data.seglen[i] = len;
    data.segdx[i] = dx / len;
    data.segdy[i] = dy / len;
    double c = dz / len;
    // Rounding can leave the cosine of a vertical segment slightly beyond 1, and the square root
    // of 1 - c * c would then be NaN.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    angl.segdz[i] = c;
    // The elevation above the xy plane. With dx = 3, dy = 0, dz = 4 the length is 5, c is 0.8 and
    // the root is 0.6, an angle of about 53.13 degrees.
    const double alpha = std::atan2(c, std::sqrt(1.0 - c * c)) * td;
    const double beta = atgn2(dy, dx) * td;
    // (A zero length gives 0/0 here and is the SEGMENT DATA ERROR below.)
    if (!is_finite(q) || !is_finite(data.segx[i]) || !is_finite(data.segy[i]) ||
        !is_finite(data.segz[i]))
      stop_not_finite("THE CENTRE OR THE LENGTH OF SEGMENT " + std::to_string(i),
                      "ITS END COORDINATES");
    // A segment of no length shows its undefined angles as they stand: the
    // SEGMENT DATA ERROR below follows its row.
    const char* const row = "(1X,I5,4F10.5,1X,3F10.5,1X,3I5,2X,I5)";
    const std::vector<FItem> items{i, data.segx[i], data.segy[i], data.segz[i], len, alpha,
                                   beta, data.segrad[i], data.iend1[i], i, data.iend2[i],
                                   data.itag[i]};
    // A NaN length fails this comparison too, so a zero-length segment takes the tolerant print
    // and its row still appears before the stop.
    if (len > 1e-20)
      report(row, items);
    else
      report_allowing_nonfinite(row, items);
    if (plot.iplt1 == 1)
      plot_record({data.segx[i], data.segy[i], data.segz[i], len, alpha, beta, data.segrad[i],
                   data.iend1[i], i, data.iend2[i]});
    // Both tests are negated so that NaN is refused along with lengths up to 1e-20 and radii that
    // are zero or negative.
    if (!(len > 1e-20) || !(data.segrad[i] > 0.0)) {
      report("(19H SEGMENT DATA ERROR)");
      stop_run();
    }
  }
}

// Card values are finite, but scaling, moves and the generators can carry
// them past the double range; nothing after the geometry section is
// meaningful then.
void check_finite_structure() {
  // Runs before conect(), so seglen, segdx and segdy are still the coordinates of end 2 here.
  for (int i = 1; i <= data.nseg; ++i) {
    if (!is_finite(data.segx[i]) || !is_finite(data.segy[i]) || !is_finite(data.segz[i]) ||
        !is_finite(data.seglen[i]) || !is_finite(data.segdx[i]) || !is_finite(data.segdy[i]) ||
        !is_finite(data.segrad[i]))
      stop_not_finite("AN END OR THE RADIUS OF SEGMENT " + std::to_string(i),
                      "THE GEOMETRY CARDS");
  }
  for (int p = 1; p <= data.npat; ++p) {
    // Patches live in the same arrays as segments, at the places patch_index() gives.
    const int m = patch_index(p);
    if (!is_finite(data.segx[m]) || !is_finite(data.segy[m]) || !is_finite(data.segz[m]) ||
        !is_finite(data.segrad[m]))
      stop_not_finite("THE CENTRE OR THE AREA OF PATCH " + std::to_string(p),
                      "THE GEOMETRY CARDS");
  }
}

void print_patch_table() {
  ReportTable table("SURFACE PATCH DATA");
  report("(////,44X,30H- - - SURFACE PATCH DATA - - -,//,49X,21HCOORDINATES IN METERS,//,1X,5HPATCH,5X,22HCOORD. OF PATCH CENTER,7X,18HUNIT NORMAL VECTOR,6X,5HPATCH,12X,34HCOMPONENTS OF UNIT TANGENT VECTORS,/,2X,3HNO.,6X,1HX,9X,1HY,9X,1HZ,9X,1HX,7X,1HY,7X,1HZ,7X,4HAREA,7X,2HX1,6X,2HY1,6X,2HZ1,7X,2HX2,6X,2HY2,6X,2HZ2)");
  for (int p = 1; p <= data.npat; ++p) {
    const int m = patch_index(p);
    const double t1x = tan1x(m), t1y = tan1y(m), t1z = tan1z(m);
    const double t2x = tan2x(m), t2y = tan2y(m), t2z = tan2z(m);
    // For a patch, segdz holds the factor applied to t1 x t2 to get the normal. With t1 along x,
    // t2 along y and a factor of -1 the normal is (0, 0, -1).
    const double sg = angl.segdz[m];
    const double nx = sg * (t1y * t2z - t1z * t2y);
    const double ny = sg * (t1z * t2x - t1x * t2z);
    const double nz = sg * (t1x * t2y - t1y * t2x);
    report("(1X,I4,3F10.5,1X,3F8.4,F10.5,1X,3F8.4,1X,3F8.4)",
           {p, data.segx[m], data.segy[m], data.segz[m], nx, ny, nz, parea(m), t1x, t1y, t1z,
            t2x, t2y, t2z});
  }
}

}  // namespace

// The source stays in force for later calls of datagn() too, until it is replaced; an empty one
// returns to reading the deck.
void set_geometry_card_source(GeometryCardSource source) { card_source = std::move(source); }

void datagn() {
  data.isymfl = 0;
  data.nseg = 0;
  data.nsegc = 0;
  data.npat = 0;
  data.npatc = 0;
  data.nsegg = 0;
  data.npatg = 0;
  // First segment and patch that GS scales. Starting at 1 covers the whole structure, and segments
  // below nsegn count as stored ones in the connection finder.
  data.nsegn = 1;
  data.npatn = 1;
  int nwire = 0;
  int isct = 0;
  int iphd = 0;
  Corner c3s{0, 0, 0}, c4s{0, 0, 0};  // corners 3 and 4 of the latest patch
  // Cell counts and symmetry flag of a stored model, saved after GF and put
  // back after the connection finder (which sees the whole model as one cell).
  int npsav = 0, mpsav = 0, ipsav = 0;

  while (true) {
    const GeometryCard c = next_card();
    const double* f = c.f;
    // Checks what the previous card produced, as segments and patches share one table of ldim
    // places. With ldim = 10, 6 segments and 4 patches just fit.
    if (data.nseg + data.npat > data.ldim) dimension_error();

    if (is(c, "GF")) {
      if (data.nseg + data.npat != 0) {
        report("(44H ERROR - GF MUST BE FIRST GEOMETRY DATA CARD)");
        stop_run();
      }
      gfil(c.i1);
      npsav = data.nsegc;
      mpsav = data.npatc;
      ipsav = data.isymfl;
      continue;
    }

    if (iphd != 1) {
      report("(////,33X,35H- - - STRUCTURE SPECIFICATION - - -,//,37X,28HCOORDINATES MUST BE INPUT IN,/,37X,29HMETERS OR BE SCALED TO METERS,/,37X,31HBEFORE STRUCTURE INPUT IS ENDED,//)");
      report("(2X,4HWIRE,79X,6HNO. OF,4X,5HFIRST,2X,4HLAST,5X,3HTAG,/,2X,3HNO.,8X,2HX1,9X,2HY1,9X,2HZ1,10X,2HX2,9X,2HY2,9X,2HZ2,6X,6HRADIUS,3X,4HSEG.,5X,4HSEG.,3X,4HSEG.,5X,3HNO.)");
      iphd = 1;
    }

    if (is(c, "SC")) {
      // isct is 1 only directly after an SP card of shape R or Q, or after another SC that
      // continued it.
      if (isct == 0) patch_error();
      const int num = data.npat + 1;
      const int shape = c.i2 < 0 || c.i2 > 3 ? 0 : c.i2 + 1;  // no overflow at the largest I2
      if (c.i1 != 0 || (shape != 2 && shape != 4)) patch_error();
      // The new patch shares an edge with the last: its corners 1 and 2 are the old corners 4 and
      // 3. After the unit square (0,0), (1,0), (1,1), (0,1), a new corner 3 at (1,2) puts corner 4
      // of an R patch at (0,2).
      const Corner a = c4s, b = c3s;
      const Corner n3{f[1], f[2], f[3]};
      const Corner n4 = shape == 4 ? Corner{f[4], f[5], f[6]} : fourth(a, b, n3);
      print_patch_line(num, shape_letter[shape - 1], a, b);
      print_corner_line(n3, n4);
      call_patch(0, shape, a, b, n3, n4);
      c3s = n3;
      c4s = n4;
      continue;
    }

    // Any card other than GF and SC ends a chain of patches; the SP branch may open a new one.
    isct = 0;
    // Computed in 64 bits because I2 is not yet checked and the sum could overflow an int. With 10
    // segments and I2 = 5 the printed range is 11 to 15.
    const long long first = static_cast<long long>(data.nseg) + 1;
    const long long last = static_cast<long long>(data.nseg) + c.i2;

    if (is(c, "GW")) {
      if (c.i2 < 0) card_error_echo(c);
      nwire += 1;
      report("(1X,I5,3F11.5,1X,4F11.5,2X,I5,4X,I5,1X,I5,3X,I5)",
             {nwire, f[1], f[2], f[3], f[4], f[5], f[6], f[7], c.i2, first, last, c.i1});
      double rad = f[7], lenratio = 1.0, radratio = 1.0;
      // A zero radius marks a tapered wire, whose length ratio and two end radii come from a GC
      // card that must follow at once.
      if (f[7] == 0.0) {
        const GeometryCard g = next_card();
        if (!is(g, "GC")) card_error();
        report("(9X,43HABOVE WIRE IS TAPERED.  SEG. LENGTH RATIO =,F9.5,/,33X,11HRADIUS FROM,F9.5,3H TO,F9.5)",
               {g.f[1], g.f[2], g.f[3]});
        if (g.f[2] == 0.0 || g.f[3] == 0.0) card_error();
        rad = g.f[2];
        lenratio = g.f[1];
        // The ratio between neighbouring segments: I2 segments have I2 - 1 steps. From 0.001 to
        // 0.008 over 4 segments it is the cube root of 8, which is 2. A single segment has no
        // step, and the guard avoids dividing by zero.
        if (c.i2 > 1) radratio = std::pow(g.f[3] / g.f[2], 1.0 / (c.i2 - 1));
      }
      wire(f[1], f[2], f[3], f[4], f[5], f[6], rad, lenratio, radratio, c.i2, c.i1);
    } else if (is(c, "GX")) {
      // The decimal digits of I2 choose the axes: units Z, tens Y, hundreds and above X. I2 = 101
      // reflects along X and Z.
      const int iz = c.i2 % 10 != 0 ? 1 : 0;
      const int iy = (c.i2 / 10) % 10 != 0 ? 1 : 0;
      const int ix = c.i2 / 100 != 0 ? 1 : 0;
      report("(6X,34HSTRUCTURE REFLECTED ALONG THE AXES,3(1X,A1),22H.  TAGS INCREMENTED BY,I5)",
             {ix ? "X" : " ", iy ? "Y" : " ", iz ? "Z" : " ", c.i1});
      reflc(ix, iy, iz, c.i1, c.i2);
    } else if (is(c, "GR")) {
      report("(6X,30HSTRUCTURE ROTATED ABOUT Z-AXIS,I3,30H TIMES.  LABELS INCREMENTED BY,I5)",
             {c.i2, c.i1});
      // An ix of -1, which GX cannot produce, selects rotation in reflc(), and I2 is then the
      // count from the card.
      reflc(-1, 0, 0, c.i1, c.i2);
    } else if (is(c, "GS")) {
      const double s = f[1];
      // Segments are still end points, so all six coordinates and the radius take the same factor;
      // areas below take its square. A factor of 0.01 turns an area of 2 into 0.0002.
      for (int i = data.nsegn; i <= data.nseg; ++i) {
        data.segx[i] *= s;
        data.segy[i] *= s;
        data.segz[i] *= s;
        data.seglen[i] *= s;
        data.segdx[i] *= s;
        data.segdy[i] *= s;
        data.segrad[i] *= s;
      }
      for (int p = data.npatn; p <= data.npat; ++p) {
        const int m = patch_index(p);
        data.segx[m] *= s;
        data.segy[m] *= s;
        data.segz[m] *= s;
        parea(m) *= s * s;
      }
      report("(6X,26HSTRUCTURE SCALED BY FACTOR,F10.5)", {s});
    } else if (is(c, "SP")) {
      const int num = data.npat + 1;
      const int shape = c.i2 < 0 || c.i2 > 3 ? 0 : c.i2 + 1;  // no overflow at the largest I2
      if (c.i1 != 0 || shape < 1 || shape > 4) patch_error();
      print_patch_line(num, shape_letter[shape - 1], {f[1], f[2], f[3]}, {f[4], f[5], f[6]});
      if (shape == 2 || shape == 4) isct = 1;
      if (shape == 1) {
        // A P patch is complete on one card: its fields 4 and 5 are angles scaled by ta, and the
        // unused corners are zero.
        patch(0, 1, f[1], f[2], f[3], f[4] * ta, f[5] * ta, f[6], 0, 0, 0, 0, 0, 0);
      } else {
        const GeometryCard s = next_card();
        const Corner c1{f[1], f[2], f[3]}, c2{f[4], f[5], f[6]};
        const Corner n3{s.f[1], s.f[2], s.f[3]};
        const Corner n4 = shape == 2 ? fourth(c1, c2, n3) : Corner{s.f[4], s.f[5], s.f[6]};
        // Printed before the mnemonic is checked, so a wrong continuation card shows its values
        // ahead of the error.
        print_corner_line(n3, n4);
        if (!is(s, "SC")) patch_error();
        call_patch(0, shape, c1, c2, n3, n4);
        c3s = n3;
        c4s = n4;
      }
    } else if (is(c, "SM")) {
      const int num = data.npat + 1;
      report("(1X,I5,A1,F10.5,2F11.5,1X,3F11.5,5X,9HSURFACE -,I4,3H BY,I3,8H PATCHES)",
             {num, "R", f[1], f[2], f[3], f[4], f[5], f[6], c.i1, c.i2});
      if (!(c.i1 > 0 && c.i2 > 0)) patch_error();
      const GeometryCard s = next_card();
      const Corner c1{f[1], f[2], f[3]}, c2{f[4], f[5], f[6]};
      const Corner n3{s.f[1], s.f[2], s.f[3]};
      const Corner n4 = fourth(c1, c2, n3);
      print_corner_line(n3, n4);
      if (!is(s, "SC")) patch_error();
      call_patch(c.i1, c.i2, c1, c2, n3, n4);
      c3s = n3;
      c4s = n4;
    } else if (is(c, "GE")) {
      if (c.i2 != 0) {
        plot.iplt1 = 1;
        plot.iplt2 = 1;
      }
      const bool stored = data.nsegg + data.npatg != 0;
      if (stored) {
        data.nsegc = data.nseg;
        data.npatc = data.npat;
        data.isymfl = 0;
      }
      // Must come before conect(), whose distance tests mean nothing on infinite or NaN
      // coordinates.
      check_finite_structure();
      conect(c.i1);
      if (stored) {
        data.nsegc = npsav;
        data.npatc = mpsav;
        data.isymfl = ipsav;
      }
      // Checked again because conect() divides patches that a wire end meets and so can raise npat
      // after the check at the top of the loop.
      if (data.nseg + data.npat > data.ldim) dimension_error();
      if (data.nseg > 0) print_segment_table();
      if (data.npat > 0) print_patch_table();
      return;
    } else if (is(c, "GM")) {
      report("(6X,49HTHE STRUCTURE HAS BEEN MOVED, MOVE DATA CARD IS -/6X,I3,I5,7F10.5)",
             {c.i1, c.i2, f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
      if (c.i2 < 0) card_error_echo(c);
      const int tag = tag_from_real(c);
      // The first three fields are angles and are scaled by ta; the next three are shifts and pass
      // unchanged.
      move(f[1] * ta, f[2] * ta, f[3] * ta, f[4], f[5], f[6], tag, c.i2, c.i1);
    } else if (is(c, "GA")) {
      if (c.i2 < 0) card_error_echo(c);
      nwire += 1;
      report("(1X,I5,2X,12HARC RADIUS =,F9.5,2X,4HFROM,F8.3,3H TO,F8.3,8H DEGREES,11X,F11.5,2X,I5,4X,I5,1X,I5,3X,I5)",
             {nwire, f[1], f[2], f[3], f[4], c.i2, first, last, c.i1});
      arc(c.i1, c.i2, f[1], f[2], f[3], f[4]);
    } else if (is(c, "GH")) {
      if (c.i2 < 0) card_error_echo(c);
      nwire += 1;
      report("(5X,'HELIX STRUCTURE-   AXIAL SPACING BETWEEN TURNS =',F8.3,' TOTAL AXIAL LENGTH =',F8.3/1X,I5,2X,'RADIUS OF HELIX =',4(2X,   F8.3),7X,F11.5,I8,4X,I5,1X,I5,3X,I5)",
             {f[1], f[2], nwire, f[3], f[4], f[5], f[6], f[7], c.i2, first, last, c.i1});
      helix(f[1], f[2], f[3], f[4], f[5], f[6], f[7], c.i2, c.i1);
    } else {
      // Also reached by a GC card that does not follow a GW card with zero radius.
      card_error_echo(c);
    }
  }
}

}  // namespace orv
