// The record layout of the numerical Green's function file (unit 20), shared
// by its writer (solution/ngf_write.h) and its reader
// (structure/stored_model.h) so that the two agree record by record.
//
// Sequential binary records framed by their byte length (common/record_file.h);
// integers 4-byte and doubles 8-byte little-endian, a complex value two
// doubles. With N segments, P patches, E = N + 2P equations, Q = nsegc +
// 2 npatc per symmetric cell and nop = E / Q cells:
//
//   1  always          N, nsegc, P, npatc; wlam, fmhz; isymfl, ignd, igtyp,
//                      nscrw; epr, sig, scrlm, scrrm; nldcrd, ncom     88
//   2  N > 0           segx, segy, segz (1..N)                        24N
//   3  N > 0           seglen, segrad, segdx                          24N
//   4  N > 0           segdy, segdz                                   16N
//   5  N > 0           iend1, iend2 (integers)                         8N
//   6  N > 0           itag                                            4N
//   7  N > 0, nldcrd   zseg (complex)                                 16N
//   8  P > 0           patch centres x, y, z over ldim-P+1 .. ldim    24P
//   9  P > 0           tan1x, parea, tan1y                            24P
//  10  P > 0           tan1z, segdz (orientation sign)                16P
//  11  P > 0           tan2x, tan2y (the double views)                16P
//  12  P > 0           tan2z                                           8P
//  13  always          icasm, nblk, ncblk, nclast, nbsub, ncsub, nlsub,
//                      imat                                            32
//  14  igtyp = 2       the ggrid block in member order              17224
//  15  nop > 1         ssym(i, j), j, i = 1..nop, i fastest       16 nop^2
//  16  always          ipiv(1..E), comtxt (19 x 5 slots of 8)     4E + 760
//  17.. the factored matrix: cases 1, 2 one record of E*Q elements; case 4
//      nop records of Q*Q; cases 3, 5 per mode (one in case 3) nbsub forward
//      and nbsub reversed block records of Q*ncsub elements.
//
// Lengths are in wavelengths (areas in square wavelengths) of the frequency
// of the factorisation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/record_file.h"

namespace orv {

// File number of the numerical Green's function file.
constexpr int ngf_unit = 20;

// Record 1.
struct NgfHeader {
  int nseg, nsegc, npat, npatc;
  double wlam, fmhz;
  int isymfl, ignd, igtyp, nscrw;
  double epr, sig, scrlm, scrrm;
  int nldcrd, ncom;
};
constexpr int ngf_header_bytes = 88;
void pack_ngf_header(const NgfHeader& h, unsigned char out[ngf_header_bytes]);
NgfHeader unpack_ngf_header(const unsigned char in[ngf_header_bytes]);

// Record 13: icasm, nblk, ncblk, nclast, nbsub, ncsub, nlsub, imat.
constexpr int ngf_plan_bytes = 32;
constexpr int ngf_grid_bytes = 17224;

// Whether record r (2..16) is present for the counts of record 1.
bool ngf_record_present(int r, const NgfHeader& h);
// Byte length of record r (2..16); 16-bit safe 64-bit arithmetic.
std::int64_t ngf_record_bytes(int r, const NgfHeader& h);
// The pieces of record r (2..12, 14, 15, 16) in the shared blocks, for
// writing from them or reading into them. The counts must already be known
// to fit the arrays.
std::vector<RecPiece> ngf_record_pieces(int r, const NgfHeader& h);

// The file name of ngfnam without its trailing blanks.
std::string ngf_file_name();

// True when path names the same file (device and inode) as the open deck
// or the open report; which is then "INPUT DECK" or "REPORT".
bool ngf_names_deck_or_report(const std::string& path, std::string& which);

}  // namespace orv
