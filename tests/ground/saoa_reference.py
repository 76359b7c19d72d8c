#!/usr/bin/env python3
"""Reference values of the six Sommerfeld integrands for
sommerfeld_integrals_test.cpp (Saoa.IntegrandsAgainstHighPrecisionValues).

Not run by the suite. Prints one table row per point: the six integrands
f1..f6 at lambda = a + (b - a) t, dlambda/dt = b - a, evaluated with mpmath
at 40 digits from their formulas:
  Bessel form:  b0 = 2 J0(lambda rho), b0' = 2 J0'(lambda rho),
                g1 = sqrt(lambda^2 - kg^2), g2 = sqrt(lambda^2 - k0^2)
  Hankel form:  b0 = H0(1)(lambda rho), b0' = H0(1)'(lambda rho),
                g = sqrt(lambda + k) sqrt(lambda - k), negated when lambda - k
                has Re < 0 and Im >= 0 (k = kg for g1, k0 for g2)
  den2 = krat (g2 - g1) / (g2 (k0^2 g1 + kg^2 g2)),
  den1 = 1/(g1 + g2) - krat/g2,   krat = k0^2 / (kg^2 + k0^2),
  com = lambda (dlambda/dt) exp(-g2 z),
  f6 = com b0 den1 / kg,  and with com2 = com den2:
  f1 = -com2 lambda (b0'/rho + lambda b0),  f4 = com2 lambda b0'/rho,
  f2 = com2 g2^2 b0,  f3 = -rho g2 f4,  f5 = com2 b0.
g2 - g1 is taken exactly here, also far out on the contour where the
system uses its expansion in 1/lambda.
The ground is the one pildu(10 MHz, epr 4, sigma 0.001) sets up: its kg^2 as
the double pildu stores (printed to 17 digits), kg its principal root.
The inputs a, b, t, rho, z are the doubles the test passes (k0 products
formed in double as in the test).
"""
import mpmath as mp

mp.mp.dps = 40
k0 = 6.2831854820251465                      # 2 pi in single precision, as a double
kg2 = mp.mpc('157.91367920612629', '70.966435044826554')
k0m = mp.mpf(k0)
k02 = k0m * k0m
kg = mp.sqrt(kg2)
krat = k02 / (kg2 + k02)


def root_hankel(lam, k):
    d = lam - k
    g = mp.sqrt(lam + k) * mp.sqrt(d)
    return -g if (mp.re(d) < 0 and mp.im(d) >= 0) else g


def integrands(ihank, rho, z, a, b, t):
    a = mp.mpc(a.real, a.imag)
    b = mp.mpc(b.real, b.imag)
    dl = b - a
    lam = a + dl * mp.mpf(t)
    rho = mp.mpf(rho)
    z = mp.mpf(z)
    x = lam * rho
    if ihank == 0:
        b0 = 2 * mp.besselj(0, x)
        b0p = -2 * mp.besselj(1, x)
        g1 = mp.sqrt(lam * lam - kg2)
        g2 = mp.sqrt(lam * lam - k02)
    else:
        b0 = mp.hankel1(0, x)
        b0p = -mp.hankel1(1, x)
        g1 = root_hankel(lam, kg)
        g2 = root_hankel(lam, k0m)
    den2 = krat * (g2 - g1) / (g2 * (k02 * g1 + kg2 * g2))
    den1 = 1 / (g1 + g2) - krat / g2
    com = lam * dl * mp.exp(-g2 * z)
    f = [0] * 6
    f[5] = com * b0 * den1 / kg
    com = com * den2
    f[0] = -com * lam * (b0p / rho + lam * b0)
    f[3] = com * lam * b0p / rho
    f[1] = com * g2 ** 2 * b0
    f[2] = -rho * g2 * f[3]
    f[4] = com * b0
    return lam, f


# What each row shows; ihank, rho, z, then a, b (as the test writes them, in
# C++, and as the same doubles here) and t.
rows = [
    ("Hankel form, beyond both branch points", 1, 0.3, 0.1,
     "cplx(0.6 * k0, -0.2 * k0)", complex(0.6 * k0, -0.2 * k0),
     "cplx(1.02 * k0, -0.2 * k0)", complex(1.02 * k0, -0.2 * k0), 0.3),
    ("Hankel form on the surface (z = 0)", 1, 0.5, 0.0,
     "cplx(0.6 * k0, -0.2 * k0)", complex(0.6 * k0, -0.2 * k0),
     "cplx(1.02 * k0, -0.2 * k0)", complex(1.02 * k0, -0.2 * k0), 0.7),
    ("Hankel form, first piece, below the real axis", 1, 0.05, 0.02,
     "cplx(0.0, 0.4 * k0)", complex(0.0, 0.4 * k0),
     "cplx(0.6 * k0, -0.2 * k0)", complex(0.6 * k0, -0.2 * k0), 0.8),
    ("Bessel form", 0, 0.05, 0.5, "cplx(0.0)", 0j, "cplx(2.0, -2.0)", complex(2.0, -2.0), 0.6),
    ("Bessel form at the vertical (rho = 1e-8)", 0, 1e-8, 0.2,
     "cplx(0.0)", 0j, "cplx(5.0, -5.0)", complex(5.0, -5.0), 0.9),
    # Beyond |lambda|^2 = 100 |kg|^2, where the system expands g2 - g1:
    ("Bessel form far out below the axis: expansion, sign +", 0, 0.01, 0.01,
     "cplx(100.0, -2.0)", complex(100.0, -2.0), "cplx(200.0, -2.0)", complex(200.0, -2.0), 0.5),
    ("Hankel form far out beyond Re kg: expansion, sign +", 1, 0.02, 0.01,
     "cplx(140.0, 0.0)", complex(140.0, 0.0), "cplx(140.0, 20.0)", complex(140.0, 20.0), 0.5),
    ("Hankel form far out, left of k0, above: expansion, sign -", 1, 0.005, 0.01,
     "cplx(-80.0, 100.0)", complex(-80.0, 100.0), "cplx(-80.0, 200.0)", complex(-80.0, 200.0),
     0.5),
    ("Hankel form far out, k0 < Re < Re kg, above: plain difference", 1, 0.005,
     0.01, "cplx(10.0, 100.0)", complex(10.0, 100.0), "cplx(10.0, 200.0)",
     complex(10.0, 200.0), 0.5),
]


def c17(v):
    return '{%s, %s}' % (mp.nstr(mp.re(v), 17, min_fixed=1, max_fixed=0),
                         mp.nstr(mp.im(v), 17, min_fixed=1, max_fixed=0))


for what, ihank, rho, z, atext, a, btext, b, t in rows:
    lam, f = integrands(ihank, rho, z, a, b, t)
    far = 1 if abs(lam) ** 2 >= 100 * abs(kg) ** 2 else 0
    print('      // %s; lambda = %s' % (what, mp.nstr(lam, 8)))
    print('      {%d, %r, %r, %s, %s, %r, %d,' % (ihank, rho, z, atext, btext, t, far))
    for k, v in enumerate(f):
        print('%s%s%s' % ('       {' if k == 0 else '        ', c17(v), ',' if k < 5 else '}},'))
