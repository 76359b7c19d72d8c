// Current-slope-discontinuity source: the known current, its field taken out
// of the excitation vector, and its record for the coefficient routine.
#include "solution/slope_source.h"

#include <cassert>
#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/report.h"
#include "matrix/basis.h"
#include "matrix/segment_efield.h"
#include "matrix/segment_hfield.h"
#include "matrix/source_element.h"

namespace orv {
namespace {

const cplx srcfac(0.0, -0.01666666667);      // -j/60


}  // namespace

cplx slope_source_current(int is, cplx vs) {
  const int keep = data.iend1[is];
  data.iend1[is] = 0;
  tbf(is, 0);
  data.iend1[is] = keep;
  const int last = segj.jsno;
  const double sh = 0.5 * data.seglen[is];
  const double slope = segj.bfb[last] * std::cos(tp * sh) + segj.bfc[last] * std::sin(tp * sh);
  // The source's thin-wire factor ln(l/a) - 1 is zero at a segment length of
  // e times the radius and changes sign below it: the known current would be
  // infinite or reversed, so such a source is refused.
  const double thin = std::log(2.0 * sh / data.segrad[is]) - 1.0;
  if (!(thin > 0.0)) {
    report("(/,' ERROR - SLOPE-DISCONTINUITY SOURCE ON SEGMENT',I6,' - THE SEGMENT MUST BE',"
           "' LONGER THAN 2.718 TIMES ITS RADIUS')",
           {is});
    stop_run();
  }
  return vs * srcfac / (data.wlam * slope * thin);
}

void qdsrc(int is, cplx vs, cplx* ecur) {
  const cplx curd = slope_source_current(is, vs);
  assert(vsorc.nqcor < maxEX);
  vsorc.nqcor += 1;
  vsorc.vqcor[vsorc.nqcor] = vs;
  vsorc.iqcor[vsorc.nqcor] = is;

  const int nseg = data.nseg;
  const bool loaded = zload.nldcrd > 0 || zload.nldngf > 0;
  // segj is rewritten by nothing below (the field routines do not touch it),
  // but copy the list so the loop does not depend on that.
  const int jsno = segj.jsno;
  int jsg[maxJ + 1];
  double bfa[maxJ + 1], bfb[maxJ + 1], bfc[maxJ + 1];
  for (int jx = 1; jx <= jsno; ++jx) {
    jsg[jx] = segj.jsg[jx];
    bfa[jx] = segj.bfa[jx];
    bfb[jx] = segj.bfb[jx];
    bfc[jx] = segj.bfc[jx];
  }

  for (int jx = 1; jx <= jsno; ++jx) {
    const int j = jsg[jx];
    load_segment_source(j);
    if (dataj.iexk != 0) set_kernel_end_conditions(j);
    const cplx ca = curd * bfa[jx], cb = curd * bfb[jx], cc = curd * bfc[jx];

    for (int i = 1; i <= nseg; ++i) {
      efld(data.segx[i], data.segy[i], data.segz[i], data.segrad[i], i - j);
      const double dx = data.segdx[i], dy = data.segdy[i], dz = angl.segdz[i];
      const cplx fk = dataj.fkx * dx + dataj.fky * dy + dataj.fkz * dz;
      const cplx fs = dataj.fsx * dx + dataj.fsy * dy + dataj.fsz * dz;
      const cplx fc = dataj.fcx * dx + dataj.fcy * dy + dataj.fcz * dz;
      ecur[i] -= fk * ca + fs * cb + fc * cc;
    }

    for (int p = 1; p <= data.npat; ++p) {
      const int m = data.ldim + 1 - p;
      hsfld(data.segx[m], data.segy[m], data.segz[m], 0.0);
      const double sp = angl.segdz[m];
      const double t1x = tan1x(m), t1y = tan1y(m), t1z = tan1z(m);
      const double t2x = tan2x(m), t2y = tan2y(m), t2z = tan2z(m);
      const cplx h2 = (dataj.fkx * t2x + dataj.fky * t2y + dataj.fkz * t2z) * ca +
                      (dataj.fsx * t2x + dataj.fsy * t2y + dataj.fsz * t2z) * cb +
                      (dataj.fcx * t2x + dataj.fcy * t2y + dataj.fcz * t2z) * cc;
      const cplx h1 = (dataj.fkx * t1x + dataj.fky * t1y + dataj.fkz * t1z) * ca +
                      (dataj.fsx * t1x + dataj.fsy * t1y + dataj.fsz * t1z) * cb +
                      (dataj.fcx * t1x + dataj.fcy * t1y + dataj.fcz * t1z) * cc;
      ecur[nseg + 2 * p - 1] += sp * h2;
      ecur[nseg + 2 * p] += sp * h1;
    }

    if (loaded) ecur[j] += zload.zseg[j] * (ca + cc);
  }
}

}  // namespace orv
