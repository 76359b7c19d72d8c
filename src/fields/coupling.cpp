// Maximum coupling between the segments named on CP cards.
//
// Each named segment is excited in turn by a single applied-field source of
// voltage V; its current over V is its self admittance, the currents it
// drives on the other named segments over V the mutual admittances. For a
// pair (1, 2) with y12 the mean of the two mutual admittances (the
// structure is reciprocal up to the solution's accuracy),
//   c    = |y12^2| / (2 g11 g22 - Re y12^2),   g = Re y,
//   Gmax = (1 - sqrt(1 - c^2)) / c,
// the gain when both ports are conjugate matched; the load on segment 2 is
//   yl = g22 (1 - rho) / (1 + rho) - j Im y22,   rho = Gmax conj(y12^2) / |y12^2|,
// and the input admittance at segment 1 with that load
//   yin = y11 - y12^2 / (yl + y22).
#include "fields/coupling.h"

#include <cfloat>
#include <cmath>

#include "common/blocks.h"
#include "common/numeric.h"
#include "common/report.h"

namespace orv {

namespace {

// Below this c the series form of Gmax is used: 0.01 as a single-precision
// value, 0.009999999776482582.
constexpr double series_below = double(0.01f);

const char* const fmt_head =
    "(///,36X,26H- - - ISOLATION DATA - - -,//,6X,24H- - COUPLING BETWEEN - -,8X,7HMAXIMUM,"
    "15X,32H- - - FOR MAXIMUM COUPLING - - -,/,12X,4HSEG.,14X,4HSEG.,3X,8HCOUPLING,4X,"
    "25HLOAD IMPEDANCE (2ND SEG.),7X,15HINPUT IMPEDANCE,/,2X,8HTAG/SEG.,3X,3HNO.,4X,"
    "8HTAG/SEG.,3X,3HNO.,6X,4H(DB),8X,4HREAL,9X,5HIMAG.,9X,4HREAL,9X,5HIMAG.)";
const char* const fmt_row = "(2(1X,I4,1X,I4,1X,I5,2X),F9.3,2X,1P,2(2X,E12.5,1X,E12.5))";
const char* const fmt_error =
    "(2(1X,I4,1X,I4,1X,I5,2X),45H**ERROR** COUPLING IS NOT BETWEEN 0 AND 1. (=,1P,E12.5,1H))";

// a / b, or 0 when b is zero. A divisor vanishes only for an uncoupled or
// lossless pair (a segment that carries no current, no conductance); the
// table then shows 0, as the port tables do, never an infinity.
cplx quotient(cplx a, cplx b) { return b != 0.0 ? a / b : cplx(0.0); }

// Segment number of the k-th named segment, k = 1..ncpl.
int named_segment(int k) { return isegno(yparm.icptag[k], yparm.icpseg[k]); }

// Stores the admittances of this excitation when it is the single
// applied-field source on the next named segment; true when it was.
bool collect(const cplx* cur, double wlam) {
  if (yparm.icpl >= yparm.ncpl || vsorc.naf != 1 || vsorc.nsl != 0) return false;
  const int j = named_segment(yparm.icpl + 1);
  if (vsorc.iaf[1] != j) return false;
  // The EX card never stores a voltage below 1e-20 in magnitude.
  const cplx v = vsorc.vaf[1];
  const int e = ++yparm.icpl;
  yparm.ycp11[e] = cur[j] * wlam / v;
  int l = (yparm.ncpl - 1) * (e - 1);
  for (int i = 1; i <= yparm.ncpl; ++i) {
    if (i == e) continue;
    yparm.ycp12[++l] = cur[named_segment(i)] * wlam / v;
  }
  return true;
}

// One row of the table: the pair of named segments i < j.
void pair_row(int i, int j) {
  const int itt1 = yparm.icptag[i], its1 = yparm.icpseg[i], isg1 = named_segment(i);
  const int itt2 = yparm.icptag[j], its2 = yparm.icpseg[j], isg2 = named_segment(j);
  const int npm1 = yparm.ncpl - 1;
  const cplx y11 = yparm.ycp11[i];
  const cplx y22 = yparm.ycp11[j];
  // Segment j's current when i was excited, and i's when j was.
  const cplx y12 = 0.5 * (yparm.ycp12[j + (i - 1) * npm1 - 1] + yparm.ycp12[i + (j - 1) * npm1]);
  const cplx y12sq = y12 * y12;
  const double mag = std::abs(y12sq);
  const double den = 2.0 * y11.real() * y22.real() - y12sq.real();
  // An uncoupled pair has c = 0 whatever the denominator (no 0/0).
  const double c = mag == 0.0 ? 0.0 : mag / den;

  // Written so that a NaN also fails.
  if (!(c >= 0.0 && c <= 1.0)) {
    // A zero denominator gives an infinite c, shown as the largest finite
    // value of its sign; a NaN (from NaN currents) as the largest value.
    const double shown = std::isfinite(c) ? c
                         : std::isnan(c)  ? DBL_MAX
                                          : std::copysign(DBL_MAX, c);
    report(fmt_error, {itt1, its1, isg1, itt2, its2, isg2, shown});
    return;
  }

  const double gmax = max_available_gain(c);
  const cplx rho = mag == 0.0 ? cplx(0.0) : gmax * std::conj(y12sq) / mag;
  const cplx yl = quotient(y22.real() * (1.0 - rho), 1.0 + rho) - cplx(0.0, y22.imag());
  const cplx zl = quotient(1.0, yl);
  const cplx yin = y11 - quotient(y12sq, yl + y22);
  const cplx zin = quotient(1.0, yin);
  report(fmt_row, {itt1, its1, isg1, itt2, its2, isg2, db10(gmax), zl.real(), zl.imag(),
                   zin.real(), zin.imag()});
}

}  // namespace

double max_available_gain(double c) {
  if (c < series_below) return 0.5 * (c + 0.25 * c * c * c);
  return (1.0 - std::sqrt(1.0 - c * c)) / c;
}

void couple(const cplx* cur, double wlam) {
  if (!collect(cur, wlam) || yparm.icpl != yparm.ncpl) return;
  ReportTable table("ISOLATION DATA");
  report(fmt_head);
  for (int i = 1; i < yparm.ncpl; ++i)
    for (int j = i + 1; j <= yparm.ncpl; ++j) pair_row(i, j);
}

}  // namespace orv
