// Near electric and magnetic fields.
#include "fields/near_fields.h"

#include "common/blocks.h"
#include "common/report.h"
#include "fields/pending.h"
#include "matrix/segment_efield.h"
#include "matrix/segment_hfield.h"

namespace orv {

void nefld(double, double, double, cplx& ex, cplx& ey, cplx& ez) { ex = ey = ez = 0.0; }
void nhfld(double, double, double, cplx& ex, cplx& ey, cplx& ez) { ex = ey = ez = 0.0; }
void nfpat() {}

}  // namespace orv
