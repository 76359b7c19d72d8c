#include "solution/lu_kernels.h"

#include <immintrin.h>

#include <algorithm>

namespace orv {

namespace {

// Register tile MR x NR of C, cache blocks MC x KC of A (kept in L2) and
// KC x NC of B. Panels are packed so the inner loop reads memory in order.
constexpr int MR = 4;
constexpr int NR = 3;
constexpr int MC = 128;
constexpr int KC = 128;
constexpr int NC = 768;

alignas(64) cplx apack[MC * KC];
alignas(64) cplx bpack[KC * NC];

// A block (mc x kc) as strips of MR rows: strip s holds, for p = 0..kc-1, the
// MR elements of column p; rows past mc are zero.
void pack_a(std::int64_t mc, std::int64_t kc, const cplx* a, std::int64_t lda) {
  cplx* dst = apack;
  for (std::int64_t i0 = 0; i0 < mc; i0 += MR) {
    const int mr = int(std::min<std::int64_t>(MR, mc - i0));
    for (std::int64_t p = 0; p < kc; ++p) {
      const cplx* col = a + p * lda + i0;
      int i = 0;
      for (; i < mr; ++i) dst[i] = col[i];
      for (; i < MR; ++i) dst[i] = 0.0;
      dst += MR;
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

// The MR x NR tile t (column-major, ld MR) less the product of a packed A
// strip and a packed B strip, k ascending.
void micro_generic(std::int64_t kc, const cplx* ap, const cplx* bp, cplx* t) {
  for (std::int64_t p = 0; p < kc; ++p) {
    for (int j = 0; j < NR; ++j) {
      const cplx b = bp[j];
      for (int i = 0; i < MR; ++i) csub_mul(t[j * MR + i], ap[i], b);
    }
    ap += MR;
    bp += NR;
  }
}

// The same with AVX2: two complex numbers per register. For a = (ar, ai) and
// b = (br, bi): a*br = (ar*br, ai*br), swap(a)*bi = (ai*bi, ar*bi), and
// addsub gives (ar*br - ai*bi, ai*br + ar*bi), the product as csub_mul forms it.
__attribute__((target("avx2"))) void micro_avx2(std::int64_t kc, const cplx* ap,
                                                const cplx* bp, cplx* t) {
  double* td = reinterpret_cast<double*>(t);
  const double* ad = reinterpret_cast<const double*>(ap);
  const double* bd = reinterpret_cast<const double*>(bp);
  __m256d c00 = _mm256_loadu_pd(td + 0), c01 = _mm256_loadu_pd(td + 4);
  __m256d c10 = _mm256_loadu_pd(td + 8), c11 = _mm256_loadu_pd(td + 12);
  __m256d c20 = _mm256_loadu_pd(td + 16), c21 = _mm256_loadu_pd(td + 20);
  for (std::int64_t p = 0; p < kc; ++p) {
    const __m256d a0 = _mm256_load_pd(ad);
    const __m256d a1 = _mm256_load_pd(ad + 4);
    const __m256d a0s = _mm256_permute_pd(a0, 0x5);
    const __m256d a1s = _mm256_permute_pd(a1, 0x5);
    __m256d br = _mm256_broadcast_sd(bd + 0), bi = _mm256_broadcast_sd(bd + 1);
    c00 = _mm256_sub_pd(c00, _mm256_addsub_pd(_mm256_mul_pd(a0, br), _mm256_mul_pd(a0s, bi)));
    c01 = _mm256_sub_pd(c01, _mm256_addsub_pd(_mm256_mul_pd(a1, br), _mm256_mul_pd(a1s, bi)));
    br = _mm256_broadcast_sd(bd + 2);
    bi = _mm256_broadcast_sd(bd + 3);
    c10 = _mm256_sub_pd(c10, _mm256_addsub_pd(_mm256_mul_pd(a0, br), _mm256_mul_pd(a0s, bi)));
    c11 = _mm256_sub_pd(c11, _mm256_addsub_pd(_mm256_mul_pd(a1, br), _mm256_mul_pd(a1s, bi)));
    br = _mm256_broadcast_sd(bd + 4);
    bi = _mm256_broadcast_sd(bd + 5);
    c20 = _mm256_sub_pd(c20, _mm256_addsub_pd(_mm256_mul_pd(a0, br), _mm256_mul_pd(a0s, bi)));
    c21 = _mm256_sub_pd(c21, _mm256_addsub_pd(_mm256_mul_pd(a1, br), _mm256_mul_pd(a1s, bi)));
    ad += 2 * MR;
    bd += 2 * NR;
  }
  _mm256_storeu_pd(td + 0, c00);
  _mm256_storeu_pd(td + 4, c01);
  _mm256_storeu_pd(td + 8, c10);
  _mm256_storeu_pd(td + 12, c11);
  _mm256_storeu_pd(td + 16, c20);
  _mm256_storeu_pd(td + 20, c21);
}
static_assert(MR == 4 && NR == 3, "micro_avx2 is written for a 4 x 3 tile");

const bool have_avx2 = __builtin_cpu_supports("avx2");

}  // namespace

void csub_axpy(std::int64_t n, cplx u, const cplx* a, cplx* x) {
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
  alignas(32) cplx tile[MR * NR];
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
            const cplx* ap = apack + (ir / MR) * kc * MR;
            cplx* cp = c + (jc + jr) * ldc + ic + ir;
            for (int j = 0; j < NR; ++j)
              for (int i = 0; i < MR; ++i)
                tile[j * MR + i] = (i < mr && j < nr) ? cp[j * ldc + i] : cplx(0.0);
            if (have_avx2)
              micro_avx2(kc, ap, bp, tile);
            else
              micro_generic(kc, ap, bp, tile);
            for (int j = 0; j < nr; ++j)
              for (int i = 0; i < mr; ++i) cp[j * ldc + i] = tile[j * MR + i];
          }
        }
      }
    }
  }
}

}  // namespace orv
