// The shared blocks: all state that passes between routines. Each block is
// one plain struct that exists once for the run (defined in blocks.cpp) and
// starts zero-filled, except the grid parameters of ggrid.
//
// Indexing: every array member is declared with one extra leading element and
// is indexed from 1 exactly as documented; element 0 is never used. An array
// handed to a routine as an argument is a pointer p with p[1] its first
// element, so a section starting at element k of a block array is passed as
// &array[k - 1].
//
// Multi-dimensional members are stored as Fortran would (first index fastest)
// and are reached through the small accessors at the end of this header.
#pragma once
#include <cstdint>
#include <cstring>

#include "common/constants.h"
#include "common/limits.h"

namespace orv {

// An 8-byte slot that holds either an integer or a double, as the source
// element's end conditions and a patch's second tangent share storage.
struct Slot8 {
  unsigned char bytes[8];
  int as_int() const { int v; std::memcpy(&v, bytes, sizeof v); return v; }
  double as_double() const { double v; std::memcpy(&v, bytes, sizeof v); return v; }
  void set_int(int v) { std::memset(bytes, 0, 8); std::memcpy(bytes, &v, sizeof v); }
  void set_double(double v) { std::memcpy(bytes, &v, sizeof v); }
};

// The structure. Segment i at index i (1..nseg), patch p at index ldim+1-p.
// Metres while the geometry is read, wavelengths while a frequency runs.
struct Data {
  double segx[maxSEG + 1];    // segment: x of centre (x of end 1 while read); patch: x of centre
  double segy[maxSEG + 1];    // y of centre (end 1 while read)
  double segz[maxSEG + 1];    // z of centre (end 1 while read)
  double seglen[maxSEG + 1];  // segment length (x of end 2 while read); patch: tan1x
  double segrad[maxSEG + 1];  // wire radius; patch: parea, the patch area
  double segdx[maxSEG + 1];   // direction cosine x, end 1 to end 2 (y of end 2 while read); patch: tan1y
  double segdy[maxSEG + 1];   // direction cosine y (z of end 2 while read); patch: tan1z
  double wlam;                // wavelength, metres: cvel/fmhz
  // End connections: 0 free; -j joined to end 1 of j (iend1) / end 2 of j
  // (iend2); +j the opposite end kind; i itself: on the ground plane;
  // 10000+p: joined to patch p. Twice maxSEG integers so that a patch entry
  // reads the same storage as a double (tan2x, tan2y, tan2z: see accessors).
  int iend1[2 * maxSEG + 1];
  int iend2[2 * maxSEG + 1];
  int itag[2 * maxSEG + 1];   // tag of the wire the segment belongs to
  int iscpos[maxSEG + 1];     // stored part: position in segj.iscn (0 not joined)
  int ldim;                   // array dimension, maxSEG after start-up
  int nsegg;                  // segments from a stored numerical Green's function
  int nsegn;                  // first segment after the stored part (1 when none)
  int nseg;                   // wire segments
  int nsegc;                  // segments in one symmetric cell
  int npatg;                  // patches from the stored part
  int npatn;                  // first patch after the stored part
  int npat;                   // surface patches
  int npatc;                  // patches in one symmetric cell
  int isymfl;                 // 0 none, >0 plane symmetry, <0 rotational symmetry
};

// What a segment end touches. The codes of data.iend1/iend2 cannot tell a
// segment numbered above 10000 from a patch, so the kind of every end is
// recorded beside its code (structure/connections.h reads and writes them).
enum class EndKind : unsigned char { free = 0, ground = 1, segment = 2, patch = 3 };

// The recorded kinds. A kind holds while the code is the one it was recorded
// with; a code written without its kind (a structure assembled directly in
// the blocks) is classified from the code alone.
struct Endcon {
  EndKind kind1[maxSEG + 1];  // kind of end 1 of segment i (free until recorded)
  EndKind kind2[maxSEG + 1];  // kind of end 2 of segment i
  int code1[maxSEG + 1];      // the iend1 code kind1 was recorded with
  int code2[maxSEG + 1];      // the iend2 code kind2 was recorded with
};

// z direction cosine of each segment (clipped to -1..1); patch entry: its
// orientation sign, +1 as generated, negated by each reflection.
struct Angl {
  double segdz[maxSEG + 1];
};

// The solution.
struct Crnt {
  double car[maxSEG + 1], cai[maxSEG + 1];  // constant coefficient A of segment i
  double cbr[maxSEG + 1], cbi[maxSEG + 1];  // sine coefficient B
  double ccr[maxSEG + 1], cci[maxSEG + 1];  // cosine coefficient C
  // Right-hand side, then solution: 1..nseg segment currents (divided by
  // wlam); patch p: nseg+2p-1, nseg+2p during the solution, then the x, y, z
  // surface current at nseg+3p-2 .. nseg+3p.
  cplx curvec[3 * maxSEG + 1];
};

// The one source element being evaluated and the nine field slots.
struct Dataj {
  double sj;                 // segment length; patch: area (wavelengths)
  double bj;                 // segment radius; patch: tan2x
  double xcj, ycj, zcj;      // centre
  double dxj, dyj, dzj;      // direction cosines; patch: first tangent
  cplx fkx, fky, fkz;        // field of the constant term (x, y, z)
  cplx fsx, fsy, fsz;        // field of the sine term
  cplx fcx, fcy, fcz;        // field of the cosine term
  double rkh;                // range (wavelengths) beyond which the far form is used
  Slot8 kend1_tan2yj;        // segment: kend1 (int); patch: tan2yj (double)
  Slot8 kend2_tan2zj;        // segment: kend2 (int); patch: tan2zj (double)
  int iexk;                  // 1 extended thin-wire kernel, 0 reduced
  int igim;                  // 1 the source itself, 2 its ground image
};

// Junction list of one source segment, and the joins to a stored part.
struct Segj {
  double bfa[maxJ + 1];  // constant coefficient on each listed segment
  double bfb[maxJ + 1];  // sine coefficient
  double bfc[maxJ + 1];  // cosine coefficient
  int jsg[maxJ + 1];     // segment (after the fill's renumbering: equation) of each entry
  int jsno;              // entries, at most maxJ
  int iscn[50 + 1];      // stored segments joined to new segments
  int nscn;              // entries of iscn, at most 50
  int ipcn[10 + 1];      // stored patches joined to new segments
  int npcn;              // entries of ipcn, at most 10
};

// Observation point handed to the Sommerfeld field routines.
struct Incom {
  double xobs, yobs, zobs;  // observation point on the observation wire's surface (wavelengths)
  double hdir;              // length of the horizontal part of the source direction (0 below 1e-5)
  double hdirx, hdiry;      // unit vector of that part (1, 0 when hdir < 1e-5)
  int igmode;               // 1 grid interpolation and integration, 2 one ground-wave evaluation
};

struct Zload {
  cplx zseg[maxSEG + 1];  // load of segment i, ohms / (segment length in wavelengths)
  int nldcrd;             // LD cards stored (0..maxLD)
  int nldngf;             // nonzero: the stored structure carried loads
};

struct Vsorc {
  cplx vsl[maxEX + 1];    // voltage of each slope-discontinuity source (EX 5)
  cplx vaf[maxEX + 1];    // voltage of each applied-field source (EX 0)
  cplx vqcor[maxEX + 1];  // voltages recorded for the current correction
  int isl[maxEX + 1];     // segment of each slope-discontinuity source
  int iaf[maxEX + 1];     // segment of each applied-field source
  int iqcor[maxEX + 1];   // segments of the recorded corrections
  int nsl;                // slope-discontinuity sources stored
  int naf;                // applied-field sources stored
  int nqcor;              // entries of the correction record
};

struct Netcx {
  cplx zdrv;                // input impedance of the last row written (ohms)
  double pwin;              // input power (W)
  double pwnet;             // power lost in networks and lines (W)
  double yn11r[maxTL + 1];  // NT: Re Y11 (mhos); TL: characteristic impedance (ohms, positive)
  double yn11i[maxTL + 1];  // NT: Im Y11; TL: line length (m)
  double yn12r[maxTL + 1];  // NT: Re Y12; TL: Re shunt admittance at end 1
  double yn12i[maxTL + 1];  // NT: Im Y12; TL: Im shunt admittance at end 1
  double yn22r[maxTL + 1];  // NT: Re Y22; TL: Re shunt admittance at end 2
  double yn22i[maxTL + 1];  // NT: Im Y22; TL: Im shunt admittance at end 2
  int ntlk[maxTL + 1];      // 1 network, 2 straight line, 3 crossed line
  int iport1[maxTL + 1];    // segment of port 1
  int iport2[maxTL + 1];    // segment of port 2
  int neq;                  // equations: nseg+2*npat (stored part: nsegg+2*npatg)
  int npeq;                 // equations of one symmetric cell
  int neq2;                 // equations outside the stored part (0 none)
  int nnet;                 // NT and TL cards stored
  int netok;                // nonzero while the factored port system is valid
  int netnp;                // nonzero: do not print the port table again
  int iasym;                // EX I4 / 10: asymmetry report requested
};

struct Fpat {
  double thst, phst;      // first theta, phi (deg); RP mode 1: thst is the first height (m)
  double thinc, phinc;    // steps (deg); mode 1: thinc is the height step (m)
  double rdist;           // range (m), below 1e-20 no range factor; mode 1: horizontal distance
  double gnorm;           // gain normalisation (dB)
  double cldist, clht;    // cliff edge distance and height (m)
  double epsm2, sigm2;    // second medium: relative permittivity, conductivity (mhos/m)
  double exprm;           // EX F6: plane-wave axial ratio, current-source moment
  double pwinr, pwnetr;   // copies of pwin and pwnet for the pattern
  double pwstr;           // power lost in segment loads (W)
  double xnf, ynf, znf;   // first near-field point
  double dxnf, dynf, dznf;// near-field steps
  int nthp, nphp;         // theta and phi counts
  int idgd;               // RP digit D: 0 power gain, 1 directive gain
  int idga;               // RP digit A: averaging 0..2
  int idgn;               // RP digit N: normalised-gain table 0..5
  int idgx;               // RP digit X: 0 major/minor axis, 1 vertical/horizontal
  int iextyp;             // type of the last EX card, 0..5
  int inear;              // 0 rectangular, 1 spherical, -1 no near-field request pending
  int inrh;               // 0 electric (NE), 1 magnetic (NH)
  int nnx, nny, nnz;      // near-field point counts
};

struct Plot {
  int iplt1, iplt2, iplt3, iplt4;  // PL card I1..I4
};

struct Yparm {
  cplx ycp11[5 + 1];   // self admittance of each coupling segment (mhos)
  cplx ycp12[20 + 1];  // mutual admittances (mhos)
  int ncpl;            // coupling segments requested, 0..5
  int icpl;            // coupling segments excited so far
  int icptag[5 + 1];   // tag of each coupling segment
  int icpseg[5 + 1];   // position of each within its tag
};

struct Save {
  double epr;                // ground relative permittivity (GN F1)
  double sig;                // ground conductivity, mhos/m (GN F2)
  double scrlm;              // radial screen wire length (m)
  double scrrm;              // radial screen wire radius (m)
  double fmhz;               // current frequency, MHz
  // Pivot indices of the factorisation: the stored and the new unknowns of a
  // model that continues a stored numerical Green's function together.
  int ipiv[2 * maxSEG + max_extra_unknowns + 1];
  int ncom;                  // comment cards stored, 0..5
};

struct Csave {
  // Columns 3..78 of up to five comment cards as 19 four-character words,
  // each in an 8-character slot (four characters, four blanks):
  // comtxt[k-1][w-1] is word w of comment card k.
  char comtxt[5][19][8];
};

struct Ngfnam {
  char ngfile[80];  // numerical Green's function file name, blank-padded
};

struct Gnd {
  cplx zsurf;           // 1/sqrt(eps) of the ground (1 at every structure)
  cplx zsurf2;          // the same for the cliff medium
  cplx frefl;           // (eps-1)/(eps+1) Sommerfeld; 1 perfect and reflection-coefficient
  cplx scrt1;           // radial screen factor j*2367.067/nscrw
  double scrt2;         // radial screen factor scrrw*nscrw
  double cldw, clhw;    // cliff distance and height (wavelengths)
  double scrlw, scrrw;  // screen wire length and radius (wavelengths)
  int nscrw;            // radial screen wires (0 none)
  int ignd;             // 1 free space, 2 ground present
  int ifarp;            // far-field mode of the pending RP (0..6), -1 none
  int igtyp;            // 0 reflection coefficients, 1 perfect, 2 Sommerfeld
};

struct Gwav {
  cplx ugw;            // surface impedance ratio (= zsurf)
  cplx ugw2;           // its square
  cplx cdir, cimg;     // current phase factors, direct and image path
  double rdir, rimg;   // distances from source and image (wavelengths)
  double zdir, zimg;   // z difference (direct), z sum (image)
};

// The Sommerfeld interpolation grids. grdN[c-1][t-1][r-1] is grdN(r, t, c).
struct Ggrid {
  cplx grd1[4][10][11];
  cplx grd2[4][5][17];
  cplx grd3[4][8][9];
  cplx grdeps;         // complex permittivity the grids were computed for
  double drg[3 + 1];   // R step of each grid (wavelengths)
  double dthg[3 + 1];  // angle step (radians)
  double r1g[3 + 1];   // first R
  double th1g[3 + 1];  // first angle (radians)
  int nrg[3 + 1];      // R points
  int nthg[3 + 1];     // angle points
};

struct Matpar {
  int icasm;                   // storage case 1..5
  int nblk, ncblk, nclast;     // column blocks on file, columns per block, in the last
  int nbsub, ncsub, nlsub;     // the same for one symmetric-mode submatrix
  int imat;                    // storage used by the matrix (complex numbers); 0 before the plan
  int icasx;                   // storage case of the NGF sections: 0 none, 1..4
  int nbrow, nrblk, nrlast;    // section B filled by rows: blocks, rows per block, in the last
  int nbrc, nrcblk, nrclast;   // B by columns, C and D by rows
};

// Transform between symmetric cells and modes; ssym[j-1][i-1] is ssym(i, j).
struct Smat {
  cplx ssym[16][16];
};

// Complex work vector; the pattern also reads it as 4*maxSEG doubles (gsave).
struct Scratm {
  cplx scr[2 * maxSEG + 1];
};

// The matrix store: cmat[1..maxMAT^2], transposed (one row per source
// equation, one column per observation point). Points into the program's
// static store.
struct Cmb {
  cplx* cmat;
};

extern Data data;
extern Endcon endcon;
extern Angl angl;
extern Crnt crnt;
extern Dataj dataj;
extern Segj segj;
extern Incom incom;
extern Zload zload;
extern Vsorc vsorc;
extern Netcx netcx;
extern Fpat fpat;
extern Plot plot;
extern Yparm yparm;
extern Save save;
extern Csave csave;
extern Ngfnam ngfnam;
extern Gnd gnd;
extern Gwav gwav;
extern Ggrid ggrid;
extern Matpar matpar;
extern Smat smat;
extern Scratm scratm;
extern Cmb cmb;

// ---- Views of shared storage ------------------------------------------------

// Patch entry i (= ldim+1-p) reads iend1, iend2 and itag as doubles: double i
// of the view occupies integers 2i-1 and 2i.
inline double int_pair_as_double(const int* a, int i) {
  double v;
  std::memcpy(&v, &a[2 * i - 1], sizeof v);
  return v;
}
inline void set_int_pair_double(int* a, int i, double v) {
  std::memcpy(&a[2 * i - 1], &v, sizeof v);
}
inline double tan2x(int i) { return int_pair_as_double(data.iend1, i); }
inline double tan2y(int i) { return int_pair_as_double(data.iend2, i); }
inline double tan2z(int i) { return int_pair_as_double(data.itag, i); }
inline void set_tan2x(int i, double v) { set_int_pair_double(data.iend1, i, v); }
inline void set_tan2y(int i, double v) { set_int_pair_double(data.iend2, i, v); }
inline void set_tan2z(int i, double v) { set_int_pair_double(data.itag, i, v); }

// Patch members of data under their own names (the same storage).
inline double& tan1x(int i) { return data.seglen[i]; }
inline double& parea(int i) { return data.segrad[i]; }
inline double& tan1y(int i) { return data.segdx[i]; }
inline double& tan1z(int i) { return data.segdy[i]; }

// gsave(k), k = 1..4*maxSEG: the doubles of scr (complex is two doubles).
inline double& gsave(std::int64_t k) {
  return reinterpret_cast<double*>(&scratm.scr[1])[k - 1];
}

inline cplx& ssym(int i, int j) { return smat.ssym[j - 1][i - 1]; }

// Sommerfeld grid values by (R index, angle index, component 1..4).
inline cplx& grd1(int ir, int ith, int k) { return ggrid.grd1[k - 1][ith - 1][ir - 1]; }
inline cplx& grd2(int ir, int ith, int k) { return ggrid.grd2[k - 1][ith - 1][ir - 1]; }
inline cplx& grd3(int ir, int ith, int k) { return ggrid.grd3[k - 1][ith - 1][ir - 1]; }

}  // namespace orv
