// Routines that the computation sequence and the card loop call but whose
// owners have not landed them yet. Each has a weak do-nothing definition in
// pending.cpp so that everything links; the real routine replaces it, and
// its owner then deletes the entry here and includes the real header in the
// callers (so a signature mismatch shows as a compile error).
//
// Array arguments follow the shared-block convention: p[1] is the first
// element; a section of cmat starting at element k is &cmb.cmat[k - 1].
#pragma once
#include <cstdint>
#include <cstdio>

#include "common/limits.h"

namespace orv {

// ---- Numerical Green's function ---------------------------------------------

// Fill and factorisation of the new part of a model that continues a stored
// numerical Green's function.
void cmngf(cplx* cb, cplx* cc, cplx* cd, int nrb, int neq, int neq2, double rkh, int iexk);
void facgf(cplx* cm, cplx* cb, cplx* cc, cplx* cd, cplx* cx, int* ipiv, int* ix,
           int nsegc, int nsegg, int npatc, int npatg, int neq, int neq2);
// Writes the numerical Green's function file (WG card). Until it lands the
// WG card stops the run (card_wg in control_cards.cpp); its owner replaces
// that stop by compute(Runner::write_ngf).
void gfout();

}  // namespace orv
