// Storage plan of the interaction matrix (fblock) and of the partitioned
// sections of a continued model (fbngf), and the symmetry-mode transform.
#include "matrix/storage_plan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/blocks.h"
#include "common/record_file.h"
#include "common/report.h"

namespace orv {

namespace {

using i64 = std::int64_t;

[[noreturn]] void storage_error(int nrow, int ncol) {
  report("(40H ERROR - INSUFFICIENT STORAGE FOR MATRIX,2I5)", {nrow, ncol});
  stop_run();
}

// Before the fill: the scratch files of an out-of-core plan must fit in the
// working directory. The fill writes nblk blocks of ncol x ncblk to file 11;
// cases 3 and 5 then keep nop modes of nbsub blocks of nrow x ncsub on files
// 11 (rewritten) to 14, so a full disk is found now rather than hours into
// the factorisation.
void check_scratch_space(int nrow, int ncol) {
  const Matpar& m = matpar;
  const i64 fill = record_file_bytes(m.nblk, i64(ncol) * m.ncblk * 16);
  i64 need = fill;
  if (m.icasm == 3 || m.icasm == 5) {
    const i64 modes = record_file_bytes(i64(ncol / nrow) * m.nbsub, i64(nrow) * m.ncsub * 16);
    need = std::max(fill, modes) + 3 * modes;
  }
  const i64 avail = scratch_space_available(14);
  if (avail < 0 || need <= avail) return;
  report("(/,10X,'ERROR - THE SCRATCH FILES OF THE MATRIX NEED',I16,' BYTES BUT THE WORKING',"
         "' DIRECTORY HAS',I16,' BYTES FREE')",
         {need, avail});
  fail_io("orvsolve: the scratch files need " + std::to_string(need) +
          " bytes, the working directory has " + std::to_string(avail) + " bytes free");
}

void print_file_storage() {
  report("(//35H MATRIX FILE STORAGE -  NO. BLOCKS=,I5,19H COLUMNS PER BLOCK=,I5,"
         "23H COLUMNS IN LAST BLOCK=,I5)",
         {matpar.nblk, matpar.ncblk, matpar.nclast});
}

// Blocks of width ncb over n columns: count and width of the last.
void cut_blocks(int n, int ncb, int& nb, int& nlast) {
  nb = (n - 1) / ncb + 1;
  nlast = n - ncb * (nb - 1);
}

// Sylvester's construction of the Hadamard pattern for 2, 4 or 8 cells:
// ssym(i, j) = +-1, row 1 and column 1 all ones, ssym * ssym = nop * I.
void plane_transform(int nop) {
  int ka = 0;
  if (nop == 2) ka = 1;
  else if (nop == 4) ka = 2;
  else if (nop == 8) ka = 3;
  else {
    // Reflections in one, two or three planes give 2, 4 or 8 cells; any
    // other count cannot be transformed.
    report("(' SYMMETRY ERROR - PLANE SYMMETRY WITH',I5,' CELLS (2, 4 OR 8 ALLOWED)')", {nop});
    stop_run();
  }
  ssym(1, 1) = 1.0;
  int kk = 1;
  for (int k = 0; k < ka; ++k) {
    for (int i = 1; i <= kk; ++i) {
      for (int j = 1; j <= kk; ++j) {
        const cplx v = ssym(i, j);
        ssym(i, j + kk) = v;
        ssym(i + kk, j + kk) = -v;
        ssym(i + kk, j) = v;
      }
    }
    kk *= 2;
  }
}

// Rotational transform: ssym(i, j) = exp(j (i-1)(j-1) phaz), phaz =
// 6.2831853072/nop (2 pi to eleven digits, its own value: not the same
// double as tp), for i, j = 2..nop. Row 1 and column 1 are not written
// (the fill and the solution take them as ones). The angle is formed in
// this order of multiplication and not reduced.
void rotation_transform(int nop) {
  const double phaz = 6.2831853072 / nop;
  for (int i = 2; i <= nop; ++i) {
    for (int j = i; j <= nop; ++j) {
      const double arg = (i - 1) * phaz * (j - 1);
      ssym(i, j) = cplx(std::cos(arg), std::sin(arg));
      ssym(j, i) = ssym(i, j);
    }
  }
}

}  // namespace

void fblock(int nrow, int ncol, i64 iresrv, i64 irngf, int isym) {
  const i64 imx1 = iresrv - irngf;
  const i64 nfull = i64(nrow) * ncol;
  Matpar& m = matpar;

  if (nfull <= imx1) {
    // In core: one block of all nrow columns.
    m.nblk = 1;
    m.ncblk = nrow;
    m.nclast = nrow;
    m.imat = int(nfull);
    if (nrow == ncol) {
      m.icasm = 1;
      return;
    }
    m.icasm = 2;
  } else if (nrow == ncol) {
    // On file without symmetry: two blocks are in core at once while the
    // matrix is factored.
    m.icasm = 3;
    const i64 ncb = std::min(iresrv / (2 * i64(ncol)), imx1 / ncol);
    if (ncb < 1) storage_error(nrow, ncol);
    m.ncblk = int(ncb);
    cut_blocks(nrow, m.ncblk, m.nblk, m.nclast);
    m.nbsub = m.nblk;
    m.ncsub = m.ncblk;
    m.nlsub = m.nclast;
    m.imat = int(i64(m.ncblk) * ncol);
    print_file_storage();
    check_scratch_space(nrow, ncol);
    return;
  } else {
    // On file with symmetry. The fill blocks may use the whole store.
    i64 ncb = iresrv / ncol;
    if (ncb < 1) storage_error(nrow, ncol);
    if (ncb > nrow) ncb = nrow;
    m.ncblk = int(ncb);
    cut_blocks(nrow, m.ncblk, m.nblk, m.nclast);
    print_file_storage();
    if (i64(nrow) * nrow <= imx1) {
      m.icasm = 4;
      m.nbsub = 1;
      m.ncsub = nrow;
      m.nlsub = nrow;
      m.imat = int(i64(nrow) * nrow);
      report("(25H SUBMATRICIES FIT IN CORE)");
    } else {
      m.icasm = 5;
      const i64 ncs = std::min(iresrv / (2 * i64(nrow)), imx1 / nrow);
      if (ncs < 1) storage_error(nrow, ncol);
      m.ncsub = int(ncs);
      cut_blocks(nrow, m.ncsub, m.nbsub, m.nlsub);
      report("(38H SUBMATRIX PARTITIONING -  NO. BLOCKS=,I5,19H COLUMNS PER BLOCK=,I5,"
             "23H COLUMNS IN LAST BLOCK=,I5)",
             {m.nbsub, m.ncsub, m.nlsub});
      m.imat = int(i64(m.ncsub) * nrow);
    }
    check_scratch_space(nrow, ncol);
  }

  const int nop = ncol / nrow;
  if (i64(nrow) * nop != ncol) {
    report("(28H SYMMETRY ERROR - NROW,NCOL=,2I5)", {nrow, ncol});
    stop_run();
  }
  if (isym >= 1) {
    plane_transform(nop);
  } else {
    if (nop > max_sym_cells) {
      report("(' SYMMETRY ERROR - ROTATIONAL SYMMETRY WITH',I6,' CELLS, AT MOST',I3,"
             "' CAN BE SOLVED')",
             {nop, max_sym_cells});
      stop_run();
    }
    rotation_transform(nop);
  }
}

void fbngf(int neq, int neq2, i64 iresrv, i64& ib11, i64& ic11, i64& id11, i64& ix11) {
  Matpar& m = matpar;
  const i64 imat = m.imat;
  const i64 iresx = iresrv - imat;
  i64 nbln = i64(neq2) * neq;
  const i64 ndln = i64(neq2) * neq2;
  const i64 nbcd = ndln + 2 * nbln;

  bool blocked = false;
  if (nbcd <= iresx) {
    m.icasx = 1;
    ib11 = imat + 1;
  } else if (m.icasm >= 3 && nbcd <= iresrv && nbln <= iresx) {
    m.icasx = 2;
    ib11 = 1;
  } else {
    // The sections go to scratch files in blocks.
    i64 ir = m.icasm >= 3 ? iresrv : iresx;
    m.icasx = ndln <= ir ? 3 : 4;
    const i64 unit = i64(neq2) + 2 * i64(neq);  // a column of B, of C and of D
    i64 nrc = std::min(ir / (2 * i64(neq2)), ir / unit);
    if (m.icasm >= 3 && neq > 0) nrc = std::min(nrc, iresx / neq);
    if (nrc < 1) {
      report("(55H ERROR - INSUFFICIENT STORAGE FOR INTERACTION MATRICIES,"
             "24H  IRESRV,IMAT,NEQ,NEQ2 =,4I5)",
             {iresrv, imat, neq, neq2});
      stop_run();
    }
    m.nrcblk = int(nrc);
    cut_blocks(neq2, m.nrcblk, m.nbrc, m.nrclast);
    nbln = i64(m.nrcblk) * neq;
    ir -= nbln;
    i64 nrb = ir / neq2;
    if (nrb > neq) nrb = neq;
    m.nrblk = int(nrb);
    cut_blocks(neq, m.nrblk, m.nbrow, m.nrlast);
    ib11 = m.icasm >= 3 ? 1 : imat + 1;
    blocked = true;
  }
  if (!blocked) {
    m.nbrow = 1;
    m.nrblk = neq;
    m.nrlast = neq;
    m.nbrc = 1;
    m.nrcblk = neq2;
    m.nrclast = neq2;
  }
  ic11 = ib11 + nbln;
  id11 = ic11 + nbln;
  ix11 = imat + 1;

  report("(//,35H N.G.F. - NUMBER OF NEW UNKNOWNS IS,I4)", {neq2});
  if (m.icasx != 1) {
    report("(48H FILE STORAGE FOR NEW MATRIX SECTIONS -  ICASX =,I2)", {m.icasx});
    report("(19H B FILLED BY ROWS -,15X,12HNO. BLOCKS =,I3,3X,16HROWS PER BLOCK =,I3,3X,"
           "20HROWS IN LAST BLOCK =,I3)",
           {m.nbrow, m.nrblk, m.nrlast});
    report("(32H B BY COLUMNS, C AND D BY ROWS -,2X,12HNO. BLOCKS =,I3,4X,"
           "15HR/C PER BLOCK =,I3,4X,19HR/C IN LAST BLOCK =,I3)",
           {m.nbrc, m.nrcblk, m.nrclast});
  }
}

}  // namespace orv
