// Records of the matrix store: one stretch of consecutive complex elements
// of the store (a block of matrix columns) written to, or read from, a
// record file as one record. The out-of-core fill, factorisation and
// solution keep their column blocks on the scratch files this way, and the
// stored-model file carries the matrix in such records. (The shared blocks
// of the run are another thing: common/blocks.h.)
#pragma once
#include <cstdint>

#include "common/limits.h"

namespace orv {

// Writes elements (ix1+1)/2 .. (ix2+1)/2 of cm (ix1, ix2 count real words,
// two per complex element) as one record to unit nunit. nblks and neof are
// not used.
void blckot(cplx* cm, int nunit, std::int64_t ix1, std::int64_t ix2, int nblks, int neof);

// Reads nblks records from unit nunit, each into the same elements. At end of
// file it reports "EOF ON UNIT" with nunit, nblks and neof (the number of the
// calling site) and stops the run.
void blckin(cplx* cm, int nunit, std::int64_t ix1, std::int64_t ix2, int nblks, int neof);

}  // namespace orv
