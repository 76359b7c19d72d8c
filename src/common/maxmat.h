// The one piece of code that differs between the six programs: the side of
// the matrix store. A program's unit writes ORV_DEFINE_MAXMAT(n) once.
//
// The store is a zero-initialised static array; untouched pages cost no
// memory, so a large program still runs a small deck on a small machine.
#pragma once
#include "common/limits.h"

namespace orv {
// 1-based: element 0 is unused, cmat_store[1..maxMAT^2] is the store.
extern cplx cmat_store[];
}

#define ORV_DEFINE_MAXMAT(N)                                               \
  namespace orv {                                                          \
  extern const int maxMAT = (N);                                           \
  cplx cmat_store[std::int64_t(N) * std::int64_t(N) + 1];                  \
  }
