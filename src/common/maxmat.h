// The one piece of code that differs between the six programs: the side of
// the matrix store. A program's unit writes ORV_DEFINE_MAXMAT(n) once.
//
// The store is allocated zero-filled when the process starts (untouched
// pages cost no memory, so a large program still runs a small deck on a
// small machine). The work space that the factorisation's library maps
// beyond the store is taken at the same time. A process that cannot have
// either stops before anything else: one line on the error stream naming
// the program, the bytes it needs and the advice to use a program with a
// smaller store; status 2.
#pragma once
#include "common/limits.h"

namespace orv {
// Allocates the store of n*n complex numbers (1-based: element 0 is unused,
// so n*n+1 are allocated), zero-filled, and hands it to cmb.cmat; then makes
// the factorisation's library take its work space (see matrix_store.cpp).
bool allocate_matrix_store(int n);
}

#define ORV_DEFINE_MAXMAT(N)                                               \
  namespace orv {                                                          \
  extern const int maxMAT = (N);                                           \
  static const bool matrix_store_allocated = allocate_matrix_store(N);     \
  }
