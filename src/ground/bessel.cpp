// bessel and hankel: series, asymptotic form and the blend between them.
#include "ground/bessel.h"

#include <cmath>

#include "common/report.h"

namespace orv {

namespace {

// Coefficients of the asymptotic factors P and Q (exact binary fractions).
constexpr double p10 = 0.0703125;
constexpr double p20 = 0.112152099609375;
constexpr double q10 = 0.125;
constexpr double q20 = 0.0732421875;
constexpr double p11 = 0.1171875;
constexpr double p21 = 0.144195556640625;
constexpr double q11 = 0.375;
constexpr double q21 = 0.1025390625;
// Single-precision constants held in doubles.
constexpr double pof = double(0.7853981634f);   // pi/4: 0.7853981852531433
constexpr double c3 = double(0.7978845608f);    // sqrt(2/pi): 0.7978845834732056
constexpr double gamma_e = double(0.5772157f);  // Euler's constant: 0.5772156715393066
constexpr double c2 = double(0.3674669f);       // 2 gamma/pi: 0.36746689677238464
constexpr double c1 = double(-0.02457851f);     // -0.024578509852290154
constexpr double pi_f = double(3.1415926536f);  // 3.1415927410125732
constexpr double ten_pi = double(31.41592654f); // 31.415925979614258
constexpr double tiny = double(1.0e-12f);       // 9.999999960041972e-13
constexpr double bessel_blend_end = double(37.21f);  // 37.209999084472656
constexpr double hankel_blend_end = double(16.81f);  // 16.809999465942383

constexpr int nterms = 25;
constexpr int ntable = 101;

// Series coefficients: term k is z_k = z_{k-1} a1(k) z^2 (z_0 = 1), so that
// z_k = (-z^2/4)^k/(k!)^2; a2(k) = 1/(k+1) gives the series of -2J0'/z, and
// for Y0 a3(k) = 2 psi_k, a4(k) = (2 psi_k + 1/(k+1))/(k+1), with psi_k =
// H_k - gamma. m(iz) is the term count for |z|^2 in [iz - 1, iz).
struct Tables {
  double a1[nterms + 1], a2[nterms + 1], a3[nterms + 1], a4[nterms + 1];
  int m[ntable + 1];
};

// The count for each iz is the first k whose term bound (times weight(k))
// falls below 1e-6, 24 when none does.
template <class Weight>
void fill_counts(Tables& t, Weight weight) {
  for (int i = 1; i <= ntable; ++i) {
    double tst = 1.0;
    t.m[i] = 24;
    for (int k = 1; k <= 24; ++k) {
      tst = -tst * i * t.a1[k];
      if (tst * weight(k) < 1.0e-6) {
        t.m[i] = k;
        break;
      }
    }
  }
}

Tables make_tables(bool with_y0) {
  Tables t{};
  for (int k = 1; k <= nterms; ++k) {
    t.a1[k] = -0.25 / (double(k) * k);
    t.a2[k] = 1.0 / (k + 1.0);
  }
  if (with_y0) {
    double psi = -gamma_e;
    for (int k = 1; k <= nterms; ++k) {
      psi += 1.0 / k;
      t.a3[k] = psi + psi;
      t.a4[k] = (psi + psi + 1.0 / (k + 1.0)) / (k + 1.0);
    }
    fill_counts(t, [&](int k) { return t.a3[k]; });
  } else {
    fill_counts(t, [](int) { return 1.0; });
  }
  return t;
}

const Tables& bessel_tables() {
  static const Tables t = make_tables(false);
  return t;
}
const Tables& hankel_tables() {
  static const Tables t = make_tables(true);
  return t;
}

// Term count of the series at |z|^2 = zms (zms below 101).
int term_count(const Tables& t, double zms) { return t.m[1 + int(zms)]; }

// The asymptotic factors P0, P1, Q0, Q1 in w = 1/z, and sqrt(w).
struct Asymptotic {
  cplx p0, p1, q0, q1, sqw;
};
Asymptotic asymptotic(cplx z) {
  const cplx w = 1.0 / z;
  const cplx w2 = w * w;
  Asymptotic a;
  a.p0 = 1.0 + (p20 * w2 - p10) * w2;
  a.p1 = 1.0 + (p11 - p21 * w2) * w2;
  a.q0 = (q20 * w2 - q10) * w;
  a.q1 = (q11 - q21 * w2) * w;
  a.sqw = std::sqrt(w);
  return a;
}

// Across the band r0^2 < |z|^2 <= (r0 + 0.1)^2 (float bounds) the series
// values s, sp give way to the asymptotic a, ap: the series weight (1 + c)/2,
// c = cos(10 pi (|z| - r0)), falls from 1 to nearly 0.
void blend(double zms, double r0, cplx s, cplx sp, cplx a, cplx ap, cplx& f, cplx& fp) {
  const double c = std::cos(ten_pi * (std::sqrt(zms) - r0));
  f = 0.5 * ((1.0 + c) * s + (1.0 - c) * a);
  fp = 0.5 * ((1.0 + c) * sp + (1.0 - c) * ap);
}

}  // namespace

int bessel_terms(int iz) { return bessel_tables().m[iz]; }
int hankel_terms(int iz) { return hankel_tables().m[iz]; }

void bessel(cplx z, cplx& j0, cplx& j0p) {
  const Tables& t = bessel_tables();
  const double zms = std::norm(z);
  if (zms <= tiny) {
    j0 = 1.0;
    j0p = -0.5 * z;
    return;
  }
  cplx js = 0.0, jps = 0.0;
  if (zms <= bessel_blend_end) {
    const int miz = term_count(t, zms);
    const cplx z2 = z * z;
    cplx zk = 1.0, sj = 1.0, sp = 1.0;
    for (int k = 1; k <= miz; ++k) {
      zk = zk * t.a1[k] * z2;
      sj += zk;
      sp += t.a2[k] * zk;
    }
    js = sj;
    jps = -0.5 * z * sp;
    if (zms <= 36.0) {
      j0 = js;
      j0p = jps;
      return;
    }
  }
  // J0 ~ sqrt(2/(pi z)) (P0 cos x - Q0 sin x), J0' ~ -sqrt(2/(pi z))
  // (P1 sin x + Q1 cos x), x = z - pi/4.
  const Asymptotic a = asymptotic(z);
  const cplx e = std::exp(cplx(0.0, 1.0) * (z - pof));
  const cplx ei = 1.0 / e;
  const cplx cz = 0.5 * (e + ei);
  const cplx sz = cplx(0.0, 0.5) * (ei - e);
  const cplx amp = c3 * a.sqw;
  const cplx ja = amp * (a.p0 * cz - a.q0 * sz);
  const cplx jpa = -amp * (a.p1 * sz + a.q1 * cz);
  if (zms <= bessel_blend_end) {
    blend(zms, 6.0, js, jps, ja, jpa, j0, j0p);  // 36 < |z|^2 <= 37.21
    return;
  }
  j0 = ja;
  j0p = jpa;
}

void hankel(cplx z, cplx& h0, cplx& h0p) {
  const Tables& t = hankel_tables();
  const double zms = std::norm(z);
  if (zms == 0.0) {
    console("(34H ERROR - HANKEL NOT VALID FOR Z=0.)");
    stop_run();
  }
  cplx hs = 0.0, hps = 0.0;
  if (zms <= hankel_blend_end) {
    const int miz = term_count(t, zms);
    const cplx z2 = z * z;
    cplx zk = 1.0, sj = 1.0, sp = 1.0, sy = 0.0, syp = 0.0;
    for (int k = 1; k <= miz; ++k) {
      zk = zk * t.a1[k] * z2;
      sj += zk;
      sp += t.a2[k] * zk;
      sy += t.a3[k] * zk;
      syp += t.a4[k] * zk;
    }
    const cplx jps = -0.5 * z * sp;
    const cplx lg = std::log(0.5 * z);
    // Y0 = (2/pi)(ln(z/2) + gamma) J0 - (2/pi) sum H_k z_k, rearranged
    // with psi_k = H_k - gamma; likewise its derivative.
    const cplx y0 = (2.0 * sj * lg - sy) / pi_f + c2;
    const cplx y0p = (2.0 / z + 2.0 * jps * lg + 0.5 * syp * z) / pi_f + c1 * z;
    hs = sj + cplx(0.0, 1.0) * y0;
    hps = jps + cplx(0.0, 1.0) * y0p;
    if (zms <= 16.0) {
      h0 = hs;
      h0p = hps;
      return;
    }
  }
  // H0 ~ sqrt(2/(pi z)) e^{j(z - pi/4)} (P0 + j Q0), H0' ~ j times the same
  // with P1, Q1.
  const Asymptotic a = asymptotic(z);
  const cplx amp = c3 * std::exp(cplx(0.0, 1.0) * (z - pof)) * a.sqw;
  const cplx ha = amp * (a.p0 + cplx(0.0, 1.0) * a.q0);
  const cplx hpa = cplx(0.0, 1.0) * amp * (a.p1 + cplx(0.0, 1.0) * a.q1);
  if (zms <= hankel_blend_end) {
    blend(zms, 4.0, hs, hps, ha, hpa, h0, h0p);  // 16 < |z|^2 <= 16.81
    return;
  }
  h0 = ha;
  h0p = hpa;
}

}  // namespace orv
