#include "solution/lu_kernels.h"

#include <immintrin.h>

#include <algorithm>

namespace orv {

namespace {

// Register tile MR x NR of C, cache blocks MC x KC of A (kept in L2) and
// KC x NC of B. Panels are packed so the inner loop reads memory in order.
// Both kernels form the product as (ar*br - ai*bi, ai*br + ar*bi), the same
// operations as csub_mul.
constexpr int MR = 4;
constexpr int NR = 3;
constexpr int MC = 128;
constexpr int KC = 128;
constexpr int NC = 768;

// A is packed with real and imaginary parts apart (four rows of real parts,
// then four of imaginary parts, per column p) so the vector kernel needs no
// shuffles; B keeps its (re, im) pairs, which the kernel broadcasts.
alignas(64) double apack[2 * MC * KC];
alignas(64) cplx bpack[KC * NC];

// A block (mc x kc) as strips of MR rows: strip s holds, for p = 0..kc-1,
// the MR real parts then the MR imaginary parts of column p; rows past mc
// are zero.
void pack_a(std::int64_t mc, std::int64_t kc, const cplx* a, std::int64_t lda) {
  const std::int64_t full = mc / MR;
  const int rest = int(mc - full * MR);
  const std::int64_t strip = kc * 2 * MR;  // doubles per strip
  // Column by column, so the source is read in order.
  for (std::int64_t p = 0; p < kc; ++p) {
    const double* col = reinterpret_cast<const double*>(a + p * lda);
    double* dst = apack + p * 2 * MR;
    for (std::int64_t s = 0; s < full; ++s, col += 2 * MR, dst += strip) {
      dst[0] = col[0];
      dst[1] = col[2];
      dst[2] = col[4];
      dst[3] = col[6];
      dst[4] = col[1];
      dst[5] = col[3];
      dst[6] = col[5];
      dst[7] = col[7];
    }
    if (rest > 0) {
      for (int i = 0; i < MR; ++i) {
        dst[i] = i < rest ? col[2 * i] : 0.0;
        dst[MR + i] = i < rest ? col[2 * i + 1] : 0.0;
      }
    }
  }
}

// B block (kc x nc) as strips of NR columns: strip s holds, for p = 0..kc-1,
// the NR elements of row p; columns past nc are zero.
void pack_b(std::int64_t kc, std::int64_t nc, const cplx* b, std::int64_t ldb) {
  cplx* dst = bpack;
  for (std::int64_t j0 = 0; j0 < nc; j0 += NR) {
    const int nr = int(std::min<std::int64_t>(NR, nc - j0));
    for (std::int64_t p = 0; p < kc; ++p) {
      int j = 0;
      for (; j < nr; ++j) dst[j] = b[(j0 + j) * ldb + p];
      for (; j < NR; ++j) dst[j] = 0.0;
      dst += NR;
    }
  }
}

// The MR x NR tile (real parts tr, imaginary parts ti, column j at j*MR)
// less the product of a packed A strip and a packed B strip, k ascending.
void micro_generic(std::int64_t kc, const double* ap, const cplx* bp, double* tr, double* ti) {
  for (std::int64_t p = 0; p < kc; ++p) {
    for (int j = 0; j < NR; ++j) {
      const double br = bp[j].real(), bi = bp[j].imag();
      for (int i = 0; i < MR; ++i) {
        const double ar = ap[i], ai = ap[MR + i];
        const double pr = ar * br - ai * bi;
        const double pi = ai * br + ar * bi;
        tr[j * MR + i] = tr[j * MR + i] - pr;
        ti[j * MR + i] = ti[j * MR + i] - pi;
      }
    }
    ap += 2 * MR;
    bp += NR;
  }
}

// The same with AVX2, four rows per register.
__attribute__((target("avx2"))) void micro_avx2(std::int64_t kc, const double* ap,
                                                const cplx* bp, double* tr, double* ti) {
  const double* bd = reinterpret_cast<const double*>(bp);
  __m256d r0 = _mm256_load_pd(tr + 0), r1 = _mm256_load_pd(tr + 4), r2 = _mm256_load_pd(tr + 8);
  __m256d i0 = _mm256_load_pd(ti + 0), i1 = _mm256_load_pd(ti + 4), i2 = _mm256_load_pd(ti + 8);
  for (std::int64_t p = 0; p < kc; ++p) {
    const __m256d ar = _mm256_load_pd(ap);
    const __m256d ai = _mm256_load_pd(ap + 4);
    __m256d br = _mm256_broadcast_sd(bd + 0), bi = _mm256_broadcast_sd(bd + 1);
    r0 = _mm256_sub_pd(r0, _mm256_sub_pd(_mm256_mul_pd(ar, br), _mm256_mul_pd(ai, bi)));
    i0 = _mm256_sub_pd(i0, _mm256_add_pd(_mm256_mul_pd(ai, br), _mm256_mul_pd(ar, bi)));
    br = _mm256_broadcast_sd(bd + 2);
    bi = _mm256_broadcast_sd(bd + 3);
    r1 = _mm256_sub_pd(r1, _mm256_sub_pd(_mm256_mul_pd(ar, br), _mm256_mul_pd(ai, bi)));
    i1 = _mm256_sub_pd(i1, _mm256_add_pd(_mm256_mul_pd(ai, br), _mm256_mul_pd(ar, bi)));
    br = _mm256_broadcast_sd(bd + 4);
    bi = _mm256_broadcast_sd(bd + 5);
    r2 = _mm256_sub_pd(r2, _mm256_sub_pd(_mm256_mul_pd(ar, br), _mm256_mul_pd(ai, bi)));
    i2 = _mm256_sub_pd(i2, _mm256_add_pd(_mm256_mul_pd(ai, br), _mm256_mul_pd(ar, bi)));
    ap += 2 * MR;
    bd += 2 * NR;
  }
  _mm256_store_pd(tr + 0, r0);
  _mm256_store_pd(tr + 4, r1);
  _mm256_store_pd(tr + 8, r2);
  _mm256_store_pd(ti + 0, i0);
  _mm256_store_pd(ti + 4, i1);
  _mm256_store_pd(ti + 8, i2);
}
static_assert(MR == 4 && NR == 3, "micro_avx2 is written for a 4 x 3 tile");

bool have_avx2 = __builtin_cpu_supports("avx2");

}  // namespace

namespace {

// Two complex numbers per register: a*ur = (ar*ur, ai*ur), swap(a)*ui =
// (ai*ui, ar*ui), and addsub gives (ar*ur - ai*ui, ai*ur + ar*ui).
__attribute__((target("avx2"))) void csub_axpy_avx2(std::int64_t n, cplx u, const cplx* a,
                                                    cplx* x) {
  const __m256d ur = _mm256_set1_pd(u.real()), ui = _mm256_set1_pd(u.imag());
  double* xd = reinterpret_cast<double*>(x);
  const double* ad = reinterpret_cast<const double*>(a);
  std::int64_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m256d av = _mm256_loadu_pd(ad + 2 * i);
    const __m256d p = _mm256_addsub_pd(_mm256_mul_pd(av, ur),
                                       _mm256_mul_pd(_mm256_permute_pd(av, 0x5), ui));
    _mm256_storeu_pd(xd + 2 * i, _mm256_sub_pd(_mm256_loadu_pd(xd + 2 * i), p));
  }
  for (; i < n; ++i) csub_mul(x[i], a[i], u);
}

}  // namespace

