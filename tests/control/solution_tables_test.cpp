// Solution report tables: exact lines rendered by hand from their formats,
// the PT selection, the structure loss, and the guards against reading
// outside the source lists or dividing by zero.
#include "control/solution_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "common/blocks.h"
#include "common/report.h"
#include "support/structure_fixture.h"

namespace orv {
namespace {

std::string sp(int n) { return std::string(n, ' '); }

TEST(SolutionTables, PowerBudgetLines) {
  netcx.pwin = 2e-3;
  netcx.pwnet = 5e-4;
  fpat.pwstr = 2.5e-4;
  report_capture_begin();
  power_budget();
  const std::string want = "\n\n\n" + sp(40) + "- - - POWER BUDGET - - -\n\n" + sp(43) +
                           "INPUT POWER   = 2.0000E-03 WATTS\n" + sp(43) +
                           "RADIATED POWER= 1.2500E-03 WATTS\n" + sp(43) +
                           "STRUCTURE LOSS= 2.5000E-04 WATTS\n" + sp(43) +
                           "NETWORK LOSS  = 5.0000E-04 WATTS\n" + sp(43) +
                           "EFFICIENCY    =  62.50 PERCENT\n";
  EXPECT_EQ(report_capture_text(), want);
}

TEST(SolutionTables, PowerBudgetWithoutInputPowerShowsNoNaN) {
  netcx.pwin = 0.0;
  netcx.pwnet = 0.0;
  fpat.pwstr = 0.0;
  report_capture_begin();
  power_budget();
  const std::string text = report_capture_text();
  EXPECT_NE(text.find("EFFICIENCY    =   0.00 PERCENT"), std::string::npos) << text;
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
}

// Tag 5 has four segments (3..6 overall); PT 0 5 2 4 prints its 2nd to 4th.
// Currents are real and positive so that every phase is 0.
void tagged_structure() {
  test::reset_structure();
  data.wlam = 2.0;
  save.fmhz = cvel / 2.0;
  for (int i = 1; i <= 7; ++i)
    test::add_segment(0, 0, 0.1 * i, 0, 0, 1, 0.05, 0.001, (i >= 3 && i <= 6) ? 5 : 1);
  for (int i = 1; i <= 7; ++i) {
    crnt.curvec[i] = 5e-4 * i;  // times wlam: 1e-3 * i amperes
    crnt.cbr[i] = 0.0;
    crnt.cbi[i] = -1.0;  // charge j*B*1e-6/fmhz: real, positive
  }
  plot.iplt1 = 0;
}

TEST(SolutionTables, CurrentRowsFollowTheTagSelection) {
  tagged_structure();
  report_capture_begin();
  current_tables({0, 5, 2, 4}, {-1, 0, 0, 0}, 1, 0, 0, 0);
  const std::string text = report_capture_text();
  // Segment 4 is the 2nd of tag 5: centre z 0.4, current 4e-3 A.
  const std::string row4 = " " + sp(4) + "4" + sp(4) + "5" + "   0.0000   0.0000   0.4000" +
                           "  0.05000 " + "  4.0000E-03  0.0000E+00  4.0000E-03    0.000\n";
  EXPECT_NE(text.find(row4), std::string::npos) << text;
  for (int i : {4, 5, 6}) EXPECT_NE(text.find(sp(4) + std::to_string(i) + sp(4) + "5   0.0000"), std::string::npos) << i;
  for (int i : {1, 2, 3, 7})
    EXPECT_EQ(text.find(sp(4) + std::to_string(i) + sp(4) + (i == 3 ? "5" : "1") + "   0.0000"),
              std::string::npos)
        << i;
  EXPECT_EQ(text.find("CHARGE DENSITIES"), std::string::npos);
}

TEST(SolutionTables, CurrentTableOffStillPrintsCharges) {
  tagged_structure();
  report_capture_begin();
  current_tables({-1, 0, 0, 0}, {-2, 0, 0, 0}, 1, 0, 0, 0);
  const std::string text = report_capture_text();
  EXPECT_EQ(text.find("CURRENTS AND LOCATION"), std::string::npos);
  EXPECT_NE(text.find("- - - CHARGE DENSITIES - - -"), std::string::npos);
  // Segment 1: j*B*1e-6/fmhz with B = -j and fmhz = 149.9 MHz.
  const double q = 1e-6 / save.fmhz;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%12.4E", q);
  EXPECT_NE(text.find(std::string(buf) + "  0.0000E+00" + buf), std::string::npos) << text;
}

// The structure loss is 0.5 R |I|^2 over loaded segments; loads whose real
// part is below 1e-20 are skipped and none count without loading cards.
TEST(SolutionTables, StructureLossSumsTheLoadedSegments) {
  tagged_structure();
  zload.zseg[2] = cplx(40.0, 3.0);  // ohms per wavelength of length
  zload.zseg[5] = cplx(1e-21, 9.0);
  zload.nldcrd = 1;
  report_capture_begin();
  current_tables({-1, 0, 0, 0}, {-1, 0, 0, 0}, 1, 0, 0, 0);
  // R = 40 * 0.05 = 2 ohms, I = 2e-3 A: 0.5 * 2 * 4e-6 = 4e-6 W.
  EXPECT_NEAR(fpat.pwstr, 4e-6, 1e-18);  // a few roundings of 4e-6
  zload.nldcrd = 0;
  current_tables({-1, 0, 0, 0}, {-1, 0, 0, 0}, 1, 0, 0, 0);
  EXPECT_EQ(fpat.pwstr, 0.0);
  zload.zseg[2] = zload.zseg[5] = 0.0;
}

TEST(SolutionTables, ReceivingRowsStoreTheSelectedMagnitude) {
  tagged_structure();
  fpat.iextyp = 1;
  fpat.exprm = 0.0;
  report_capture_begin();
  current_tables({2, 5, 1, 1}, {-1, 0, 0, 0}, 1, 30.0, 45.0, 10.0);
  current_tables({2, 5, 1, 1}, {-1, 0, 0, 0}, 2, 40.0, 45.0, 10.0);
  const std::string text = report_capture_text();
  EXPECT_NE(text.find("RECEIVING PATTERN PARAMETERS"), std::string::npos);
  EXPECT_EQ(text.find("RECEIVING PATTERN PARAMETERS", text.find("RECEIVING PATTERN PARAMETERS") + 1),
            std::string::npos);  // heading at the first incidence only
  // (10X,2(F7.2,3X),1X,1P,E11.4,3X,0P,F7.2,4X,I5): segment 3, 3e-3 A.
  EXPECT_NE(text.find(sp(10) + "  30.00" + sp(3) + "  45.00" + sp(3) + " " + " 3.0000E-03" +
                      sp(3) + "   0.00" + sp(4) + "    3\n"),
            std::string::npos)
      << text;
  EXPECT_DOUBLE_EQ(fnorm_value(1), 3e-3);
  EXPECT_DOUBLE_EQ(fnorm_value(2), 3e-3);
}

// With no voltage source listed the heading shows segment 0 instead of
// reading outside the list; a zero normalisation value divides nothing.
TEST(SolutionTables, ImpedanceTableWithoutSourcesAndZeroNormalisation) {
  test::reset_structure();
  vsorc.naf = vsorc.nsl = 0;
  netcx.zdrv = cplx(50.0, 0.0);
  double zpnorm = 0.0;
  impedance_store(2, zpnorm, 1);
  EXPECT_EQ(zpnorm, 0.0);  // mode 2 keeps the given value
  netcx.zdrv = cplx(60.0, 0.0);
  impedance_store(2, zpnorm, 2);
  report_capture_begin();
  impedance_table(2, 0, 5.0, 15.0, zpnorm);
  const std::string text = report_capture_text();
  EXPECT_NE(text.find("SOURCE SEGMENT NO.   0"), std::string::npos) << text;
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_NE(text.find("   10.000"), std::string::npos);  // 15 - 5 * (2 - 1)
  // Mode 1 normalises to the largest magnitude stored.
  double z1 = 0.0;
  netcx.zdrv = cplx(30.0, 40.0);
  impedance_store(1, z1, 1);
  netcx.zdrv = cplx(3.0, 4.0);
  impedance_store(1, z1, 2);
  EXPECT_DOUBLE_EQ(z1, 50.0);
}

TEST(SolutionTables, LineWithoutLengthGetsThePortDistance) {
  test::reset_structure();
  data.wlam = 2.0;
  test::add_segment(0, 0, 0, 0, 0, 1, 0.05, 0.001, 1);
  test::add_segment(0.3, 0.4, 0, 0, 0, 1, 0.05, 0.001, 2);
  netcx.nnet = 2;
  netcx.ntlk[1] = 1;  // a network first: its group is printed first
  netcx.ntlk[2] = 3;
  for (int c = 1; c <= 2; ++c) {
    netcx.iport1[c] = 1;
    netcx.iport2[c] = 2;
    netcx.yn11r[c] = 50.0;
    netcx.yn11i[c] = 0.0;
    netcx.yn12r[c] = netcx.yn12i[c] = netcx.yn22r[c] = netcx.yn22i[c] = 0.0;
  }
  report_capture_begin();
  network_data_table();
  const std::string text = report_capture_text();
  EXPECT_DOUBLE_EQ(netcx.yn11i[2], 1.0);  // 0.5 wavelengths of 2 m
  EXPECT_EQ(netcx.yn11i[1], 0.0);         // a network card keeps its value
  EXPECT_LT(text.find("ADMITTANCE MATRIX"), text.find("TRANSMISSION LINE"));
  EXPECT_NE(text.find("CROSSED"), std::string::npos);
  netcx.nnet = 0;
}

}  // namespace
}  // namespace orv
