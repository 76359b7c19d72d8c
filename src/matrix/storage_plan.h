// Matrix storage plan: whether the interaction matrix is held whole in the
// matrix store or in column blocks on scratch files, how the blocks are cut,
// and the transform between symmetric cells and symmetry modes.
//
// Sizes are counted in complex numbers (elements of the store); every
// product of equation counts is formed in 64-bit arithmetic.
#pragma once
#include <cstdint>

namespace orv {

// Plan for an ordinary structure. The matrix has nrow columns (observation
// points of one symmetric cell, npeq) of ncol rows (all equations, neq);
// iresrv is the store size, irngf the part kept free for a later run's new
// sections (0, or maxMAT^2/2 after WG); isym the symmetry flag (>= 1 plane,
// otherwise rotational when there is more than one cell). Writes matpar
// (icasm, nblk, ncblk, nclast, imat; nbsub, ncsub, nlsub in cases 3-5) and,
// in cases 2, 4 and 5, smat.ssym. Prints the file-storage lines; ends the
// run when the store cannot hold one column block, when the cell count does
// not divide the equations, or for a symmetry the transform cannot hold.
void fblock(int nrow, int ncol, std::int64_t iresrv, std::int64_t irngf, int isym);

// Plan for the new sections B (neq by neq2), C (neq2 by neq) and D (neq2 by
// neq2) of a model that continues a stored numerical Green's function of
// neq equations whose own plan (icasm, imat) is already in matpar. Writes
// icasx and the row/column blocking of matpar, and returns the 1-based
// store elements where B, C, D and the work section X start. Prints the
// plan; ends the run when the sections cannot be blocked.
void fbngf(int neq, int neq2, std::int64_t iresrv, std::int64_t& ib11,
           std::int64_t& ic11, std::int64_t& id11, std::int64_t& ix11);

// Rotational symmetry beyond this many cells is refused (ssym is 16 by 16).
constexpr int max_sym_cells = 16;

}  // namespace orv