void csub_axpy(std::int64_t n, cplx u, const cplx* a, cplx* x) {
  if (have_avx2) {
    csub_axpy_avx2(n, u, a, x);
    return;
  }
  const double ur = u.real(), ui = u.imag();
  double* xd = reinterpret_cast<double*>(x);
  const double* ad = reinterpret_cast<const double*>(a);
  for (std::int64_t i = 0; i < n; ++i) {
    const double ar = ad[2 * i], ai = ad[2 * i + 1];
    const double pr = ar * ur - ai * ui;
    const double pi = ai * ur + ar * ui;
    xd[2 * i] = xd[2 * i] - pr;
    xd[2 * i + 1] = xd[2 * i + 1] - pi;
  }
}

void cgemm_sub_ordered(std::int64_t m, std::int64_t n, std::int64_t k, const cplx* a,
                       std::int64_t lda, const cplx* b, std::int64_t ldb, cplx* c,
                       std::int64_t ldc) {
  if (m <= 0 || n <= 0 || k <= 0) return;
  alignas(32) double tr[MR * NR], ti[MR * NR];
  for (std::int64_t jc = 0; jc < n; jc += NC) {
    const std::int64_t nc = std::min<std::int64_t>(NC, n - jc);
    for (std::int64_t pc = 0; pc < k; pc += KC) {
      const std::int64_t kc = std::min<std::int64_t>(KC, k - pc);
      pack_b(kc, nc, b + jc * ldb + pc, ldb);
      for (std::int64_t ic = 0; ic < m; ic += MC) {
        const std::int64_t mc = std::min<std::int64_t>(MC, m - ic);
        pack_a(mc, kc, a + pc * lda + ic, lda);
        for (std::int64_t jr = 0; jr < nc; jr += NR) {
          const int nr = int(std::min<std::int64_t>(NR, nc - jr));
          const cplx* bp = bpack + (jr / NR) * kc * NR;
          for (std::int64_t ir = 0; ir < mc; ir += MR) {
            const int mr = int(std::min<std::int64_t>(MR, mc - ir));
            const double* ap = apack + (ir / MR) * kc * 2 * MR;
            cplx* cp = c + (jc + jr) * ldc + ic + ir;
            // The C tile two tiles on (one cache line per column) is on its
            // way while this one is computed.
            for (int j = 0; j < nr; ++j) __builtin_prefetch(cp + j * ldc + 2 * MR, 1);
            for (int j = 0; j < NR; ++j)
              for (int i = 0; i < MR; ++i) {
                const cplx z = (i < mr && j < nr) ? cp[j * ldc + i] : cplx(0.0);
                tr[j * MR + i] = z.real();
                ti[j * MR + i] = z.imag();
              }
            if (have_avx2)
              micro_avx2(kc, ap, bp, tr, ti);
            else
              micro_generic(kc, ap, bp, tr, ti);
            for (int j = 0; j < nr; ++j)
              for (int i = 0; i < mr; ++i) cp[j * ldc + i] = cplx(tr[j * MR + i], ti[j * MR + i]);
          }
        }
      }
    }
  }
}

void lu_kernels_use_vector_for_tests(bool on) {
  have_avx2 = on && __builtin_cpu_supports("avx2");
}

}  // namespace orv
