// Independent reference fields for the kernel tests: Gauss-Legendre
// quadrature of the field of a current element along a filament, and its
// azimuthal average over a tube. Lengths in wavelengths, k = 2 pi.
#pragma once
#include <array>
#include <cmath>
#include <complex>

namespace orv::test {

using cplx = std::complex<double>;

constexpr double kk = 6.283185308;       // wavenumber
constexpr double cfield = 4.771341189;   // eta / (8 pi^2) as the kernels use it

// Nodes and weights of n-point Gauss-Legendre on [-1, 1] by Newton's method.
template <int N>
struct GaussLegendre {
  std::array<double, N> x{}, w{};
  GaussLegendre() {
    for (int i = 0; i < N; ++i) {
      double z = std::cos(M_PI * (i + 0.75) / (N + 0.5));
      for (int it = 0; it < 100; ++it) {
        double p0 = 1.0, p1 = z;
        for (int n = 2; n <= N; ++n) {
          const double p2 = ((2 * n - 1) * z * p1 - (n - 1) * p0) / n;
          p0 = p1;
          p1 = p2;
        }
        const double dp = N * (z * p1 - p0) / (z * z - 1.0);
        const double dz = p1 / dp;
        z -= dz;
        if (std::fabs(dz) < 1e-16) {
          x[i] = z;
          w[i] = 2.0 / ((1.0 - z * z) * dp * dp);
          break;
        }
      }
    }
  }
};

// Axial and radial field at axial offset dz and radial distance rho from a
// unit current element on the axis (current along +z), field of the
// element including its charge doublet:
//   E = -j c [ (k^2 g + f) z^ + dz f'(R) R^ ],  g = e^{-jkR}/R,
//   f = g'/R = -(1 + jkR) e^{-jkR}/R^3,  f' = e^{-jkR}(3 + 3jkR - k^2R^2)/R^4.
inline void element_field(double dz, double rho, cplx& ez, cplx& er) {
  const double r2 = dz * dz + rho * rho;
  const double r = std::sqrt(r2);
  const cplx ex = std::exp(cplx(0.0, -kk * r));
  const cplx g = ex / r;
  const cplx f = -cplx(1.0, kk * r) * ex / (r2 * r);
  const cplx fp = ex * cplx(3.0 - kk * kk * r2, 3.0 * kk * r) / (r2 * r2);
  const cplx mj(0.0, -cfield);
  ez = mj * (kk * kk * g + f + dz * dz * fp / r);
  er = mj * (dz * rho * fp / r);
}

// The three current terms of a segment: 0 constant, 1 sin(k z'), 2 cos(k z').
inline double current_term(int term, double zs) {
  return term == 0 ? 1.0 : term == 1 ? std::sin(kk * zs) : std::cos(kk * zs);
}

// Field at (z, rho) of current term `term` on a filament along [-s/2, s/2],
// composite 20-point Gauss-Legendre with panels no wider than half the
// distance from the observation point to the filament.
inline void filament_field(int term, double s, double z, double rho, cplx& ez, cplx& er) {
  static const GaussLegendre<20> gl;
  const double beyond = std::fmax(0.0, std::fabs(z) - 0.5 * s);
  const double width = std::fmin(s / 8.0, 0.5 * std::hypot(rho, beyond));
  const int panels = int(std::ceil(s / width));
  const double h = s / panels;
  ez = er = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = -0.5 * s + (p + 0.5) * h;
    for (int i = 0; i < 20; ++i) {
      const double zs = mid + 0.5 * h * gl.x[i];
      cplx dez, der;
      element_field(z - zs, rho, dez, der);
      const double wt = 0.5 * h * gl.w[i] * current_term(term, zs);
      ez += wt * dez;
      er += wt * der;
    }
  }
}

// Field at (z, rho) of current term `term` spread uniformly over the surface
// of a tube of radius a along [-s/2, s/2]: the filament field averaged over
// the azimuth of the filament (trapezoid rule, spectrally accurate for a
// periodic integrand), the radial part projected on the observation's
// radial direction.
inline void tube_field(int term, double s, double a, double z, double rho, cplx& ez,
                       cplx& er) {
  static const GaussLegendre<20> gl;
  constexpr int nphi = 128;
  const double dmin = std::fabs(rho - a);
  const double width = std::fmin(s / 8.0, 0.5 * dmin);
  const int panels = int(std::ceil(s / width));
  const double h = s / panels;
  ez = er = 0.0;
  for (int k = 0; k < nphi; ++k) {
    const double phi = 2.0 * M_PI * k / nphi;
    const double dx = rho - a * std::cos(phi);
    const double dy = -a * std::sin(phi);
    const double d = std::sqrt(dx * dx + dy * dy);
    const double proj = dx / d;
    for (int p = 0; p < panels; ++p) {
      const double mid = -0.5 * s + (p + 0.5) * h;
      for (int i = 0; i < 20; ++i) {
        const double zs = mid + 0.5 * h * gl.x[i];
        cplx dez, der;
        element_field(z - zs, d, dez, der);
        const double wt = 0.5 * h * gl.w[i] * current_term(term, zs) / nphi;
        ez += wt * dez;
        er += wt * proj * der;
      }
    }
  }
}

}  // namespace orv::test
