// Array limits of the system. Five are the same for every program; maxMAT is
// fixed by each program's own unit (see maxmat.h) so the code compiles once.
#pragma once
#include <complex>
#include <cstdint>

namespace orv {

using cplx = std::complex<double>;

constexpr int maxSEG = 30000;  // segments plus patches
constexpr int maxLD = 3000;    // LD cards kept
constexpr int maxEX = 256;     // voltage sources of each kind
constexpr int maxTL = 256;     // NT and TL cards
constexpr int maxJ = 361;      // entries of one junction list
// Extra unknowns of a model that continues a stored numerical Green's
// function: one per stored segment joined to new wires (at most 50), two per
// stored patch they touch (at most 10).
constexpr int max_extra_unknowns = 50 + 2 * 10;

// Side of the in-memory matrix store: cmat holds maxMAT*maxMAT complex
// numbers. Defined by the program's unit (or a test's), not by the library.
extern const int maxMAT;

// Store size in complex numbers handed to the storage planners (maxMAT^2),
// 64-bit because 10900^2 exceeds 2^31 / 16 bytes arithmetic in places.
inline std::int64_t iresrv() { return std::int64_t(maxMAT) * maxMAT; }

}  // namespace orv
