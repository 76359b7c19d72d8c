#include "matrix/source_element.h"

#include <cmath>

#include "common/blocks.h"
#include "structure/connections.h"

namespace orv {

void load_segment_source(int i) {
  Dataj& d = dataj;
  d.sj = data.seglen[i];
  d.bj = data.segrad[i];
  d.xcj = data.segx[i];
  d.ycj = data.segy[i];
  d.zcj = data.segz[i];
  d.dxj = data.segdx[i];
  d.dyj = data.segdy[i];
  d.dzj = angl.segdz[i];
}

void load_patch_source(int p) {
  const int k = data.ldim + 1 - p;
  Dataj& d = dataj;
  d.sj = parea(k);
  d.xcj = data.segx[k];
  d.ycj = data.segy[k];
  d.zcj = data.segz[k];
  d.dxj = tan1x(k);
  d.dyj = tan1y(k);
  d.dzj = tan1z(k);
  d.bj = tan2x(k);
  d.kend1_tan2yj.set_double(tan2y(k));
  d.kend2_tan2zj.set_double(tan2z(k));
}

int kernel_end_condition(int i, int c, bool end1) {
  if (c == 0) return 1;
  // A patch join by the kind table: segment numbers above 10000 are legal.
  if (end_on_patch(i, end1 ? 1 : 2)) return 2;
  if (c == i) {
    return data.segdx[i] * data.segdx[i] + data.segdy[i] * data.segdy[i] <= 1.0e-8 ? 0 : 2;
  }
  const int m = c < 0 ? -c : c;
  if (m < 1 || m > data.nseg) return 2;
  // Same-kind end of m for a negative code, opposite end for a positive one;
  // the join is proper when that end points back at i.
  const bool m_end1 = (c < 0) == end1;
  const int back = m_end1 ? data.iend1[m] : data.iend2[m];
  if (back != (c < 0 ? -i : i)) return 2;
  const double cs = data.segdx[i] * data.segdx[m] + data.segdy[i] * data.segdy[m] +
                    angl.segdz[i] * angl.segdz[m];
  const bool in_line =
      std::fabs(cs) >= 0.999999 && std::fabs(data.segrad[m] / data.segrad[i] - 1.0) <= 1.0e-6;
  return in_line ? 0 : 2;
}

void set_kernel_end_conditions(int i) {
  dataj.kend1_tan2yj.set_int(kernel_end_condition(i, data.iend1[i], true));
  dataj.kend2_tan2zj.set_int(kernel_end_condition(i, data.iend2[i], false));
}

}  // namespace orv
