/*
 * Restores a stored numerical Green's function from unit 20 into the shared blocks, so that new
 * structure can be added to it. gfil drives the work: it takes the records in file order, and the
 * header comes first because the sizes of later records follow from it. Contents are checked
 * before later steps index or compute with them, and a bad value stops the run through refuse. The
 * factored matrix ends up in cmat or on scratch file 13, depending on the storage case. Last, the
 * geometry is turned back into metres and a summary is printed.
 */
#include "structure/stored_model.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/store_records.h"
#include "common/blocks.h"
#include "common/limits.h"
#include "common/ngf_records.h"
#include "common/record_file.h"
#include "common/report.h"
#include "structure/connections.h"

namespace orv {

namespace {

using i64 = std::int64_t;

std::string file_name;  // the file being read, for the messages

// Used for a file that can be read but whose contents do not fit; missing or cut records go to
// fail_io instead. Since it does not return, code after a check may rely on the condition.
[[noreturn]] void refuse(const std::string& why) {
  report("(2A)", {" ERROR - NUMERICAL GREEN'S FUNCTION FILE REFUSED: ", file_name});
  report("(1X,A)", {why});
  stop_run();
}

std::string num(i64 v) { return std::to_string(v); }

// The next record must be record r of nbytes: a different length is a file
// of another layout (refused); a missing or cut record ends the process.
void expect_record(int r, i64 nbytes) {
  // The length is compared before any data is copied, so a record of another size never reaches
  // the arrays it would fill.
  i64 len = 0;
  if (!rec_peek_length(ngf_unit, len))
    fail_io("orvsolve: end of file on unit 20 (" + file_name + ") where record " + num(r) +
            " is expected");
  if (len != nbytes)
    refuse("RECORD " + num(r) + " HOLDS " + num(len) + " BYTES WHERE " + num(nbytes) +
           " ARE EXPECTED");
  if (!rec_next_complete(ngf_unit))
    fail_io("orvsolve: unit 20 (" + file_name + ") ends inside record " + num(r));
}

// Both the expected size and the destination pieces are worked out from the header, so
// check_header must have accepted it first.
void read_record(int r, const NgfHeader& h) {
  expect_record(r, ngf_record_bytes(r, h));
  const std::vector<RecPiece> p = ngf_record_pieces(r, h);
  if (!rec_read_pieces(ngf_unit, p.data(), int(p.size())))
    fail_io("orvsolve: unit 20 (" + file_name + ") ends inside record " + num(r));
}

bool finite(double v) { return std::isfinite(v); }
bool finite(cplx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// A count of 0 passes without touching the array, which covers a model without patches or without
// segments.
template <typename T>
void require_finite(const T* a, i64 n, const char* what) {
  for (i64 k = 0; k < n; ++k)
    if (!finite(a[k])) refuse(std::string(what) + " HOLD A VALUE THAT IS NOT A NUMBER");
}

// Record 1: the counts must fit this program and describe whole cells.
void check_header(const NgfHeader& h) {
  // The sum is taken in 64 bits because two large counts from the file could overflow an int.
  if (h.nseg < 0 || h.npat < 0 || i64(h.nseg) + h.npat < 1)
    refuse("IT HOLDS " + num(h.nseg) + " SEGMENTS AND " + num(h.npat) + " PATCHES");
  if (i64(h.nseg) + h.npat > data.ldim)
    refuse(num(i64(h.nseg) + h.npat) + " SEGMENTS AND PATCHES EXCEED THE LIMIT OF " +
           num(data.ldim));
  // A segment carries one unknown and a patch two. For 12 segments and 4 patches neq is 20; a cell
  // of 3 segments and 1 patch has npeq 5, giving 4 cells, and both counts must then be 4 times
  // those of the cell.
  const i64 neq = i64(h.nseg) + 2 * i64(h.npat);
  const i64 npeq = i64(h.nsegc) + 2 * i64(h.npatc);
  // The test npeq < 1 stands before the remainder and the quotients, so they are never evaluated
  // with a zero divisor.
  if (h.nsegc < 0 || h.nsegc > h.nseg || h.npatc < 0 || h.npatc > h.npat || npeq < 1 ||
      neq % npeq != 0 || neq / npeq > 16 || i64(h.nseg) != neq / npeq * h.nsegc ||
      i64(h.npat) != neq / npeq * h.npatc)
    refuse("A SYMMETRIC CELL OF " + num(h.nsegc) + " SEGMENTS AND " + num(h.npatc) +
           " PATCHES DOES NOT DIVIDE THE STRUCTURE INTO AT MOST 16 CELLS");
  // Written as negated comparisons so that a value that is not a number fails as well; the
  // separate finite test removes infinity.
  if (!(h.wlam > 0.0) || !finite(h.wlam) || !(h.fmhz > 0.0) || !finite(h.fmhz))
    refuse("THE WAVELENGTH OR THE FREQUENCY IS NOT A POSITIVE NUMBER");
  if ((h.ignd != 1 && h.ignd != 2) || h.igtyp < 0 || h.igtyp > 2 || h.nscrw < 0 ||
      !finite(h.epr) || !finite(h.sig) || !finite(h.scrlm) || !finite(h.scrrm))
    refuse("THE GROUND PARAMETERS ARE NOT ONES A GN CARD GIVES");
  if (h.nldcrd < 0 || h.nldcrd > maxLD)
    refuse("ITS COUNT OF LOADING CARDS " + num(h.nldcrd) + " IS NOT 0 TO " + num(maxLD));
  // print_summary uses this count to index the stored comment lines.
  if (h.ncom < 0 || h.ncom > 5)
    refuse("ITS COUNT OF COMMENT CARDS " + num(h.ncom) + " IS NOT 0 TO 5");
}

// Records 2 to 12: values and connection codes.
void check_structure(const NgfHeader& h) {
  const i64 n = h.nseg, np = h.npat;
  require_finite(&data.segx[1], n, "SEGMENT CENTRES");
  require_finite(&data.segy[1], n, "SEGMENT CENTRES");
  require_finite(&data.segz[1], n, "SEGMENT CENTRES");
  require_finite(&data.segdx[1], n, "SEGMENT DIRECTIONS");
  require_finite(&data.segdy[1], n, "SEGMENT DIRECTIONS");
  require_finite(&angl.segdz[1], n, "SEGMENT DIRECTIONS");
  for (int i = 1; i <= h.nseg; ++i) {
    // At this point seglen still holds a length in wavelengths; to_metres later reuses the array
    // for a coordinate.
    if (!(data.seglen[i] > 0.0) || !finite(data.seglen[i]) || !(data.segrad[i] > 0.0) ||
        !finite(data.segrad[i]))
      refuse("SEGMENT " + num(i) + " HAS NO POSITIVE LENGTH AND RADIUS");
    for (int e = 1; e <= 2; ++e) {
      const int c = e == 1 ? data.iend1[i] : data.iend2[i];
      // Codes from -nseg to nseg, 0 included, are accepted, and those above 10000 must name an
      // existing patch: 10003 needs at least 3 patches.
      const bool ok = (c >= -h.nseg && c <= h.nseg) || (c > 10000 && c - 10000 <= h.npat);
      if (!ok) refuse("SEGMENT " + num(i) + " HAS THE CONNECTION CODE " + num(c));
    }
  }
  if (h.nldcrd != 0) require_finite(&zload.zseg[1], n, "SEGMENT LOADS");
  // Patches fill the arrays downwards from ldim. With ldim 100 and 3 patches k0 is 98, where patch
  // 3 lies, and patch 1 is at 100.
  const int k0 = data.ldim - h.npat + 1;
  for (double* a : {data.segx, data.segy, data.segz, data.seglen, data.segrad, data.segdx,
                    data.segdy, angl.segdz})
    require_finite(&a[k0], np, "PATCH DATA");
  for (int k = k0; k <= data.ldim; ++k) {
    if (!finite(tan2x(k)) || !finite(tan2y(k)) || !finite(tan2z(k)))
      refuse("PATCH DATA HOLD A VALUE THAT IS NOT A NUMBER");
    if (!(parea(k) > 0.0)) refuse("PATCH " + num(data.ldim + 1 - k) + " HAS NO POSITIVE AREA");
  }
}

// Record 13: the plan must be one the planner makes for this structure, and
// it must fit this program's store.
void check_plan(const int* pl, const NgfHeader& h) {
  const int icasm = pl[0], nblk = pl[1], ncblk = pl[2], nclast = pl[3];
  const int nbsub = pl[4], ncsub = pl[5], nlsub = pl[6], imat = pl[7];
  const i64 neq = i64(h.nseg) + 2 * i64(h.npat);
  const i64 npeq = i64(h.nsegc) + 2 * i64(h.npatc);
  const i64 nop = neq / npeq;
  const i64 store = iresrv();
  // Cases 1 and 3 belong to a structure of one cell, cases 2, 4 and 5 to one of several.
  if (icasm < 1 || icasm > 5 || (nop == 1) != (icasm == 1 || icasm == 3))
    refuse("ITS STORAGE CASE " + num(icasm) + " DOES NOT SUIT " + num(nop) + " SYMMETRIC CELLS");
  // Blocks are ncblk columns wide except the last, which has nclast: 25 columns in blocks of 10
  // need nblk 3 and nclast 5.
  if (nblk < 1 || ncblk < 1 || nclast < 1 || nclast > ncblk ||
      i64(nblk - 1) * ncblk + nclast != npeq)
    refuse("ITS FILL BLOCKS DO NOT COVER THE " + num(npeq) + " COLUMNS OF THE MATRIX");
  // In cases 1 and 2 the whole matrix is held in the store at once, so the factor block fields are
  // not examined.
  if (icasm <= 2) {
    if (imat != neq * npeq || neq * npeq > store)
      refuse("ITS MATRIX OF " + num(neq * npeq) + " COMPLEX NUMBERS (CASE " + num(icasm) +
             ") DOES NOT FIT THIS PROGRAM'S STORE OF " + num(store));
    return;
  }
  // Case 4 handles one full mode matrix at a time, so a single block must span the npeq columns
  // and only npeq squared numbers need room.
  if (icasm == 4) {
    if (nbsub != 1 || ncsub != npeq || nlsub != npeq || imat != npeq * npeq ||
        npeq * npeq > store)
      refuse("ITS MODE MATRICES OF " + num(npeq * npeq) + " COMPLEX NUMBERS (CASE 4) DO NOT FIT " +
             "THIS PROGRAM'S STORE OF " + num(store));
    return;
  }
  if (nbsub < 1 || ncsub < 1 || nlsub < 1 || nlsub > ncsub ||
      i64(nbsub - 1) * ncsub + nlsub != npeq)
    refuse("ITS FACTOR BLOCKS DO NOT COVER THE " + num(npeq) + " COLUMNS OF THE MATRIX");
  // Room is required for two factor blocks together: npeq 300 with ncsub 50 needs 30000 complex
  // numbers.
  if (2 * npeq * ncsub > store || imat < 1 || imat > store)
    refuse("ITS BLOCKS OF " + num(npeq * ncsub) + " COMPLEX NUMBERS (CASE " + num(icasm) +
           ") DO NOT FIT THIS PROGRAM'S STORE OF " + num(store));
}

// Record 14: the grids have fixed shapes.
void check_grids() {
  const Ggrid& g = ggrid;
  // Entry 0 is padding, as the grids are numbered from 1. The element counts passed to
  // require_finite below rest on these same shapes.
  const int nr[4] = {0, 11, 17, 9}, nt[4] = {0, 10, 5, 8};
  for (int k = 1; k <= 3; ++k) {
    if (g.nrg[k] != nr[k] || g.nthg[k] != nt[k] || !(g.drg[k] > 0.0) || !(g.dthg[k] > 0.0) ||
        !finite(g.drg[k]) || !finite(g.dthg[k]) || !finite(g.r1g[k]) || !finite(g.th1g[k]))
      refuse("ITS SOMMERFELD GRID " + num(k) + " IS NOT ONE THIS PROGRAM MAKES");
  }
  require_finite(&g.grd1[0][0][0], 11 * 10 * 4, "SOMMERFELD GRIDS");
  require_finite(&g.grd2[0][0][0], 17 * 5 * 4, "SOMMERFELD GRIDS");
  require_finite(&g.grd3[0][0][0], 9 * 8 * 4, "SOMMERFELD GRIDS");
  if (!finite(g.grdeps)) refuse("SOMMERFELD GRIDS HOLD A VALUE THAT IS NOT A NUMBER");
}

// Record 16: each mode's pivots index its own rows; on file (cases 3 and 5)
// they are a permutation of them.
void check_pivots(int icasm, int npeq, int nop) {
  std::vector<char> seen;
  for (int k = 1; k <= nop; ++k) {
    seen.assign(std::size_t(npeq) + 1, 0);
    for (int i = 1; i <= npeq; ++i) {
      // Pivots are stored mode after mode, but each value is a row number within its own mode,
      // from 1 to npeq.
      const int p = save.ipiv[i64(k - 1) * npeq + i];
      // The range test comes first and guards the index into seen. With npeq 4, pivots 2, 2, 3, 4
      // pass in case 1 but are refused in case 3.
      if (p < 1 || p > npeq || ((icasm == 3 || icasm == 5) && seen[std::size_t(p)]))
        refuse("ITS PIVOT " + num(i64(k - 1) * npeq + i) + " IS NOT A ROW OF ITS MODE MATRIX");
      seen[std::size_t(p)] = 1;
    }
  }
}

// Segments back to the two end points in metres (the form the geometry
// section holds while cards are read): end 1 to segx, segy, segz, end 2 to
// seglen, segdx, segdy; patches to metres.
void to_metres(const NgfHeader& h) {
  const double wl = data.wlam;
  for (int i = 1; i <= h.nseg; ++i) {
    // The old values are copied out first because the arrays for length and directions are
    // overwritten with end 2. With wl 10, centre x 0.5, length 0.2 and direction (1, 0, 0), xc is
    // 5 and hl is 1, so the ends lie at x = 4 and x = 6.
    const double xc = data.segx[i] * wl, yc = data.segy[i] * wl, zc = data.segz[i] * wl;
    const double hl = wl * data.seglen[i] * 0.5;
    const double dx = data.segdx[i], dy = data.segdy[i], dz = angl.segdz[i];
    data.segx[i] = xc - hl * dx;
    data.segy[i] = yc - hl * dy;
    data.segz[i] = zc - hl * dz;
    data.seglen[i] = xc + hl * dx;
    data.segdx[i] = yc + hl * dy;
    data.segdy[i] = zc + hl * dz;
    data.segrad[i] = wl * data.segrad[i];
  }
  for (int k = data.ldim - h.npat + 1; k <= data.ldim; ++k) {
    data.segx[k] *= wl;
    data.segy[k] *= wl;
    data.segz[k] *= wl;
    // An area takes the wavelength squared; the unit tangents have no dimension and stay as they
    // are.
    parea(k) *= wl * wl;
  }
}

// Whether the squared distance of (x, y, z) from the origin, taken four times,
// is finite in metres and in wavelengths: the distance between any two
// points of the model is then finite when squared too.
bool within_reach(double x, double y, double z, double wl) {
  const double r2 = x * x + y * y + z * z;
  const double w = 1.0 / wl;
  // Two points are at most twice the larger radius apart, hence the factor 4 on the square.
  // Dividing by wl in two steps avoids an overflow of w * w alone: with w = 1e160 and r2 = 1e-300
  // the product is finite, though w * w is not.
  return finite(4.0 * r2) && finite(4.0 * (r2 * w) * w);
}

// Values of the file are finite, but absurd ones give ends, lengths, areas or
// distances that are not once they are in metres, or whose squares are not:
// the file is refused naming the first such value.
void check_derived_values(const NgfHeader& h) {
  // Must run after to_metres, since it reads end 2 from seglen, segdx and segdy.
  const double wl = data.wlam;
  auto require = [](bool ok, const std::string& what) {
    if (!ok) refuse(what + " IS NOT A FINITE NUMBER");
  };
  for (int i = 1; i <= h.nseg; ++i) {
    const double x1 = data.segx[i], y1 = data.segy[i], z1 = data.segz[i];
    const double x2 = data.seglen[i], y2 = data.segdx[i], z2 = data.segdy[i];
    const std::string seg = " OF SEGMENT " + num(i);
    require(finite(x1) && finite(y1) && finite(z1) && finite(x2) && finite(y2) && finite(z2),
            "AN END" + seg);
    require(finite(data.segrad[i]), "THE RADIUS" + seg);
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    // The sum of squares is tested, because finite ends can still have a squared distance that
    // overflows.
    require(finite(dx * dx + dy * dy + dz * dz), "THE LENGTH" + seg);
    require(within_reach(x1, y1, z1, wl) && within_reach(x2, y2, z2, wl),
            "THE DISTANCE FROM THE ORIGIN" + seg);
  }
  for (int k = data.ldim - h.npat + 1; k <= data.ldim; ++k) {
    const std::string pat = " OF PATCH " + num(data.ldim + 1 - k);
    const double x = data.segx[k], y = data.segy[k], z = data.segz[k];
    require(finite(x) && finite(y) && finite(z), "THE CENTRE" + pat);
    require(finite(parea(k)), "THE AREA" + pat);
    require(within_reach(x, y, z, wl), "THE DISTANCE FROM THE ORIGIN" + pat);
    const double t1x = tan1x(k), t1y = tan1y(k), t1z = tan1z(k);
    const double t2x = tan2x(k), t2y = tan2y(k), t2z = tan2z(k);
    require(finite(t1x * t1x + t1y * t1y + t1z * t1z) && finite(t2x * t2x + t2y * t2y + t2z * t2z),
            "A TANGENT VECTOR" + pat);
    // Finite tangents do not ensure a finite cross product, so its three components are tested
    // separately.
    require(finite(t1y * t2z - t1z * t2y) && finite(t1z * t2x - t1x * t2z) &&
                finite(t1x * t2y - t1y * t2x),
            "THE NORMAL" + pat);
  }
}

// Copies n matrix records of nbytes each from unit 20 to scratch file 13.
void copy_mode_records(int n, i64 nbytes) {
  // cmat serves as a buffer for one mode matrix at a time and is overwritten by the next; the
  // copies that remain are those on file 13.
  for (int k = 1; k <= n; ++k) {
    expect_record(17, nbytes);
    rec_read_or_fail(ngf_unit, &cmb.cmat[1], nbytes);
    // A double precision complex number takes 16 bytes, so this is the element count of the
    // record.
    require_finite(&cmb.cmat[1], nbytes / 16, "THE MATRIX RECORDS");
    rec_write(13, &cmb.cmat[1], nbytes);
  }
}

// The block records of cases 3 and 5 (per mode nbsub forward blocks, then
// the same reversed): a missing one is reported with the end-of-file line of
// the block reader. Only the columns a block holds are checked: the last
// block's columns beyond nlsub are stale store contents, written full width.
void copy_block_records(int npeq) {
  // The block sizes come from matpar, so gfil has to restore the plan before calling this.
  const Matpar& m = matpar;
  const i64 elements = i64(npeq) * m.ncsub, nbytes = elements * 16;
  for (int l = 1; l <= 2 * m.nbsub; ++l) {
    i64 len = 0;
    // A record that cannot be found is let through here, so that blckin reports it.
    if (rec_peek_length(ngf_unit, len) && len != nbytes)
      refuse("A MATRIX BLOCK RECORD HOLDS " + num(len) + " BYTES WHERE " + num(nbytes) +
             " ARE EXPECTED");
    blckin(cmb.cmat, ngf_unit, 1, 2 * elements, 1, 206);
    // The short block closes the forward run and opens the reversed one. With nbsub 3 the blocks
    // come as 1, 2, 3, 3, 2, 1, so records 3 and 4 hold nlsub useful columns.
    const bool last = l == m.nbsub || l == m.nbsub + 1;
    require_finite(&cmb.cmat[1], i64(npeq) * (last ? m.nlsub : m.ncsub), "THE MATRIX RECORDS");
    blckot(cmb.cmat, 13, 1, 2 * elements, 1, 205);
  }
}

void print_summary(const NgfHeader& h, int nop) {
  const char* stars1 = "(5X,50H**************************************************, 34H**********************************)";
  const char* side = "(5X,2H**,80X,2H**)";
  report("(////)");
  report(stars1);
  report(stars1);
  report(side);
  report("(5X,29H** NUMERICAL GREEN'S FUNCTION,53X,2H**,/,5X,17H** NO. SEGMENTS =,I4,10X,13HNO. PATCHES =,I4,34X,2H**)",
         {h.nseg, h.npat});
  if (nop > 1) report("(5X,27H** NO. SYMMETRIC SECTIONS =,I4,51X,2H**)", {nop});
  // Formed in 64 bits, as the product q * e printed below can exceed an int.
  const i64 q = i64(h.nsegc) + 2 * i64(h.npatc), e = i64(h.nseg) + 2 * i64(h.npat);
  report("(5X,34H** N.G.F. MATRIX -  CORE STORAGE =,I7,23H COMPLEX NUMBERS,  CASE,I2,16X,2H**)",
         {matpar.imat, matpar.icasm});
  if (matpar.icasm > 2)
    report("(5X,2H**,19X,13HMATRIX SIZE =,I7,16H COMPLEX NUMBERS,25X,2H**)", {q * e});
  report("(5X,14H** FREQUENCY =,1P,E12.5,5H MHZ.,51X,2H**)", {h.fmhz});
  if (h.ignd == 2) {
    if (h.igtyp == 1) report("(5X,17H** PERFECT GROUND,65X,2H**)");
    if (h.igtyp == 0)
      report("(5X,55H** FINITE GROUND.  REFLECTION COEFFICIENT APPROXIMATION,27X,2H**)");
    if (h.igtyp == 2) report("(5X,38H** FINITE GROUND.  SOMMERFELD SOLUTION,44X,2H**)");
    if (h.igtyp != 1)
      report("(5X,44H** GROUND PARAMETERS - DIELECTRIC CONSTANT =,1P,    E12.5,26X,2H**,/,5X,2H**,21X,14HCONDUCTIVITY =,E12.5,8H MHOS/M.,  25X,2H**)",
             {h.epr, h.sig});
  }
  report(side);
  for (int k = 1; k <= h.ncom; ++k) {
    std::vector<FItem> words;
    // The length is given explicitly, so each word is taken as exactly four characters without
    // relying on a terminator.
    for (int w = 0; w < 19; ++w) words.emplace_back(std::string(csave.comtxt[k - 1][w], 4));
    report("(5X,3H** ,19A4,3H **)", words);
  }
  report(side);
  report(stars1);
  report(stars1);
  report("(////)");
}

// Expects the two-end form in metres that to_metres leaves, with end 2 in seglen, segdx and segdy.
void print_segment_ends(int nseg) {
  ReportTable table("NUMERICAL GREEN'S FUNCTION DATA");
  report("(39X,31HNUMERICAL GREEN'S FUNCTION DATA,/,41X,27HCOORDINATES OF SEGMENT ENDS,/,51X,8H(METERS),/,5X,4HSEG.,11X,19H- - - END ONE - - -,26X,19H- - - END TWO - - -,/,6X,3HNO.,6X,1HX,14X,1HY,14X,1HZ,14X,1HX,14X,1HY,14X,1HZ)");
  for (int i = 1; i <= nseg; ++i)
    report("(1X,I7,1P,6E15.6)", {i, data.segx[i], data.segy[i], data.segz[i], data.seglen[i],
                                 data.segdx[i], data.segdy[i]});
}

}  // namespace

// The steps depend on their order: records can only be taken in sequence, the plan must be in
// matpar before blocks are copied, and wlam must be set before the geometry is scaled. A nonzero
// iptab adds the table of segment ends.
void gfil(int iptab) {
  file_name = ngf_file_name();
  std::string which;
  // The name is compared with the run's own deck and report before the file is opened.
  if (ngf_names_deck_or_report(file_name, which)) {
    report("(2A)", {" ERROR - GF CARD: THE NUMERICAL GREEN'S FUNCTION FILE IS THE ",
                    which + " " + file_name});
    stop_run();
  }
  if (!rec_open(ngf_unit, file_name, RecOpen::existing)) {
    report("(2A)", {"ERROR opening NGF-file : ", std::string(ngfnam.ngfile, sizeof ngfnam.ngfile)});
    stop_run();
  }
  rec_rewind(ngf_unit);

  unsigned char head[ngf_header_bytes];
  expect_record(1, ngf_header_bytes);
  rec_read_or_fail(ngf_unit, head, ngf_header_bytes);
  const NgfHeader h = unpack_ngf_header(head);
  check_header(h);
  const int neq = h.nseg + 2 * h.npat;
  const int npeq = h.nsegc + 2 * h.npatc;
  // The division is exact and npeq at least 1, both ensured by check_header.
  const int nop = neq / npeq;

  // Some of these records are optional, and the header tells which; an absent one is skipped
  // without advancing the file.
  for (int r = 2; r <= 12; ++r)
    if (ngf_record_present(r, h)) read_record(r, h);
  check_structure(h);

  int plan[8];
  expect_record(13, ngf_plan_bytes);
  rec_read_or_fail(ngf_unit, plan, ngf_plan_bytes);
  check_plan(plan, h);
  if (ngf_record_present(14, h)) {
    read_record(14, h);
    check_grids();
    // The grid values are now the file's: the structure loop empties the
    // interpolation cache once the geometry section returns.
  }
  if (ngf_record_present(15, h)) {
    read_record(15, h);
    for (int j = 1; j <= nop; ++j) require_finite(&ssym(1, j), nop, "THE SYMMETRY TRANSFORM");
  }
  read_record(16, h);
  check_pivots(plan[0], npeq, nop);

  // The restored blocks.
  Matpar& m = matpar;
  // The counts and the plan are copied to the shared blocks only after the records before the
  // matrix have passed their checks.
  m.icasm = plan[0];
  m.nblk = plan[1];
  m.ncblk = plan[2];
  m.nclast = plan[3];
  m.nbsub = plan[4];
  m.ncsub = plan[5];
  m.nlsub = plan[6];
  m.imat = plan[7];
  data.nsegg = h.nseg;
  data.nsegc = h.nsegc;
  data.npatg = h.npat;
  data.npatc = h.npatc;
  data.isymfl = h.isymfl;
  data.wlam = h.wlam;
  save.fmhz = h.fmhz;
  gnd.ignd = h.ignd;
  gnd.igtyp = h.igtyp;
  gnd.nscrw = h.nscrw;
  save.epr = h.epr;
  save.sig = h.sig;
  save.scrlm = h.scrlm;
  save.scrrm = h.scrrm;
  zload.nldngf = h.nldcrd;
  save.ncom = h.ncom;
  data.nseg = h.nseg;
  data.npat = h.npat;
  // New segments and patches are numbered after the stored ones. The loading code starts at nsegn
  // and so leaves the stored loads alone.
  data.nsegn = h.nseg + 1;
  data.npatn = h.npat + 1;

  // The factored matrix.
  if (m.icasm <= 2) {
    const i64 nbytes = i64(neq) * npeq * 16;
    expect_record(17, nbytes);
    rec_read_or_fail(ngf_unit, &cmb.cmat[1], nbytes);
    require_finite(&cmb.cmat[1], i64(neq) * npeq, "THE MATRIX RECORDS");
  } else {
    // Larger cases pass the factors on to scratch file 13, which is rewound before writing and
    // again afterwards so that reading starts at its first record.
    rec_rewind(13);
    if (m.icasm == 4) {
      copy_mode_records(nop, i64(npeq) * npeq * 16);
    } else {
      // Case 3 has a single cell and so one set of blocks; case 5 has one set for each of the nop
      // modes.
      const int modes = m.icasm == 3 ? 1 : nop;
      for (int k = 1; k <= modes; ++k) copy_block_records(npeq);
    }
    rec_rewind(13);
  }
  rec_rewind(ngf_unit);

  // Comes after check_structure, which needs the lengths in wavelengths, and before the checks of
  // the derived values in metres.
  to_metres(h);
  check_derived_values(h);
  int bad = 0, bad_end = 0;
  // The kinds of the segment ends are rebuilt from the connection codes; a code that cannot be
  // resolved refuses the file, naming the segment and the code at the failing end.
  if (!end_kinds_from_codes(h.nseg, bad, bad_end))
    refuse("SEGMENT " + num(bad) + " HAS THE CONNECTION CODE " +
           num(bad_end == 1 ? data.iend1[bad] : data.iend2[bad]));

  print_summary(h, nop);
  if (iptab != 0) print_segment_ends(h.nseg);
}

}  // namespace orv
