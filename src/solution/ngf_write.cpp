/*
 * Saves the model description and the factored matrix from the shared blocks in one file of
 * consecutive records. gfout checks the name, then builds a header that decides which of the later
 * records are written and gives the matrix dimensions. The factors come from the store or from
 * scratch units 13 and 14, depending on matpar.icasm, so the factorisation must be finished first.
 * When they come from the units, cmb.cmat is the copy buffer and loses what it held.
 */
#include "solution/ngf_write.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/store_records.h"
#include "common/blocks.h"
#include "common/ngf_records.h"
#include "common/record_file.h"
#include "common/report.h"

namespace orv {

namespace {

using i64 = std::int64_t;

NgfHeader header_of_blocks() {
  NgfHeader h{};
  h.nseg = data.nseg;
  h.nsegc = data.nsegc;
  h.npat = data.npat;
  h.npatc = data.npatc;
  h.wlam = data.wlam;
  h.fmhz = save.fmhz;
  h.isymfl = data.isymfl;
  h.ignd = gnd.ignd;
  h.igtyp = gnd.igtyp;
  h.nscrw = gnd.nscrw;
  h.epr = save.epr;
  h.sig = save.sig;
  h.scrlm = save.scrlm;
  h.scrrm = save.scrrm;
  h.nldcrd = zload.nldcrd;
  h.ncom = save.ncom;
  return h;
}

// Copies n block records of q*ncsub elements from scratch unit `from` to
// unit 20 through the store.
void copy_blocks(int from, int n, i64 words, int neof_in, int neof_out) {
  // words counts doubles, two per complex element.
  for (int l = 1; l <= n; ++l) {
    blckin(cmb.cmat, from, 1, words, 1, neof_in);
    blckot(cmb.cmat, ngf_unit, 1, words, 1, neof_out);
  }
}

}  // namespace

void gfout() {
  const std::string name = ngf_file_name();
  std::string which;
  // This comes before the open, because RecOpen::replace would overwrite the deck or report.
  if (ngf_names_deck_or_report(name, which)) {
    report("(2A)", {" ERROR - NUMERICAL GREEN'S FUNCTION FILE NOT WRITTEN: IT WOULD REPLACE THE ",
                    which + " " + name});
    stop_run();
  }
  if (!rec_open(ngf_unit, name, RecOpen::replace))
    fail_io("orvsolve: cannot create the numerical Green's function file " + name);

  const NgfHeader h = header_of_blocks();
  const int neq = h.nseg + 2 * h.npat;
  const int npeq = h.nsegc + 2 * h.npatc;
  // With nseg 100, npat 10, nsegc 50 and npatc 5, neq is 120, npeq 60 and nop 2.
  const int nop = neq / npeq;

  unsigned char head[ngf_header_bytes];
  pack_ngf_header(h, head);
  rec_write(ngf_unit, head, ngf_header_bytes);
  for (int r = 2; r <= 16; ++r) {
    if (!ngf_record_present(r, h)) continue;
    // The plan lives in matpar, not in the header, so its record is put together here; the order
    // of the eight values is part of the file layout.
    if (r == 13) {
      const Matpar& m = matpar;
      const int plan[8] = {m.icasm, m.nblk, m.ncblk, m.nclast, m.nbsub, m.ncsub, m.nlsub, m.imat};
      rec_write(ngf_unit, plan, ngf_plan_bytes);
      continue;
    }
    const std::vector<RecPiece> p = ngf_record_pieces(r, h);
    rec_write_pieces(ngf_unit, p.data(), int(p.size()));
  }

  // The factored matrix, by storage case.
  const Matpar& m = matpar;
  if (m.icasm <= 2) {
    rec_write(ngf_unit, &cmb.cmat[1], i64(neq) * npeq * i64(sizeof(cplx)));
  } else if (m.icasm == 4) {
    rec_rewind(13);
    for (int k = 1; k <= nop; ++k) {
      rec_read_or_fail(13, &cmb.cmat[1], i64(npeq) * npeq * i64(sizeof(cplx)));
      rec_write(ngf_unit, &cmb.cmat[1], i64(npeq) * npeq * i64(sizeof(cplx)));
    }
    rec_rewind(13);
  } else {
    // Per mode (one in case 3): the forward factor blocks, then the reversed.
    const i64 words = 2 * i64(npeq) * m.ncsub;
    rec_rewind(13);
    rec_rewind(14);
    const int modes = m.icasm == 3 ? 1 : nop;
    // Neither unit is rewound between modes: lunscr lays each mode's blocks right after those of
    // the mode before.
    for (int k = 1; k <= modes; ++k) {
      copy_blocks(13, m.nbsub, words, m.icasm == 3 ? 201 : 205, m.icasm == 3 ? 202 : 206);
      copy_blocks(14, m.nbsub, words, m.icasm == 3 ? 203 : 207, m.icasm == 3 ? 204 : 208);
    }
    rec_rewind(13);
    rec_rewind(14);
  }

  rec_rewind(ngf_unit);
  // The unit stays open for a later GF of this run; what it holds is on disk.
  report("(///,44H ****NUMERICAL GREEN'S FUNCTION FILE ON TAPE,I3,5H ****,/,5X,16HMATRIX STORAGE -,I7,16H COMPLEX NUMBERS,///)",
         {ngf_unit, m.imat});
}

}  // namespace orv
