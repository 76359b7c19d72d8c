// Report tables of a solved excitation, and the current plot records.
#include "control/solution_tables.h"

#include <cmath>
#include <vector>

#include "common/blocks.h"
#include "common/numeric.h"
#include "common/report.h"
#include "control/request.h"

namespace orv {
namespace {

// Prints the tables of one solved excitation and writes the current plot records, working from the
// common blocks rather than from a passed-in solution. Printing also leaves results behind:
// current_tables sums the structure loss into fpat.pwstr, which power_budget later subtracts, so
// the currents must be tabulated first. During a sweep, current_tables or impedance_store fills
// req.fnorm, and receiving_pattern_table or impedance_table reads it back afterwards. The two uses
// share that one array, so a store has to be printed before the other kind overwrites it.
const char* const kRowFmt = "(1X,2I5,3F9.4,F9.5,1X,1P,3E12.4,0P,F9.3)";

// Plane-wave type label (six columns); blank for other excitations.
const char* type_label() {
  switch (fpat.iextyp) {
    case 1: return "LINEAR";
    case 2: return "RIGHT ";
    case 3: return "LEFT  ";
    default: return "      ";
  }
}

void ordinary_row(int i, cplx v) {
  report(kRowFmt, {i, data.itag[i], data.segx[i], data.segy[i], data.segz[i], data.seglen[i],
                   v.real(), v.imag(), std::abs(v), cang(v)});
}

// Selection of a PT/PQ card: segment i is selected when its tag matches (or
// the tag is 0) and its running count among the matching segments lies in
// first..last. count is advanced for every matching segment.
bool selected(const PrintSelect& s, int i, int& count) {
  if (s.tag != 0 && s.tag != data.itag[i]) return false;
  // Counting comes before the range test, so positions start at 1. The caller must zero count
  // before each pass and ask once per segment in order. With the tag on segments 11 to 15, first 2
  // and last 3 select segments 12 and 13.
  ++count;
  return count >= s.first && count <= s.last;
}

// t1 and t2 are the two halves of one eight-column type label, split to fit the A6,A2 at the end
// of the format.
void network_row(int c, const char* t1, const char* t2) {
  const int s1 = netcx.iport1[c], s2 = netcx.iport2[c];
  report("(4X,4(I5,1X),1P,6(3X,E11.4),3X,A6,A2)",
         {data.itag[s1], s1, data.itag[s2], s2, netcx.yn11r[c], netcx.yn11i[c],
          netcx.yn12r[c], netcx.yn12i[c], netcx.yn22r[c], netcx.yn22i[c], t1, t2});
}

}  // namespace

// Indices count from 1; one outside 1..normf yields 0 instead of reading beyond the store.
double fnorm_value(int k) { return (k >= 1 && k <= normf) ? req.fnorm[k] : 0.0; }

void network_data_table() {
  ReportTable table("NETWORK DATA");
  report("(///,44X,'- - - NETWORK DATA - - -')");
  // The kind of the first stored entry decides which group is printed first. With ntlk 1, 2, 1 the
  // first pass prints entries 1 and 3 under the admittance heading and the second prints entry 2
  // as a line.
  const bool lines_first = netcx.ntlk[1] != 1;
  for (int pass = 0; pass < 2; ++pass) {
    const bool lines = (pass == 0) == lines_first;
    // The heading waits for the first matching entry, so a kind that is not present prints no
    // heading.
    bool headed = false;
    for (int c = 1; c <= netcx.nnet; ++c) {
      if ((netcx.ntlk[c] != 1) != lines) continue;
      if (!headed) {
        headed = true;
        if (lines)
          report("(/,6X,'- FROM -    - TO -',11X,'TRANSMISSION LINE',15X,    '-  -  SHUNT "
                 "ADMITTANCES (MHOS)  -  -',14X,'LINE',/,6X,'TAG  SEG.','   TAG  SEG.',6X,"
                 "'IMPEDANCE',6X,'LENGTH',12X,'- END ONE -',17X, '- END TWO -',12X,'TYPE',/,"
                 "6X,'NO.   NO.   NO.   NO.',9X,'OHMS',  8X,'METERS',9X,'REAL',10X,'IMAG.',"
                 "9X,'REAL',10X,'IMAG.')");
        else
          report("(/,6X,'- FROM -',4X,'- TO -',26X,'-  -  ADMITTANCE MATRIX',' ELEMENTS "
                 "(MHOS)  -  -',/,6X,'TAG  SEG.   TAG  SEG.',13X,'(ON',  'E,ONE)',19X,"
                 "'(ONE,TWO)',19X,'(TWO,TWO)',/ ,6X,'NO.   NO.   NO',  '.   NO.',8X,'REAL',"
                 "10X,'IMAG.',9X,'REAL',10X,'IMAG.',9X,'REAL',   10X,'IMAG.')");
      }
      if (!lines) {
        network_row(c, "      ", "  ");
        continue;
      }
      // Segment centres are held in wavelengths, hence the factor wlam to reach metres. Centres
      // 0.3 apart in x and 0.4 in y at a wavelength of 10 m give 5 m. The result replaces yn11i
      // before the row is printed, and being positive it is not recomputed at a later frequency.
      if (netcx.yn11i[c] <= 0.0) {
        const int s1 = netcx.iport1[c], s2 = netcx.iport2[c];
        const double dx = data.segx[s2] - data.segx[s1];
        const double dy = data.segy[s2] - data.segy[s1];
        const double dz = data.segz[s2] - data.segz[s1];
        netcx.yn11i[c] = data.wlam * std::sqrt(dx * dx + dy * dy + dz * dz);
      }
      if (netcx.ntlk[c] == 2)
        network_row(c, "STRAIG", "HT");
      else
        network_row(c, "CROSSE", "D ");
    }
  }
}

void current_tables(const PrintSelect& pt, const PrintSelect& pq, std::int64_t inc,
                    double theta, double phi, double eta) {
  const int nseg = data.nseg;
  if (nseg == 0) return;
  const double wlam = data.wlam;

  ReportTable table(pt.flag == -2 || pt.flag == 0 ? "CURRENTS AND LOCATION"
                                                 : "RECEIVING PATTERN PARAMETERS");
  if (pt.flag == -2 || pt.flag == 0) {
    report("(///,29X,'- - - CURRENTS AND LOCATION - - -',//,33X,       'DISTANCES IN "
           "WAVELENGTHS')");
    report("(  //,2X,'SEG.',2X,'TAG',4X,'COORD. OF SEG. CENTER',5X,     'SEG.',12X,'- - - "
           "CURRENT (AMPS) - - -',/,2X,'NO.',3X,'NO.',      5X,'X',8X,'Y',8X,'Z',6X,"
           "'LENGTH',5X,'REAL',8X,'IMAG.',7X,'MAG.',  8X,'PHASE')");
  } else if ((pt.flag == 1 || pt.flag == 2) && inc < 2) {
    // Only the first incidence prints this heading; rows of later incidences continue beneath it.
    report("(///,33X,'- - - RECEIVING PATTERN PARAMETERS - - -',/,43X, 'ETA=',F7.2,' "
           "DEGREES',/,43X,'TYPE -',A6,/,43X,'AXIAL RATIO=',     F6.3,//,11X,'THETA',6X,"
           "'PHI',10X,'-  CURRENT  -',9X,'SEG',/,     11X,'(DEG)',5X,'(DEG)',7X,"
           "'MAGNITUDE',4X,'PHASE',6X,'NO.',/)",
           {eta, type_label(), fpat.exprm});
  }

  const bool loads = zload.nldcrd != 0 || zload.nldngf != 0;
  fpat.pwstr = 0.0;
  int count = 0;
  for (int i = 1; i <= nseg; ++i) {
    // curvec holds the current divided by the wavelength, so this product is in amperes.
    const cplx curi = crnt.curvec[i] * wlam;
    const double cmag = std::abs(curi);
    const double ph = cang(curi);
    const double rz = zload.zseg[i].real();
    // Loss is half the squared peak current times the segment's resistance, seglen times rz. A
    // length of 0.05 with rz 40 is 2 ohms, and 3 A then gives 9 W. The sum is taken before any
    // selection, so a PT card that hides rows does not change the power budget.
    if (loads && std::fabs(rz) >= 1e-20) fpat.pwstr += 0.5 * data.seglen[i] * rz * cmag * cmag;

    bool row = false;
    if (pt.flag == -2) {
      row = true;
    } else if (pt.flag != -1 && selected(pt, i, count)) {
      if (pt.flag == 0) {
        row = true;
      } else {
        if (pt.flag >= 2) {
          // The incidence number is the index into the store, and incidences past normf are
          // dropped. If several segments are selected, the last one overwrites the others in both
          // fnorm and isave, so the two still describe the same segment.
          if (inc >= 1 && inc <= normf) req.fnorm[inc] = cmag;
          req.isave = i;
        }
        if (pt.flag != 3)
          report("(10X,2(F7.2,3X),1X,1P,E11.4,3X,0P,F7.2,4X,I5)", {theta, phi, cmag, ph, i});
      }
    }
    if (row) {
      ordinary_row(i, curi);
      // Plot records accompany printed rows only, so a PT selection thins the plot as well.
      if (plot.iplt1 == 1) {
        if (plot.iplt2 == 1)
          plot_record({curi});
        else if (plot.iplt2 == 2)
          plot_record({cmag, ph});
      }
    }
  }

  // This exit comes after the loop because the loss and the receiving store are needed even when
  // no charges are printed.
  if (pq.flag == -1) return;
  ReportTable charges("CHARGE DENSITIES");
  report("(///,34X,28H- - - CHARGE DENSITIES - - -,//,36X,             24HDISTANCES IN "
         "WAVELENGTHS,///,2X,4HSEG.,2X,3HTAG,4X,            21HCOORD. OF SEG. CENTER,5X,"
         "4HSEG.,10X,                           31HCHARGE DENSITY (COULOMBS/METER),/,2X,"
         "3HNO.,3X,3HNO.,5X,1HX,8X, 1HY,8X,1HZ,6X,6HLENGTH,5X,4HREAL,8X,5HIMAG.,7X,4HMAG.,"
         "8X,5HPHASE)");
  const double fr = 1e-6 / save.fmhz;
  // The PQ selection counts its own matches, so the count left by the PT pass must not carry over.
  count = 0;
  for (int i = 1; i <= nseg; ++i) {
    if (pq.flag != -2 && !selected(pq, i, count)) continue;
    // Charge follows from the slope of the current at the segment centre, where only the sine
    // coefficient B contributes: the density is jB over the frequency in hertz. The swapped parts
    // with the minus sign are the product by j, and fr is the reciprocal frequency, 1e-8 at 100
    // MHz.
    ordinary_row(i, fr * cplx(-crnt.cbi[i], crnt.cbr[i]));
  }
}

void patch_current_table() {
  const int npat = data.npat;
  if (npat == 0) return;
  ReportTable table("SURFACE PATCH CURRENTS");
  report("(   ////,41X,38H- - - - SURFACE PATCH CURRENTS - - - -,//,   50X,23HDISTANCE IN "
         "WAVELENGTHS,/,50X,21HCURRENT IN AMPS/METER,    //,28X,26H- - SURFACE COMPONENTS "
         "- -,19X,34H- - - RECTANGULAR COMPONENTS - - -,/,6X,12HPATCH CENTER,6X,16HTANGENT "
         "VECTOR 1,3X,     16HTANGENT VECTOR 2,11X,1HX,19X,1HY,19X,1HZ,/,5X,1HX,6X,1HY,6X,   "
         "1HZ,5X,4HMAG.,7X,5HPHASE,3X,4HMAG.,7X,5HPHASE,3(4X,4HREAL,6X,      6HIMAG. ))");
  const int nseg = data.nseg;
  for (int p = 1; p <= npat; ++p) {
    // Patches fill the segment arrays from the top downwards: with ldim 1000, patch 1 is at 1000
    // and patch 2 at 999.
    const int m = data.ldim + 1 - p;
    // Patch currents follow the segment currents as x, y, z triples. With 10 segments, patch 2
    // occupies entries 14, 15 and 16.
    const cplx ex = crnt.curvec[nseg + 3 * p - 2];
    const cplx ey = crnt.curvec[nseg + 3 * p - 1];
    const cplx ez = crnt.curvec[nseg + 3 * p];
    // Projecting the rectangular current on the two tangent vectors gives the surface components.
    const cplx eth = ex * tan1x(m) + ey * tan1y(m) + ez * tan1z(m);
    const cplx eph = ex * tan2x(m) + ey * tan2y(m) + ez * tan2z(m);
    report("(1X,I4,/,1X,3F7.3,2(1P,E11.4,0P,F8.2),1P,6E10.2)",
           {p, data.segx[m], data.segy[m], data.segz[m], std::abs(eth), cang(eth),
            std::abs(eph), cang(eph), ex.real(), ex.imag(), ey.real(), ey.imag(), ez.real(),
            ez.imag()});
    if (plot.iplt1 == 1) {
      switch (plot.iplt3) {
        case 1: plot_record({ex}); break;
        case 2: plot_record({ey}); break;
        case 3: plot_record({ez}); break;
        case 4: plot_record({ex, ey, ez}); break;
        default: break;
      }
    }
  }
}

void power_budget() {
  const double pin = netcx.pwin;
  // Radiated power is what remains of the input, not an integral of the pattern. An input of 2 W
  // with 0.3 W network and 0.2 W structure loss leaves 1.5 W, an efficiency of 75 percent.
  const double prad = pin - netcx.pwnet - fpat.pwstr;
  // No input power (no sources): the efficiency is undefined, shown as 0.
  const double eff = pin != 0.0 ? 100.0 * prad / pin : 0.0;
  ReportTable table("POWER BUDGET");
  table.columns({"THE INPUT POWER", "THE RADIATED POWER", "THE STRUCTURE LOSS",
                 "THE NETWORK LOSS", "THE EFFICIENCY"});
  report("(///,40X,'- - - POWER BUDGET - - -',//,43X,'INPUT POWER   =',1P,E11.4,' WATTS',/ "
         ",43X,'RADIATED POWER=',E11.4,' WATTS',      /,43X,'STRUCTURE LOSS=',E11.4,' "
         "WATTS',/,43X,'NETWORK LOSS  =',   E11.4,' WATTS',/,43X,'EFFICIENCY    =',0P,F7.2,"
         "' PERCENT')",
         {pin, prad, fpat.pwstr, netcx.pwnet, eff});
}

void impedance_store(int iped, double& zpnorm, std::int64_t mhz) {
  // Four values per frequency limit the store to normf / 4 frequencies; others are skipped
  // silently, and impedance_table cuts its rows at the same limit.
  if (mhz < 1 || mhz > normf / 4) return;
  const cplx z = netcx.zdrv;
  // Frequency 3 gives k = 8 and so fills entries 9 to 12.
  const int k = int(4 * (mhz - 1));
  req.fnorm[k + 1] = z.real();
  req.fnorm[k + 2] = z.imag();
  req.fnorm[k + 3] = std::abs(z);
  req.fnorm[k + 4] = cang(z);
  // zpnorm only ever rises here, so the caller must set its starting value before the sweep.
  if (iped != 2 && req.fnorm[k + 3] > zpnorm) zpnorm = req.fnorm[k + 3];
}

void receiving_pattern_table(int nthi, int nphi, double thetis, double phiss, double dtheta,
                             double dphi, double eta) {
  ReportTable table("NORMALIZED RECEIVING PATTERN");
  // The product is formed in 64 bits so that a large sweep cannot overflow before it is compared
  // with normf.
  std::int64_t n = std::int64_t(nthi) * nphi;
  if (n > normf) {
    n = normf;
    report("(///,4X,'RECEIVING PATTERN STORAGE TOO SMALL,ARRAY TRUNCA','TED')");
  }
  double factor = req.fnorm[1];
  for (int k = 2; k <= n; ++k)
    if (req.fnorm[k] > factor) factor = req.fnorm[k];
  report("(///,32X,'- - - NORMALIZED RECEIVING PATTERN - - -',/,41X, 'NORMALIZATION "
         "FACTOR=',1P,E11.4,/,41X,'ETA=',0P,F7.2,' DEGREES', /,41X,'TYPE -',A6,/,41X,'AXIAL "
         "RATIO=',F6.3,/,41X,'SEGMENT NO.=', I5,//,21X,'THETA',6X,'PHI',9X,'-  PATTERN  -',"
         "/,21X,'(DEG)',5X,   '(DEG)',8X,'DB',8X,'MAGNITUDE',/)",
         {factor, eta, type_label(), fpat.exprm, req.isave});
  // All magnitudes zero (nothing received): show zeros rather than 0/0.
  const double scale = factor != 0.0 ? 1.0 / factor : 0.0;
  for (int j = 1; j <= nphi; ++j) {
    const double ph = phiss + (j - 1) * dphi;
    for (int i = 1; i <= nthi; ++i) {
      // Theta varies fastest, and the stored incidence numbers must follow that order. With 19
      // theta values, the first theta of the second phi is entry 20.
      const std::int64_t k = std::int64_t(nthi) * (j - 1) + i;
      if (k > n) continue;
      const double th = thetis + (i - 1) * dtheta;
      const double mag = req.fnorm[k] * scale;
      report("(20X,2(F7.2,3X),1X,F7.2,4X,1P,E11.4)", {th, ph, db20(mag), mag});
    }
  }
}

void impedance_table(int nfrq, int ifrq, double delfrq, double fmhz, double zpnorm) {
  // The source whose impedance zdrv holds; none listed (plane-wave cards in
  // the same group): 0.
  int iseg = 0;
  if (vsorc.nsl >= 1)
    iseg = vsorc.isl[vsorc.nsl];
  else if (vsorc.naf >= 1)
    iseg = vsorc.iaf[vsorc.naf];
  ReportTable table("INPUT IMPEDANCE DATA");
  report("(///,36X,32H- - - INPUT IMPEDANCE DATA - - -,/   ,45X,18HSOURCE SEGMENT NO.,I4,/  "
         ",45X,21HNORMALIZATION FACTOR=,1P,E12.5,//  ,7X,5HFREQ.,13X,34H-  -  UNNORMALIZED "
         "IMPEDANCE  -  -,21X,   32H-  -  NORMALIZED IMPEDANCE  -  -,/    ,19X,10HRESISTANCE,"
         "4X,9HREACTANCE,6X,9HMAGNITUDE,4X,5HPHASE,7X,10HRESISTANCE,4X,9HREACTANCE,6X,  "
         "9HMAGNITUDE,4X,5HPHASE,/    ,8X,3HMHZ,11X,4HOHMS,10X,4HOHMS,11X,  4HOHMS,5X,"
         "7HDEGREES,47X,7HDEGREES,/)",
         {iseg, zpnorm});
  int rows = nfrq;
  if (nfrq > normf / 4) {
    rows = normf / 4;
    report("(///,4X,62HSTORAGE FOR IMPEDANCE NORMALIZATION TOO SMALL, ARRAY TRUNCATED)");
  }
  // The sweep's first frequency is worked back from its last. Ending at 30 MHz after 5 additive
  // steps' worth of rows 5 MHz apart, it began at 10; ending at 8 after 4 rows with factor 2, it
  // began at 1. The full nfrq is used even when rows is cut, since the stored values start at the
  // first frequency.
  double f = ifrq == 1 ? fmhz / std::pow(delfrq, nfrq - 1) : fmhz - delfrq * (nfrq - 1);
  // A normalisation value of 0 would give 0/0: the values are then shown as
  // they stand.
  const double zn = zpnorm != 0.0 ? zpnorm : 1.0;
  for (int r = 1; r <= rows; ++r) {
    // The pointer sits one entry before the group so that z counts from 1: for row 2, z[1] is
    // fnorm[5], as impedance_store wrote it.
    const double* z = &req.fnorm[4 * (r - 1)];  // z[1..4]: R, X, |Z|, phase
    report("(3X,F9.3,2X,1P,2(2X,E12.5),3X,E12.5,2X,0P,F7.2,2X,1P,2(2X,  E12.5),3X,E12.5,2X,"
           "0P,F7.2)",
           {f, z[1], z[2], z[3], z[4], z[1] / zn, z[2] / zn, z[3] / zn, z[4]});
    f = ifrq == 1 ? f * delfrq : f + delfrq;
  }
  report("(/////)");
}

}  // namespace orv
