// Storage plan for the store of orvsolve-500 (250,000 complex numbers):
// storage case, blocking and report lines worked out by hand, the symmetry
// transforms, the partitioned-section plan and the stops.
#include "matrix/storage_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/blocks.h"
#include "common/report.h"

namespace orv {
namespace {

constexpr std::int64_t kStore = 250000;  // maxMAT 500 squared
constexpr int kKeep = -7;                // marks members the plan leaves alone

std::string file_line(int nb, int nc, int nl) {
  char buf[128];
  std::snprintf(buf, sizeof buf,
                "\n\n MATRIX FILE STORAGE -  NO. BLOCKS=%5d COLUMNS PER BLOCK=%5d COLUMNS IN LAST "
                "BLOCK=%5d\n",
                nb, nc, nl);
  return buf;
}
std::string sub_line(int nb, int nc, int nl) {
  char buf[128];
  std::snprintf(buf, sizeof buf,
                " SUBMATRIX PARTITIONING -  NO. BLOCKS=%5d COLUMNS PER BLOCK=%5d COLUMNS IN LAST "
                "BLOCK=%5d\n",
                nb, nc, nl);
  return buf;
}
const std::string kFit = " SUBMATRICIES FIT IN CORE\n";

struct PlanCase {
  const char* name;
  int nrow, ncol;
  std::int64_t irngf;
  int isym;
  int icasm, nblk, ncblk, nclast, nbsub, ncsub, nlsub, imat;
  std::string text;
};

class Plan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plan, CaseBlocksAndLines) {
  const PlanCase& c = GetParam();
  matpar = Matpar{};
  matpar.nbsub = matpar.ncsub = matpar.nlsub = kKeep;
  report_capture_begin();
  fblock(c.nrow, c.ncol, kStore, c.irngf, c.isym);
  EXPECT_EQ(report_capture_text(), c.text);
  EXPECT_EQ(matpar.icasm, c.icasm);
  EXPECT_EQ(matpar.nblk, c.nblk);
  EXPECT_EQ(matpar.ncblk, c.ncblk);
  EXPECT_EQ(matpar.nclast, c.nclast);
  EXPECT_EQ(matpar.nbsub, c.nbsub);
  EXPECT_EQ(matpar.ncsub, c.ncsub);
  EXPECT_EQ(matpar.nlsub, c.nlsub);
  EXPECT_EQ(matpar.imat, c.imat);
}

// By hand, store 250000:
//  500x500: 250000 <= 250000, in core.  250x500: in core, two cells.
//  501x501: 251001 > store; ncblk = min(250000/1002, 250000/501) = 249,
//    nblk = 500/249 + 1 = 3, last = 501 - 498 = 3, imat = 249*501.
//  500x500 after WG (imx1 125000): ncblk = min(250, 250) = 250, 2 blocks.
//  400x400 after WG: ncblk = min(312, 312) = 312, last 88, imat 124800.
//  300x1200 plane: ncblk = 250000/1200 = 208, 2 blocks, last 92;
//    300^2 = 90000 fits: case 4, imat 90000.
//  600x1200 plane: ncblk 208, 3 blocks, last 184; 360000 does not fit:
//    ncsub = min(250000/1200, 250000/600) = 208, 3 sub-blocks, last 184,
//    imat = 208*600.
//  300x600 plane after WG: the fill block uses the whole store: 416 -> 300,
//    one block; 90000 <= 125000: case 4.
//  400x800 plane after WG: ncblk = 250000/800 = 312, last 88; 160000 >
//    125000: ncsub = min(312, 125000/400 = 312), imat 124800.
INSTANTIATE_TEST_SUITE_P(
    Orvsolve500, Plan,
    ::testing::Values(
        PlanCase{"InCoreExactlyFull", 500, 500, 0, 0, 1, 1, 500, 500, kKeep, kKeep, kKeep,
                 250000, ""},
        PlanCase{"InCoreSymmetry", 250, 500, 0, 1, 2, 1, 250, 250, kKeep, kKeep, kKeep, 125000,
                 ""},
        PlanCase{"FileOneOverFull", 501, 501, 0, 0, 3, 3, 249, 3, 3, 249, 3, 124749,
                 file_line(3, 249, 3)},
        PlanCase{"FileAfterWg", 500, 500, 125000, 0, 3, 2, 250, 250, 2, 250, 250, 125000,
                 file_line(2, 250, 250)},
        PlanCase{"FileAfterWgUneven", 400, 400, 125000, 0, 3, 2, 312, 88, 2, 312, 88, 124800,
                 file_line(2, 312, 88)},
        PlanCase{"SubmatricesFit", 300, 1200, 0, 1, 4, 2, 208, 92, 1, 300, 300, 90000,
                 file_line(2, 208, 92) + kFit},
        PlanCase{"SubmatricesBlocked", 600, 1200, 0, 1, 5, 3, 208, 184, 3, 208, 184, 124800,
                 file_line(3, 208, 184) + sub_line(3, 208, 184)},
        PlanCase{"SubmatricesFitAfterWgOneFillBlock", 300, 600, 125000, 1, 4, 1, 300, 300, 1, 300,
                 300, 90000, file_line(1, 300, 300) + kFit},
        PlanCase{"SubmatricesBlockedAfterWg", 400, 800, 125000, 1, 5, 2, 312, 88, 2, 312, 88,
                 124800, file_line(2, 312, 88) + sub_line(2, 312, 88)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SymmetryTransform, PlaneFourCellsIsTheHadamardPattern) {
  fblock(10, 40, kStore, 0, 1);
  const double rows[4][4] = {{1, 1, 1, 1}, {1, -1, 1, -1}, {1, 1, -1, -1}, {1, -1, -1, 1}};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(ssym(i, j), cplx(rows[i - 1][j - 1])) << i << j;
}

TEST(SymmetryTransform, PlaneEightCellsIsOrthogonal) {
  fblock(3, 24, kStore, 0, 1);
  for (int i = 1; i <= 8; ++i)
    for (int k = 1; k <= 8; ++k) {
      cplx s = 0.0;
      for (int j = 1; j <= 8; ++j) s += ssym(i, j) * ssym(k, j);
      EXPECT_EQ(s, cplx(i == k ? 8.0 : 0.0));  // sums of +-1: exact
    }
}

// With row and column 1 taken as ones, the rotational transform is
// unitary up to the factor nop; 6.2831853072 is 2 pi to 4e-11, so after up
// to (nop-1)^2 turns the phases are off by about 1e-8 at 16 cells.
TEST(SymmetryTransform, RotationIsUnitaryUpToItsConstant) {
  for (int nop : {3, 6, 16}) {
    fblock(4, 4 * nop, kStore, 0, -1);
    auto s = [](int i, int j) { return (i == 1 || j == 1) ? cplx(1.0) : ssym(i, j); };
    for (int i = 1; i <= nop; ++i)
      for (int k = 1; k <= nop; ++k) {
        cplx sum = 0.0;
        for (int j = 1; j <= nop; ++j) sum += s(i, j) * std::conj(s(k, j));
        EXPECT_NEAR(std::abs(sum - cplx(i == k ? nop : 0.0)), 0.0, 1e-7)
            << nop << " cells, " << i << "," << k;
        EXPECT_EQ(s(i, k), s(k, i));
      }
  }
  fblock(4, 12, kStore, 0, -1);
  const double phaz = 6.2831853072 / 3;
  EXPECT_NEAR(std::arg(ssym(2, 2)), phaz, 1e-15);
  EXPECT_NEAR(std::abs(ssym(3, 3)), 1.0, 1e-15);
}

// The rotational angle is ((i-1) phaz)(j-1), unreduced. At these entries
// the other groupings, (i-1)(j-1) phaz and (i-1)(phaz (j-1)), round to
// other cosines or sines, so identical bits pin the order.
TEST(SymmetryTransform, RotationAngleKeepsItsOrderOfMultiplication) {
  const struct {
    int nop, i, j;
  } entries[] = {{7, 6, 7}, {10, 4, 8}, {13, 6, 12}};
  for (const auto& e : entries) {
    fblock(4, 4 * e.nop, kStore, 0, -1);
    const double phaz = 6.2831853072 / e.nop;
    const double arg = double(e.i - 1) * phaz * double(e.j - 1);
    const cplx want(std::cos(arg), std::sin(arg));
    EXPECT_EQ(ssym(e.i, e.j), want) << e.nop << " cells, " << e.i << "," << e.j;
    EXPECT_EQ(ssym(e.j, e.i), want) << e.nop << " cells, " << e.j << "," << e.i;
  }
}

// ---- Stops -----------------------------------------------------------------

struct StopCase {
  const char* name;
  int nrow, ncol;
  std::int64_t iresrv, irngf;
  int isym;
  std::string text;
};

class PlanStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(PlanStop, ReportsAndEndsTheRun) {
  const StopCase& c = GetParam();
  stops_throw_for_tests(true);
  report_capture_begin();
  int status = -1;
  try {
    fblock(c.nrow, c.ncol, c.iresrv, c.irngf, c.isym);
  } catch (const RunStopped& s) {
    status = s.status;
  }
  stops_throw_for_tests(false);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(report_capture_text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Orvsolve500, PlanStop,
    ::testing::Values(
        // 100 numbers cannot hold two columns of 60.
        StopCase{"StoreTooSmall", 60, 60, 100, 0, 0,
                 " ERROR - INSUFFICIENT STORAGE FOR MATRIX   60   60\n"},
        // The fill block fits (416 -> 300) but 100 numbers of imx1 cannot
        // hold a column of a mode matrix: the error follows the file line.
        StopCase{"SubmatrixTooSmallAfterFileLine", 300, 600, kStore, kStore - 100, 1,
                 file_line(1, 300, 300) + " ERROR - INSUFFICIENT STORAGE FOR MATRIX  300  600\n"},
        StopCase{"CellsDoNotDivide", 100, 250, kStore, 0, 1,
                 " SYMMETRY ERROR - NROW,NCOL=  100  250\n"},
        StopCase{"PlaneSixCells", 10, 60, kStore, 0, 1,
                 " SYMMETRY ERROR - PLANE SYMMETRY WITH    6 CELLS (2, 4 OR 8 ALLOWED)\n"},
        StopCase{"RotationSeventeenCells", 10, 170, kStore, 0, -1,
                 " SYMMETRY ERROR - ROTATIONAL SYMMETRY WITH    17 CELLS, AT MOST 16 CAN BE "
                 "SOLVED\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Partitioned sections ---------------------------------------------------

struct NgfCase {
  const char* name;
  int icasm, imat, neq, neq2;
  std::int64_t iresrv;
  int icasx, nbrow, nrblk, nrlast, nbrc, nrcblk, nrclast;
  std::int64_t ib11, ic11, id11, ix11;
  std::string text;
};

class SectionPlan : public ::testing::TestWithParam<NgfCase> {};

TEST_P(SectionPlan, CaseBlocksStartsAndLines) {
  const NgfCase& c = GetParam();
  matpar = Matpar{};
  matpar.icasm = c.icasm;
  matpar.imat = c.imat;
  std::int64_t ib = 0, ic = 0, id = 0, ix = 0;
  report_capture_begin();
  fbngf(c.neq, c.neq2, c.iresrv, ib, ic, id, ix);
  EXPECT_EQ(report_capture_text(), c.text);
  EXPECT_EQ(matpar.icasx, c.icasx);
  EXPECT_EQ(matpar.nbrow, c.nbrow);
  EXPECT_EQ(matpar.nrblk, c.nrblk);
  EXPECT_EQ(matpar.nrlast, c.nrlast);
  EXPECT_EQ(matpar.nbrc, c.nbrc);
  EXPECT_EQ(matpar.nrcblk, c.nrcblk);
  EXPECT_EQ(matpar.nrclast, c.nrclast);
  EXPECT_EQ(ib, c.ib11);
  EXPECT_EQ(ic, c.ic11);
  EXPECT_EQ(id, c.id11);
  EXPECT_EQ(ix, c.ix11);
}

std::string ngf_line(int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "\n\n N.G.F. - NUMBER OF NEW UNKNOWNS IS%4d\n", n);
  return buf;
}
std::string ngf_file_lines(int icasx, int nbrow, int nrblk, int nrlast, int nbrc, int nrc,
                           int nrcl) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                " FILE STORAGE FOR NEW MATRIX SECTIONS -  ICASX =%2d\n"
                " B FILLED BY ROWS -               NO. BLOCKS =%3d   ROWS PER BLOCK =%3d   ROWS IN "
                "LAST BLOCK =%3d\n"
                " B BY COLUMNS, C AND D BY ROWS -  NO. BLOCKS =%3d    R/C PER BLOCK =%3d    R/C "
                "IN LAST BLOCK =%3d\n",
                icasx, nbrow, nrblk, nrlast, nbrc, nrc, nrcl);
  return buf;
}

// By hand:
//  beside: 10*(10 + 200) = 2100 <= 240000; B at 10001, C 1000 later, D
//    another 1000 later.
//  exact: iresx = 2100 exactly still case 1.
//  on file: icasm 3, imat 200000: B+C+D = 70000 > 50000 left but <= store,
//    B alone 30000 <= 50000: case 2, B at 1.
//  blocked (store 5000, imat 2500): 5600 > 2500, D 1600 <= 2500: case 3;
//    nrcblk = min(2500/80, 2500/140) = 17, 3 blocks, last 6; rows:
//    (2500 - 17*50)/40 = 41, 2 blocks, last 9; C at 2501 + 850.
INSTANTIATE_TEST_SUITE_P(
    Sections, SectionPlan,
    ::testing::Values(
        NgfCase{"BesideTheStoredMatrix", 1, 10000, 100, 10, kStore, 1, 1, 100, 100, 1, 10, 10,
                10001, 11001, 12001, 10001, ngf_line(10)},
        NgfCase{"ExactlyFilling", 1, 247900, 100, 10, kStore, 1, 1, 100, 100, 1, 10, 10, 247901,
                248901, 249901, 247901, ngf_line(10)},
        NgfCase{"NoNewUnknowns", 1, 10000, 100, 0, kStore, 1, 1, 100, 100, 1, 0, 0, 10001, 10001,
                10001, 10001, ngf_line(0)},
        NgfCase{"StoredOnFileSectionsInCore", 3, 200000, 300, 100, kStore, 2, 1, 300, 300, 1, 100,
                100, 1, 30001, 60001, 200001,
                ngf_line(100) + ngf_file_lines(2, 1, 300, 300, 1, 100, 100)},
        NgfCase{"Blocked", 1, 2500, 50, 40, 5000, 3, 2, 41, 9, 3, 17, 6, 2501, 3351, 4201, 2501,
                ngf_line(40) + ngf_file_lines(3, 2, 41, 9, 3, 17, 6)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv
