/*
 * Maps the records of the stored Green's function file onto the shared blocks. The counts in the
 * header decide which records exist, how long each is and which stretches of memory it covers, so
 * the header must be packed or unpacked before the other record functions are used. Pieces point
 * straight into the global blocks, which lets one table serve both writing and reading. Two
 * helpers deal with the file's name and its clash with the deck or report.
 */
#include "common/ngf_records.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "common/blocks.h"
#include "common/deck.h"
#include "common/report.h"

namespace orv {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the file layout is little-endian and is copied as it lies in memory");
static_assert(sizeof(int) == 4 && sizeof(double) == 8 && sizeof(cplx) == 16);

namespace {

using i64 = std::int64_t;

// The members of record 1 in their order, handed to f one by one.
template <typename H, typename F>
void header_fields(H& h, F&& f) {
  f(h.nseg), f(h.nsegc), f(h.npat), f(h.npatc);
  f(h.wlam), f(h.fmhz);
  f(h.isymfl), f(h.ignd), f(h.igtyp), f(h.nscrw);
  f(h.epr), f(h.sig), f(h.scrlm), f(h.scrrm);
  f(h.nldcrd), f(h.ncom);
}

// The piece borrows the memory; count is in elements and is turned into bytes here.
template <typename T>
RecPiece piece(T* first, i64 count) {
  return {static_cast<void*>(first), count * i64(sizeof(T))};
}

// Number of symmetric cells, equations over equations per cell: nseg 20, npat 4, nsegc 10, npatc 2
// gives 28 / 14 = 2. An empty cell yields 0 instead of dividing by zero.
int cells(const NgfHeader& h) {
  const int q = h.nsegc + 2 * h.npatc;
  return q > 0 ? (h.nseg + 2 * h.npat) / q : 0;
}

bool same_file(const struct stat& a, std::FILE* f) {
  struct stat b;
  return f && ::fstat(fileno(f), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// Copies member by member, so the bytes follow the order in header_fields; unpacking walks the
// same list, and a change there alters both directions.
void pack_ngf_header(const NgfHeader& h, unsigned char out[ngf_header_bytes]) {
  unsigned char* p = out;
  header_fields(h, [&p](const auto& v) {
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
  });
}

NgfHeader unpack_ngf_header(const unsigned char in[ngf_header_bytes]) {
  NgfHeader h{};
  const unsigned char* p = in;
  header_fields(h, [&p](auto& v) {
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
  });
  return h;
}

// Numbers outside 2..16 give false, including the header record itself.
bool ngf_record_present(int r, const NgfHeader& h) {
  if (r >= 2 && r <= 6) return h.nseg > 0;
  if (r == 7) return h.nseg > 0 && h.nldcrd != 0;
  if (r >= 8 && r <= 12) return h.npat > 0;
  if (r == 14) return h.igtyp == 2;
  if (r == 15) return cells(h) > 1;
  return r == 13 || r == 16;
}

// Gives the length even for an absent record, so presence has to be tested separately. For each
// record with pieces, it must equal the sum of their sizes.
std::int64_t ngf_record_bytes(int r, const NgfHeader& h) {
  const i64 n = h.nseg, p = h.npat, nop = cells(h);
  switch (r) {
    case 2: case 3: return 24 * n;
    case 4: return 16 * n;
    case 5: return 8 * n;
    case 6: return 4 * n;
    case 7: return 16 * n;
    case 8: case 9: return 24 * p;
    case 10: case 11: return 16 * p;
    case 12: return 8 * p;
    case 13: return ngf_plan_bytes;
    case 14: return ngf_grid_bytes;
    case 15: return 16 * nop * nop;
    case 16: return 4 * (n + 2 * p) + i64(sizeof csave.comtxt);
    default: return 0;
  }
}

std::vector<RecPiece> ngf_record_pieces(int r, const NgfHeader& h) {
  const i64 n = h.nseg, np = h.npat;
  // Patch entries run from index ldim - P + 1 up to ldim; the double views
  // of iend1, iend2, itag for those entries start at integer 2(ldim-P+1)-1.
  const int k0 = data.ldim - h.npat + 1;
  // Double k overlays integers 2k-1 and 2k: with ldim 100 and 2 patches, k0 is 99 and the integers
  // run from 197 to 200.
  const i64 v0 = 2 * i64(k0) - 1;
  Data& d = data;
  switch (r) {
    case 2: return {piece(&d.segx[1], n), piece(&d.segy[1], n), piece(&d.segz[1], n)};
    case 3: return {piece(&d.seglen[1], n), piece(&d.segrad[1], n), piece(&d.segdx[1], n)};
    case 4: return {piece(&d.segdy[1], n), piece(&angl.segdz[1], n)};
    case 5: return {piece(&d.iend1[1], n), piece(&d.iend2[1], n)};
    case 6: return {piece(&d.itag[1], n)};
    case 7: return {piece(&zload.zseg[1], n)};
    case 8: return {piece(&d.segx[k0], np), piece(&d.segy[k0], np), piece(&d.segz[k0], np)};
    case 9: return {piece(&d.seglen[k0], np), piece(&d.segrad[k0], np), piece(&d.segdx[k0], np)};
    case 10: return {piece(&d.segdy[k0], np), piece(&angl.segdz[k0], np)};
    case 11: return {piece(&d.iend1[v0], 2 * np), piece(&d.iend2[v0], 2 * np)};
    case 12: return {piece(&d.itag[v0], 2 * np)};
    case 14: {
      Ggrid& g = ggrid;
      return {piece(&g.grd1[0][0][0], 11 * 10 * 4), piece(&g.grd2[0][0][0], 17 * 5 * 4),
              piece(&g.grd3[0][0][0], 9 * 8 * 4),   piece(&g.grdeps, 1),
              piece(&g.drg[1], 3),                  piece(&g.dthg[1], 3),
              piece(&g.r1g[1], 3),                  piece(&g.th1g[1], 3),
              piece(&g.nrg[1], 3),                  piece(&g.nthg[1], 3)};
    }
    case 15: {
      std::vector<RecPiece> v;
      const int nop = cells(h);
      // One piece per column keeps i fastest without assuming the columns are adjacent; nop 2
      // gives two pieces of 32 bytes.
      for (int j = 1; j <= nop; ++j) v.push_back(piece(&ssym(1, j), nop));
      return v;
    }
    case 16:
      return {piece(&save.ipiv[1], n + 2 * np),
              piece(&csave.comtxt[0][0][0], i64(sizeof csave.comtxt))};
    // Record 13 also ends here: it has a length but no pieces, so its caller must supply the
    // bytes.
    default: return {};
  }
}

std::string ngf_file_name() {
  // The explicit length means the field needs no terminator; an all-blank name comes back empty.
  std::string s(ngfnam.ngfile, sizeof ngfnam.ngfile);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Comparing file identity catches links and different spellings of one path. On false, which is
// left untouched.
bool ngf_names_deck_or_report(const std::string& path, std::string& which) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;  // not there: neither of them
  if (same_file(st, deck_file())) {
    which = "INPUT DECK";
    return true;
  }
  if (same_file(st, report_stream())) {
    which = "REPORT";
    return true;
  }
  return false;
}

}  // namespace orv
