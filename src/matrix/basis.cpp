// Current basis functions: tbf (whole basis function of one segment), sbf
// (its piece on one segment), trio (every piece lying on one segment).
#include "matrix/basis.h"

#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/report.h"
#include "structure/connections.h"

namespace orv {

namespace {

constexpr double dsmall = double(0.015f);  // 0.014999999664723873: series below
constexpr int maxNeighbours = maxJ - 1;    // 360: entries of the walks

// ---- End connection codes -------------------------------------------------

inline bool is_segment(int m) { return m >= 1 && m <= data.nseg; }

// Kind of the connection at end e of segment m whose code is c. A code 0 is
// a free end whatever the kind table says (callers clear a code for a
// while). Otherwise the connection finder's kind decides, so that a join to
// a segment numbered above 10000 is never read as a patch or the reverse;
// codes written without it (no kind recorded) are read by the code alone.
inline EndKind kind_of(int m, int e, int c) {
  if (c == 0) return EndKind::free;
  const EndKind k = end_kind(m, e);
  if (k != EndKind::free) return k;
  if (c == m) return EndKind::ground;
  if (c > 10000) return EndKind::patch;
  return EndKind::segment;
}

// Quantities of segment m that its neighbour entries use.
struct PieceQ {
  double aj;   // 1/(ln(1/(pi a)) - gamma)
  double sd;   // sin(2 pi s)
  double omc;  // 1 - cos(2 pi s)
  double sdh;  // sin(pi s)
  double cdh;  // cos(pi s)
};

inline double omc_series(double d) {
  const double x = 4.0 * d * d;
  return x * (0.5 + x * (x * 0.0013888889 - 0.041666666667));
}

inline double aj_of(double a) { return 1.0 / (std::log(1.0 / (pi * a)) - 0.577215664); }

inline PieceQ piece_quantities(int m) {
  PieceQ q;
  const double d = pi * data.seglen[m];
  q.sdh = std::sin(d);
  q.cdh = std::cos(d);
  q.sd = 2.0 * q.sdh * q.cdh;
  q.omc = d > dsmall ? q.sdh * q.sdh - q.cdh * q.cdh + 1.0 : omc_series(d);
  q.aj = aj_of(data.segrad[m]);
  return q;
}

// Raw coefficients of a neighbour entry reached with orientation sig.
inline void raw_coefficients(const PieceQ& q, double sig, double& a, double& b, double& c) {
  a = sig * q.aj / q.sd;
  b = q.aj / (2.0 * q.cdh);
  c = -sig * q.aj / (2.0 * q.sdh);
}

enum class Walk { done, error };

// Walks the ring at end e (1 or 2) of segment i. For every entry calls
// entry(m, sig, own) with the segment m of the entry, the orientation sign
// and own = true for the entry of i itself that a ground or patch contact
// makes on the first step (skipped when list_own is false). count is the
// number of entries made so far over both ends. Connection errors: an entry
// beyond the 360th; after the first step a free end, a ground or patch
// contact, or a code outside the structure before the ring returns to i.
template <class Entry>
inline Walk walk_end(int i, int e, bool list_own, int& count, Entry&& entry) {
  int c = e == 1 ? data.iend1[i] : data.iend2[i];
  const EndKind k0 = kind_of(i, e, c);
  if (k0 == EndKind::free) return Walk::done;
  if (k0 != EndKind::segment) c = i;  // ground or patch: joined to itself
  double sig = -1.0;
  int jend = e;
  for (;;) {
    int nb;
    if (c > 0) {
      nb = c;
      sig = -sig;
      jend = 3 - jend;
    } else {
      nb = -c;
    }
    if (nb == i) {
      // First step only: ground or patch contact, the entry of i itself.
      if (!list_own) return Walk::done;
      if (count >= maxNeighbours) return Walk::error;
      ++count;
      entry(i, sig, true);
      return Walk::done;
    }
    if (!is_segment(nb)) return Walk::error;
    if (count >= maxNeighbours) return Walk::error;
    ++count;
    entry(nb, sig, false);
    c = jend == 2 ? data.iend2[nb] : data.iend1[nb];
    if (kind_of(nb, jend, c) != EndKind::segment) return Walk::error;
    if (c == i || c == -i) return Walk::done;
  }
}

[[noreturn]] void connection_error(const char* desc, int seg) {
  report(desc, {seg});
  stop_run();
}

constexpr const char* tbf_error = "(43H TBF - SEGMENT CONNECTION ERROR FOR SEGMENT,I5)";
constexpr const char* sbf_error = "(43H SBF - SEGMENT CONNECTION ERROR FOR SEGMENT,I5)";
constexpr const char* trio_error = "(44H TRIO - SEGMENT CONNENTION ERROR FOR SEGMENT,I5)";

// The segment's own quantities and the closure of its basis function.
struct SelfBasis {
  double b, c;       // B and C of the segment's own piece (A = -1)
  double qm, qp;     // scale of the end-1 and end-2 pieces
};

// Solves for the own piece from the end sums: pm the end-1 sum of
// aj*omc/sd, pp minus the end-2 sum; xxi the end-cap factor at free ends.
inline SelfBasis close_basis(int ibas, bool end1, bool end2, double pm, double pp,
                             bool cap) {
  const double d = pi * data.seglen[ibas];
  const double sdh = std::sin(d);
  const double cdh = std::cos(d);
  const double sd = 2.0 * sdh * cdh;
  const double cd = cdh * cdh - sdh * sdh;
  const double omc = d > dsmall ? 1.0 - cd : omc_series(d);
  const double ap = aj_of(data.segrad[ibas]);
  double xxi = 0.0;
  if (cap) {
    const double q = pi * data.segrad[ibas];
    xxi = q * (1.0 - q * q * 0.5) / (1.0 - q * q);
  }
  SelfBasis r{0.0, 0.0, 0.0, 0.0};
  if (!end1 && !end2) {
    r.c = 1.0 / (cdh - sdh * xxi);
  } else if (!end1) {
    r.qp = -(omc + sd * xxi) / (cd * (ap * xxi - pp) + sd * (ap + pp * xxi));
    const double t = cd - sd * xxi;
    r.b = (sdh + (cdh - sdh * xxi) * r.qp * ap) / t;
    r.c = (cdh + (sdh + cdh * xxi) * r.qp * ap) / t;
  } else if (!end2) {
    r.qm = (omc + sd * xxi) / (cd * (pm + ap * xxi) + sd * (ap - pm * xxi));
    const double t = cd - sd * xxi;
    r.b = ((cdh - sdh * xxi) * r.qm * ap - sdh) / t;
    r.c = (cdh - (sdh + cdh * xxi) * r.qm * ap) / t;
  } else {
    const double den = cd * (ap * pm - ap * pp) + sd * (ap * ap + pp * pm);
    r.qm = (omc * ap - sd * pp) / den;
    r.qp = -(sd * pm + omc * ap) / den;
    r.b = sdh * ap * (r.qm + r.qp) / sd;
    r.c = cdh * ap * (r.qm - r.qp) / sd;
  }
  return r;
}

}  // namespace

void tbf(int ibas, int capflag) {
  int count = 0;
  double pp = 0.0;
  segj.jsno = 0;
  auto append = [&pp](int m, double sig, bool own) {
    const PieceQ q = piece_quantities(m);
    const int n = ++segj.jsno;
    segj.jsg[n] = m;
    raw_coefficients(q, sig, segj.bfa[n], segj.bfb[n], segj.bfc[n]);
    if (own) segj.bfb[n] = -segj.bfb[n];
    pp -= q.aj * q.omc / q.sd;
  };
  if (walk_end(ibas, 1, true, count, append) == Walk::error) connection_error(tbf_error, ibas);
  const double pm = -pp;
  const int njun1 = segj.jsno;
  pp = 0.0;
  if (walk_end(ibas, 2, true, count, append) == Walk::error) connection_error(tbf_error, ibas);
  const int njun2 = segj.jsno - njun1;

  const SelfBasis sb = close_basis(ibas, njun1 > 0, njun2 > 0, pm, pp, capflag != 0);
  if (njun1 > 0) {
    for (int n = 1; n <= njun1; ++n) {
      segj.bfa[n] *= sb.qm;
      segj.bfb[n] *= sb.qm;
      segj.bfc[n] *= sb.qm;
    }
  }
  if (njun2 > 0) {
    for (int n = njun1 + 1; n <= njun1 + njun2; ++n) {
      segj.bfa[n] *= -sb.qp;
      segj.bfb[n] *= sb.qp;
      segj.bfc[n] *= -sb.qp;
    }
  }
  const int n = njun1 + njun2 + 1;
  segj.jsno = n;
  segj.jsg[n] = ibas;
  segj.bfa[n] = -1.0;
  segj.bfb[n] = sb.b;
  segj.bfc[n] = sb.c;
}

// Every entry that tbf would list for iseg is kept, so that a segment met
// twice (both ends of ibas on ground or on patches) gets the sum tbf lists.
void sbf(int ibas, int iseg, double& coefa, double& coefb, double& coefc) {
  double end_a[3] = {0.0, 0.0, 0.0}, end_b[3] = {0.0, 0.0, 0.0}, end_c[3] = {0.0, 0.0, 0.0};
  int count = 0;
  int walking = 1;
  double pp = 0.0;
  auto keep = [&](int m, double sig, bool own) {
    const PieceQ q = piece_quantities(m);
    if (m == iseg) {
      double a, b, c;
      raw_coefficients(q, sig, a, b, c);
      if (own) b = -b;
      end_a[walking] += a;
      end_b[walking] += b;
      end_c[walking] += c;
    }
    pp -= q.aj * q.omc / q.sd;
  };
  if (walk_end(ibas, 1, true, count, keep) == Walk::error) connection_error(sbf_error, ibas);
  const double pm = -pp;
  const int njun1 = count;
  pp = 0.0;
  walking = 2;
  if (walk_end(ibas, 2, true, count, keep) == Walk::error) connection_error(sbf_error, ibas);
  const int njun2 = count - njun1;

  const SelfBasis sb = close_basis(ibas, njun1 > 0, njun2 > 0, pm, pp, true);
  // End-1 pieces scale by qm; end-2 pieces: A by -qp, B by qp, C by -qp.
  coefa = end_a[1] * sb.qm + end_a[2] * -sb.qp;
  coefb = end_b[1] * sb.qm + end_b[2] * sb.qp;
  coefc = end_c[1] * sb.qm + end_c[2] * -sb.qp;
  if (iseg == ibas) {
    coefa -= 1.0;
    coefb += sb.b;
    coefc += sb.c;
  }
}

void trio(int jseg) {
  int count = 0;
  segj.jsno = 0;
  auto list = [jseg](int m, double, bool) {
    const int n = ++segj.jsno;
    segj.jsg[n] = m;
    sbf(m, jseg, segj.bfa[n], segj.bfb[n], segj.bfc[n]);
  };
  if (walk_end(jseg, 1, false, count, list) == Walk::error) connection_error(trio_error, jseg);
  if (walk_end(jseg, 2, false, count, list) == Walk::error) connection_error(trio_error, jseg);
  const int n = ++segj.jsno;
  segj.jsg[n] = jseg;
  sbf(jseg, jseg, segj.bfa[n], segj.bfb[n], segj.bfc[n]);
}

}  // namespace orv
