#include "matrix/ngf_fill.h"

#include <algorithm>
#include <cstdint>

#include "common/blocks.h"
#include "common/record_file.h"
#include "matrix/basis.h"
#include "matrix/fill.h"

namespace orv {

namespace {

using i64 = std::int64_t;

void zero(cplx* a, i64 n) { std::fill(a + 1, a + 1 + n, cplx(0.0)); }

// Equations of the new segments and patches, and with the joined stored
// segments' extra unknowns.
int new_equations() { return (data.nseg - data.nsegg) + 2 * (data.npat - data.npatg); }

// trio of a new segment in the new numbering: a stored segment (always a
// joined one) becomes its extra unknown.
void renumber_new_source() {
  const int neqs = new_equations();
  for (int k = 1; k <= segj.jsno; ++k) {
    const int s = segj.jsg[k];
    segj.jsg[k] = s <= data.nsegg ? neqs + data.iscpos[s] : s - data.nsegg;
  }
}

// Subtracts the load of source segment j, zl, from column col of D: every
// list entry k at row jsg(k).
void load_column(cplx* cd, int neq2, int col, cplx zl) {
  for (int k = 1; k <= segj.jsno; ++k)
    cd[segj.jsg[k] + i64(col - 1) * neq2] -= zl * (segj.bfa[k] + segj.bfc[k]);
}

// The observation points of one row block of B: stored segments s1..s2 and
// stored patch equations q1..q2 starting at block row prow.
struct RowBlock {
  int isv, rows, s1, s2, q1, q2, prow;
  bool segs() const { return s1 <= s2; }
  bool pats() const { return q1 <= q2; }
  bool holds(int row) const { return row > isv && row <= isv + rows; }
};

RowBlock row_block(int isv, int rows) {
  const int nsegg = data.nsegg;
  const int i1 = isv + 1, i2 = isv + rows;
  RowBlock r{isv, rows, i1, std::min(i2, nsegg), std::max(i1 - nsegg, 1), i2 - nsegg, 1};
  if (i1 <= nsegg) r.prow = nsegg - i1 + 2;
  return r;
}

// The new observation points of one column block of C and D: new segments
// s1..s2 (global numbers) and new patch equations q1..q2 from block column
// pcol.
struct ColBlock {
  int isv, cols, s1, s2, q1, q2, pcol;
  bool segs() const { return s1 <= s2; }
  bool pats() const { return q1 <= q2; }
};

ColBlock col_block(int neq, int isv, int cols) {
  const int nseg = data.nseg, npatg = data.npatg;
  const int i1 = neq + isv + 1, i2 = neq + isv + cols;
  ColBlock c{isv, cols, i1 - 2 * npatg, std::min(i2 - 2 * npatg, nseg),
             std::max(i1 - nseg, 2 * npatg + 1), std::min(i2 - nseg, 2 * data.npat), 1};
  if (i1 <= nseg + 2 * npatg) c.pcol = neq + nseg - data.nsegg - i1 + 2;
  return c;
}

// Wire source j (list in segj) on the observation points of a B row block.
void wire_on_b(int j, const RowBlock& rb, cplx* cb, int nrb) {
  if (rb.segs()) cmww(j, rb.s1, rb.s2, cb, nrb, cb, nrb, 0);
  if (rb.pats()) cmws(j, rb.q1, rb.q2, cb + (rb.prow - 1), nrb, cb, nrb, 0);
}

// Wire source j (list in segj, new numbering) on the new observation points
// of a D column block.
void wire_on_d(int j, const ColBlock& cb, cplx* cd, int neq2) {
  if (cb.segs()) cmww(j, cb.s1, cb.s2, cd, neq2, cd, neq2, 1);
  if (cb.pats()) cmws(j, cb.q1, cb.q2, cd + i64(cb.pcol - 1) * neq2, neq2, cd, neq2, 1);
}

// Step B for one row block: every new unknown on the stored observation points.
void fill_b_block(const RowBlock& rb, cplx* cb, int nrb, cplx* cd, int neq2, bool d_too) {
  const int nsegg = data.nsegg, nseg = data.nseg, npatg = data.npatg, npat = data.npat;
  const int neqs = new_equations(), neqp = neqs + segj.nscn;
  const auto at = [&](int row, int col) -> cplx& {
    return cb[(row - rb.isv) + i64(col - 1) * nrb];
  };

  for (int j = data.nsegn; j <= nseg; ++j) {
    trio(j);
    renumber_new_source();
    wire_on_b(j, rb, cb, nrb);
    if (!d_too) continue;
    // In core D is filled with the same lists.
    cmww(j, data.nsegn, nseg, cd, neq2, cd, neq2, 1);
    if (npat > npatg)
      cmws(j, 2 * npatg + 1, 2 * npat, cd + i64(nseg - nsegg) * neq2, neq2, cd, neq2, 1);
    if (zload.nldcrd != 0) load_column(cd, neq2, j - nsegg, zload.zseg[j]);
  }

  // Joined stored segments: the pieces of the new basis functions on them.
  for (int i = 1; i <= segj.nscn; ++i) {
    const int j = segj.iscn[i];
    trio(j);
    int n = 0;
    for (int k = 1; k <= segj.jsno; ++k) {
      const int s = segj.jsg[k];
      int e = 0;
      if (s > nsegg) e = s - nsegg;
      else if (data.iscpos[s] != 0) e = neqs + data.iscpos[s];
      if (e == 0) continue;  // an old basis function: its part is in A
      ++n;
      segj.jsg[n] = e;
      segj.bfa[n] = segj.bfa[k];
      segj.bfb[n] = segj.bfb[k];
      segj.bfc[n] = segj.bfc[k];
    }
    segj.jsno = n;
    wire_on_b(j, rb, cb, nrb);
    cmsw(j, i, rb.s1, rb.s2, cb, cb, 0, nrb, -1);
    if (zload.nldngf != 0 && rb.holds(j)) {
      for (int k = 1; k <= segj.jsno; ++k)
        at(j, segj.jsg[k]) -= zload.zseg[j] * (segj.bfc[k] + segj.bfa[k]);
    }
    // The pieces of j's new basis function on stored segments joined to no
    // new wire.
    tbf(j, 1);
    const Segj total = segj;  // the list is replaced by one-entry lists below
    for (int k = 1; k <= total.jsno; ++k) {
      const int r = total.jsg[k];
      if (r > nsegg || data.iscpos[r] != 0) continue;
      segj.jsno = 1;
      segj.jsg[1] = neqs + i;
      segj.bfa[1] = total.bfa[k];
      segj.bfb[1] = total.bfb[k];
      segj.bfc[1] = total.bfc[k];
      wire_on_b(r, rb, cb, nrb);
      if (zload.nldngf != 0 && rb.holds(r))
        at(r, neqs + i) -= zload.zseg[r] * (total.bfc[k] + total.bfa[k]);
    }
  }

  // Joined stored patches: their equations are freed by the extra unknowns.
  for (int i = 1; i <= segj.npcn; ++i) {
    const int p = segj.ipcn[i];
    if (rb.holds(nsegg + 2 * p - 1)) at(nsegg + 2 * p - 1, neqp + 2 * i - 1) = 1.0;
    if (rb.holds(nsegg + 2 * p)) at(nsegg + 2 * p, neqp + 2 * i) = 1.0;
  }

  // New patches as sources.
  if (npat > npatg) {
    cplx* first = cb + i64(nseg - nsegg) * nrb;
    if (rb.segs()) cmsw(data.npatn, npat, rb.s1, rb.s2, first, cb, nsegg, nrb, 0);
    if (rb.pats()) cmss(data.npatn, npat, rb.q1, rb.q2, first + (rb.prow - 1), nrb, 0);
  }
}

// Steps C and D for one column block of new observation points.
void fill_cd_block(const ColBlock& kb, int neq, cplx* cc, cplx* cd, int neq2, bool d_wires) {
  const int nsegg = data.nsegg, nseg = data.nseg, npatg = data.npatg, npat = data.npat;
  const int neqs = new_equations(), neqp = neqs + segj.nscn;

  if (d_wires) {
    for (int j = data.nsegn; j <= nseg; ++j) {
      trio(j);
      renumber_new_source();
      wire_on_d(j, kb, cd, neq2);
      const int col = j - nsegg - kb.isv;
      if (zload.nldcrd != 0 && col >= 1 && col <= kb.cols)
        load_column(cd, neq2, col, zload.zseg[j]);
    }
  }

  if (npat > npatg) {
    cplx* first = cd + (nseg - nsegg);
    if (kb.segs()) cmsw(data.npatn, npat, kb.s1, kb.s2, first, cd, nsegg, neq2, 1);
    if (kb.pats())
      cmss(data.npatn, npat, kb.q1, kb.q2, first + i64(kb.pcol - 1) * neq2, neq2, 1);
  }

  // Stored segments as sources: old basis functions go to C; with joined
  // segments the new ones (global numbers beyond neq) go to D.
  const int nscn = segj.nscn;
  const int lay = nscn > 0 ? 2 : 1;
  for (int j = 1; j <= nsegg; ++j) {
    trio(j);
    if (nscn != 0) {
      for (int k = 1; k <= segj.jsno; ++k) {
        const int s = segj.jsg[k];
        if (s > nsegg) segj.jsg[k] = s + 2 * npatg;
        else if (data.iscpos[s] != 0) segj.jsg[k] = neq + neqs + data.iscpos[s];
      }
    }
    if (kb.segs()) cmww(j, kb.s1, kb.s2, cc, neq, cd, neq2, lay);
    if (kb.pats())
      cmws(j, kb.q1, kb.q2, cc + i64(kb.pcol - 1) * neq, neq, cd + i64(kb.pcol - 1) * neq2,
           neq2, lay);
  }

  // Coupling entries of the extra unknowns' observation columns.
  const auto set_c = [&](int row, int newcol) {
    const int col = newcol - kb.isv;
    if (col >= 1 && col <= kb.cols) cc[row + i64(col - 1) * neq] = 1.0;
  };
  for (int i = 1; i <= nscn; ++i) set_c(segj.iscn[i], neqs + i);
  for (int i = 1; i <= segj.npcn; ++i) {
    const int p = segj.ipcn[i];
    set_c(nsegg + 2 * p - 1, neqp + 2 * i - 1);
    set_c(nsegg + 2 * p, neqp + 2 * i);
  }

  if (npatg > 0) {
    if (kb.segs()) cmsw(1, npatg, kb.s1, kb.s2, cc + nsegg, cc, 0, neq, 1);
    if (kb.pats()) cmss(1, npatg, kb.q1, kb.q2, cc + nsegg + i64(kb.pcol - 1) * neq, neq, 1);
  }
}

}  // namespace

void cmngf(cplx* cb, cplx* cc, cplx* cd, int nrb, int neq, int neq2, double rkh, int iexk) {
  dataj.rkh = rkh;
  dataj.iexk = iexk;
  const Matpar& m = matpar;
  const bool on_file = m.icasx != 1;
  const bool blocked = m.icasx >= 3;
  if (on_file) {
    rec_rewind(12);
    rec_rewind(14);
    rec_rewind(15);
  }
  if (!blocked) {
    zero(cd, i64(neq2) * neq2);
    zero(cb, i64(neq) * neq2);
    zero(cc, i64(neq) * neq2);
  }

  for (int ib = 1; ib <= m.nbrow; ++ib) {
    const int rows = ib == m.nbrow ? m.nrlast : m.nrblk;
    if (blocked) zero(cb, i64(nrb) * neq2);
    fill_b_block(row_block((ib - 1) * m.nrblk, rows), cb, nrb, cd, neq2, !blocked);
    if (on_file) rec_write(14, &cb[1], i64(nrb) * neq2 * 16);
  }

  for (int ic = 1; ic <= m.nbrc; ++ic) {
    const int cols = ic == m.nbrc ? m.nrclast : m.nrcblk;
    if (blocked) {
      zero(cc, i64(neq) * m.nrcblk);
      zero(cd, i64(neq2) * m.nrcblk);
    }
    fill_cd_block(col_block(neq, (ic - 1) * m.nrcblk, cols), neq, cc, cd, neq2, blocked);
    if (on_file) {
      rec_write(12, &cd[1], i64(neq2) * m.nrcblk * 16);
      rec_write(15, &cc[1], i64(neq) * m.nrcblk * 16);
    }
  }

  if (on_file) {
    rec_rewind(12);
    rec_rewind(14);
    rec_rewind(15);
  }
}

}  // namespace orv
