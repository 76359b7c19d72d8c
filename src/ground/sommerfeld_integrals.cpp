// evlua (form and contour), gshank (ray integration with the Shanks
// transform), rom1 (adaptive Romberg integration of one straight piece),
// lambda (the piece's point) and saoa (the six integrands).
#include "ground/sommerfeld_integrals.h"

#include <cassert>
#include <cmath>

#include "common/convergence.h"
#include "common/report.h"
#include "ground/bessel.h"

namespace orv {

Evlcom evlcom;
Cntour cntour;

namespace {

constexpr int nint = 6;  // integrals evaluated together

// |Re x| + |Im x|: the norm of the Shanks convergence test.
inline double norm1(cplx x) { return std::fabs(x.real()) + std::fabs(x.imag()); }

// A root with real part exactly 0 is taken on the lower side of the cut:
// (0, -|Im|).
inline cplx lower_side(cplx g) {
  return g.real() == 0.0 ? cplx(0.0, -std::fabs(g.imag())) : g;
}

// sqrt(lam + k) sqrt(lam - k), on the sheet that the Hankel contour keeps:
// negated when lam - k lies in the second quadrant (Re < 0, Im >= 0).
inline cplx gamma_hankel(cplx lam, cplx k) {
  const cplx d = lam - k;
  const cplx g = std::sqrt(lam + k) * std::sqrt(d);
  return (d.real() < 0.0 && d.imag() >= 0.0) ? -g : g;
}

}  // namespace

void lambda(double t, cplx& xlam, cplx& dxlam) {
  dxlam = cntour.cpb - cntour.cpa;
  xlam = cntour.cpa + dxlam * t;
}

void saoa(double t, cplx* f) {
  const Evlcom& e = evlcom;
  cplx xl, dxl;
  lambda(t, xl, dxl);
  cplx b0, b0p, cgam1, cgam2;
  if (e.ihank == 0) {
    // Bessel form: 2 J0 = H0(1) + H0(2) and its derivative.
    bessel(xl * e.rhopt, b0, b0p);
    b0 = 2.0 * b0;
    b0p = 2.0 * b0p;
    const cplx xl2 = xl * xl;
    cgam1 = lower_side(std::sqrt(xl2 - e.kg2));
    cgam2 = lower_side(std::sqrt(xl2 - e.k02));
  } else {
    hankel(xl * e.rhopt, b0, b0p);
    cgam1 = gamma_hankel(xl, e.kg);
    cgam2 = gamma_hankel(xl, cplx(e.k0));
  }
  // gamma2 - gamma1 loses every digit to cancellation far out on the
  // contour; there its expansion in 1/lambda, with the sign of the sheet.
  cplx dgam;
  double sign = 0.0;
  if (std::norm(xl) >= e.kgmag2) {
    if (xl.imag() < 0.0)
      sign = 1.0;
    else if (xl.real() < e.k0)
      sign = -1.0;
    else if (xl.real() > e.kgre)
      sign = 1.0;
  }
  if (sign == 0.0) {
    dgam = cgam2 - cgam1;
  } else {
    const cplx d = 1.0 / (xl * xl);
    dgam = ((e.cg3 * d + e.cg2) * d + e.cg1) / xl;
    if (sign < 0.0) dgam = -dgam;
  }
  const cplx den2 = e.krat * dgam / (cgam2 * (e.k02 * cgam1 + e.kg2 * cgam2));
  const cplx den1 = 1.0 / (cgam1 + cgam2) - e.krat / cgam2;
  cplx com = xl * dxl * std::exp(-cgam2 * e.zsum);
  f[5] = com * b0 * den1 / e.kg;
  com = com * den2;
  const cplx b0pr = b0p / e.rhopt;
  f[0] = -com * xl * (b0pr + xl * b0);
  f[3] = com * xl * b0pr;
  f[1] = com * (cgam2 * cgam2) * b0;
  f[2] = -e.rhopt * cgam2 * f[3];
  f[4] = com * b0;
}

void rom1(int n, cplx* result, int ninit) {
  assert(n <= nint);
  constexpr int nm = 131072;             // most steps over the piece
  constexpr int nts = 4;                 // good steps before the step may grow
  constexpr double rx = double(1.0e-4f); // 9.999999747378752e-05
  constexpr double ep = 1.0 / (1.0e4 * nm);
  cplx g1[nint], g2[nint], g3[nint], g4[nint], g5[nint], t01[nint], t10[nint], t20[nint];
  double u = 0.0;
  int ns = ninit, nt = 0;
  bool warned = false;
  for (int i = 0; i < n; ++i) result[i] = 0.0;
  saoa(u, g1);
  for (;;) {
    double dz = 1.0 / ns;
    if (u + dz > 1.0) {
      dz = 1.0 - u;
      if (dz <= ep) return;
    }
    double dzot = dz * 0.5;
    saoa(u + dzot, g3);
    saoa(u + dz, g5);
    for (;;) {
      bool pass = true;
      for (int i = 0; i < n; ++i) {
        const cplx t00 = (g1[i] + g5[i]) * dzot;
        t01[i] = (t00 + dz * g3[i]) * 0.5;
        t10[i] = (4.0 * t01[i] - t00) / 3.0;
        double tr, ti;
        test(t01[i].real(), t10[i].real(), tr, t01[i].imag(), t10[i].imag(), ti, 0.0);
        if (tr > rx || ti > rx) pass = false;
      }
      if (pass) {
        for (int i = 0; i < n; ++i) result[i] += t10[i];
        nt += 2;
        break;
      }
      saoa(u + dz * 0.25, g2);
      saoa(u + dz * 0.75, g4);
      pass = true;
      for (int i = 0; i < n; ++i) {
        const cplx t02 = (t01[i] + dzot * (g2[i] + g4[i])) * 0.5;
        const cplx t11 = (4.0 * t02 - t01[i]) / 3.0;
        t20[i] = (16.0 * t11 - t10[i]) / 15.0;
        double tr, ti;
        test(t11.real(), t20[i].real(), tr, t11.imag(), t20[i].imag(), ti, 0.0);
        if (tr > rx || ti > rx) pass = false;
      }
      if (!pass) {
        nt = 0;
        if (ns < nm) {
          // Halve the step: the midpoint becomes the end, the quarter point
          // the midpoint. The new step is 1/ns even when the step being
          // refined was a last step shortened to end at t = 1: the halved
          // step then reuses samples of a different width. This is kept as
          // it stands: its effect is below 1e-6 (halving the shortened step
          // instead moves no grid value by more than 1.6e-7 of itself over
          // the grounds tried, and most not at all).
          ns *= 2;
          dz = 1.0 / ns;
          dzot = dz * 0.5;
          for (int i = 0; i < n; ++i) {
            g5[i] = g3[i];
            g3[i] = g2[i];
          }
          continue;
        }
        if (!warned) {
          warned = true;
          cplx xl, dxl;
          lambda(u, xl, dxl);
          console("(38H ROM1 -- STEP SIZE LIMITED AT LAMBDA =,1P2E12.5)",
                  {xl.real(), xl.imag()});
          console("(1X,1P10E12.5)", {u, dz, cntour.cpa.real(), cntour.cpa.imag(),
                                     cntour.cpb.real(), cntour.cpb.imag()});
          for (int i = 0; i < n; ++i)
            console("(1X,1P10E12.5)",
                    {g1[i].real(), g1[i].imag(), g2[i].real(), g2[i].imag(), g3[i].real(),
                     g3[i].imag(), g4[i].real(), g4[i].imag(), g5[i].real(), g5[i].imag()});
        }
      }
      for (int i = 0; i < n; ++i) result[i] += t20[i];
      nt += 1;
      break;
    }
    u += dz;
    if (u > 1.0 - ep) return;
    for (int i = 0; i < n; ++i) g1[i] = g5[i];
    if (nt >= nts && ns > ninit) {
      ns /= 2;
      nt = 1;
    }
  }
}

void gshank(cplx origin, cplx step, cplx* result, int n, const cplx* base, int bendflag,
            cplx bendpoint, cplx bendstep) {
  assert(n <= nint);
  constexpr int maxh = 20;
  constexpr double crit = double(1.0e-4f);   // 9.999999747378752e-05
  constexpr double small = double(0.001f);   // 0.0010000000474974513
  // Shanks tables: column j holds the j-th transform of the partial sums.
  static cplx q1[nint][maxh], q2[nint][maxh];
  cplx ans1[nint], ans2[nint], piece[nint];
  const double rbk = bendpoint.real();
  cplx del = step;
  bool bend_pending = bendflag != 0;
  for (int i = 0; i < n; ++i) ans2[i] = base[i];
  cntour.cpb = origin;
  int last = maxh;
  bool converged = false;
  // One step along the ray: to = from + the step's integral. A step that
  // reaches the bend ends at the bend point instead; its integral plus
  // from goes to ans2, and the ray continues along bendstep from there with
  // fresh tables (true is returned).
  auto step_to = [&](const cplx* from, cplx* to) {
    cntour.cpa = cntour.cpb;
    cntour.cpb = cntour.cpb + del;
    const bool bends = bend_pending && cntour.cpb.real() >= rbk;
    if (bends) {
      cntour.cpb = bendpoint;
      del = bendstep;
      bend_pending = false;
      to = ans2;
    }
    rom1(n, piece, 2);
    for (int i = 0; i < n; ++i) to[i] = piece[i] + from[i];
    return bends;
  };
  for (int in = 1; in <= maxh; ++in) {
    if (step_to(ans2, ans1) || step_to(ans1, ans2)) {
      in = 0;  // restart at the first interval
      continue;
    }

    // Shanks transform of the sequence of partial sums, one column per
    // interval: columns 1..in-1 are updated with the new pair.
    double den = 0.0;
    const int c = in - 1;
    for (int i = 0; i < n; ++i) {
      cplx as1 = ans1[i], as2 = ans2[i];
      for (int jm = 0; jm < c; ++jm) {
        const cplx aa = q2[i][jm];
        const cplx q = q1[i][jm];
        cplx a1 = q + as1 - 2.0 * aa;
        if (a1 == cplx(0.0))
          a1 = q;
        else
          a1 = q - (aa - q) * (aa - q) / a1;
        cplx a2 = aa + as2 - 2.0 * as1;
        if (a2 == cplx(0.0))
          a2 = aa;
        else
          a2 = aa - (as1 - aa) * (as1 - aa) / a2;
        q1[i][jm] = as1;
        q2[i][jm] = as2;
        as1 = a1;
        as2 = a2;
      }
      q1[i][c] = as1;
      q2[i][c] = as2;
      const double a = norm1(as2);
      if (a > den) den = a;
    }
    // Converged when the last (up to four) columns each agree within crit,
    // relative to the component or to a floor set by the largest component.
    const double denm = small * crit * den;
    bool ok = true;
    for (int j = (c - 3 > 0 ? c - 3 : 0); j <= c && ok; ++j) {
      for (int i = 0; i < n; ++i) {
        double d = crit * norm1(q2[i][j]);
        if (d < denm) d = denm;
        if (norm1(q1[i][j] - q2[i][j]) > d) {
          ok = false;
          break;
        }
      }
    }
    if (ok) {
      last = in;
      converged = true;
      break;
    }
  }
  if (!converged) {
    console("(46H **** NO CONVERGENCE IN SUBROUTINE GSHANK ****)");
    for (int i = 0; i < n; ++i)
      console("(1X,1P10E12.5)", {q1[i][maxh - 1].real(), q1[i][maxh - 1].imag(),
                                 q2[i][maxh - 1].real(), q2[i][maxh - 1].imag()});
  }
  for (int i = 0; i < n; ++i) result[i] = 0.5 * (q1[i][last - 1] + q2[i][last - 1]);
}

void evlua(cplx& erv, cplx& ezv, cplx& erh, cplx& eph) {
  Evlcom& e = evlcom;
  // Single-precision constants held in doubles.
  constexpr double ptp = 0.6283185482025146;  // 0.2 pi
  const double f04 = double(0.4f), f06 = double(0.6f), f02 = double(0.2f);
  const double f102 = double(1.02f), f01 = double(0.1f), f0001 = double(0.001f);
  const double f1m10 = double(1.0e-10f), f101 = double(1.01f), f099 = double(0.99f);
  cplx sum[nint], ans[nint];
  const cplx none(0.0);
  double del = e.zsum > e.rhopt ? e.zsum : e.rhopt;
  if (e.zsum >= 2.0 * e.rhopt) {
    // Bessel form: from 0 to del (1 - j), then parallel to the real axis.
    e.ihank = 0;
    del = 1.0 / del;
    cntour.cpa = 0.0;
    if (del <= e.kgmag) {
      cntour.cpb = cplx(del, -del);
      rom1(nint, sum, 2);
    } else {
      // Split where the ground's branch point region ends.
      cntour.cpb = cplx(f01 * e.kgmag, -(f01 * e.kgmag));
      rom1(nint, sum, 2);
      cntour.cpa = cntour.cpb;
      cntour.cpb = cplx(del, -del);
      rom1(nint, ans, 2);
      for (int i = 0; i < nint; ++i) sum[i] += ans[i];
    }
    gshank(cntour.cpb, cplx(ptp * del), ans, nint, sum, 0, none, none);
  } else {
    // Hankel form: in from infinity in the upper left to cp1, down to cp2
    // and cp3 below the real axis past k0, then out to infinity past kg.
    e.ihank = 1;
    const cplx cp1(0.0, f04 * e.k0);
    const cplx cp2(f06 * e.k0, -f02 * e.k0);
    const cplx cp3(f102 * e.k0, -f02 * e.k0);
    cntour.cpa = cp1;
    cntour.cpb = cp2;
    rom1(nint, sum, 2);
    cntour.cpa = cp2;
    cntour.cpb = cp3;
    rom1(nint, ans, 2);
    for (int i = 0; i < nint; ++i) sum[i] = -(sum[i] + ans[i]);
    const double slope = e.zsum > f0001 * e.rhopt ? e.rhopt / e.zsum : 1000.0;
    del = ptp / del;
    const double s = std::sqrt(1.0 + slope * slope);
    const cplx delta = cplx(-1.0, slope) * del / s;
    const cplx delta2 = cplx(1.0, slope) * del / s;
    gshank(cp1, delta, ans, nint, sum, 0, none, none);
    const double rmis = e.rhopt * (e.kg.real() - e.k0);
    bool single_path = rmis < 2.0 * e.k0;
    if (!single_path && e.zsum >= f1m10) {
      const cplx w = (e.kg - cp3) * cplx(-e.zsum, e.rhopt);
      const double q = -w.real() / std::fabs(w.imag());
      single_path = q > 4.0 * e.rhopt / e.zsum;
    }
    if (single_path) {
      // One path past kg, bending onto the outgoing direction beyond it.
      for (int i = 0; i < nint; ++i) sum[i] = -ans[i];
      double r = f101 * e.kg.real();
      if (r < e.k0 + 1.0) r = e.k0 + 1.0;
      const cplx bk(r, f099 * e.kg.imag());
      cplx delta1 = (bk - cp3) * del / std::abs(bk - cp3);
      gshank(cp3, delta1, ans, nint, sum, 1, bk, delta2);
    } else {
      // Around the branch cut at kg: up one side, across below kg, down
      // the other; with the vertical ray up from cp3 and the ray out from
      // beyond the cut.
      const cplx c1 = e.kg - cplx(f01, f02);
      const cplx c2 = c1 + f02;
      const cplx bk(0.0, del);
      gshank(c1, bk, sum, nint, ans, 0, none, none);
      cntour.cpa = c1;
      cntour.cpb = c2;
      rom1(nint, ans, 1);
      for (int i = 0; i < nint; ++i) ans[i] -= sum[i];
      gshank(cp3, bk, sum, nint, ans, 0, none, none);
      gshank(c2, delta2, ans, nint, sum, 0, none, none);
    }
  }
  // The six integrals into the four components.
  ans[5] = e.kg * ans[5];
  erv = std::conj(e.kg2 * ans[2]);
  ezv = std::conj(e.kg2 * (ans[1] + e.k02 * ans[4]));
  erh = std::conj(e.k02 * (ans[0] + ans[5]));
  eph = -std::conj(e.k02 * (ans[3] + ans[5]));
}

}  // namespace orv
