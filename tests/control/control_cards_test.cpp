// The control cards one by one, in process: what each card stores, which
// list it starts or extends, and how far it lowers the progress mark.
#include <gtest/gtest.h>

#include <sstream>

#include "common/blocks.h"
#include "common/report.h"
#include "control/control_cards.h"
#include "support/exit_guard.h"
#include "control/request.h"
#include "control/runtime.h"

namespace orv {
namespace {

// A card from its text: mnemonic, then up to four integers and six reals.
ControlCard card(const std::string& text) {
  ControlCard c{};
  std::istringstream in(text);
  std::string mn;
  in >> mn;
  c.mn[0] = mn[0];
  c.mn[1] = mn[1];
  for (int k = 1; k <= 4 && in >> c.i[k]; ++k) {
  }
  in.clear();
  for (int k = 1; k <= 6 && in >> c.f[k]; ++k) {
  }
  return c;
}

class ControlCards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ExitGuard::install(); }
  void SetUp() override {
    report_capture_begin();
    data.ldim = maxSEG;
    // Tags 1 (segments 1-5) and 2 (segments 6-8).
    deck_from_text(
        "GW 1 5 0 0 -0.25 0 0 0.25 0.001\nGW 2 3 0.5 0 -0.1 0.5 0 0.1 0.001\nGE 0\n");
    begin_structure();
  }
  void run(std::initializer_list<const char*> cards) {
    for (const char* t : cards) control_card(card(t));
  }
};

TEST_F(ControlCards, DefaultsAfterTheGeometry) {
  EXPECT_EQ(req.igo, 1);
  EXPECT_EQ(req.iflow, 1);
  EXPECT_EQ(req.nfrq, 1);
  EXPECT_EQ(req.iptflg, -2);
  EXPECT_EQ(req.iptflq, -1);
  EXPECT_EQ(fpat.inear, -1);
  EXPECT_EQ(gnd.ifarp, -1);
  EXPECT_EQ(save.fmhz, cvel);  // 299.8 MHz as a float: exact copy
  EXPECT_EQ(netcx.neq, 8);
  EXPECT_EQ(netcx.npeq, 8);
}

TEST_F(ControlCards, LoadingListRules) {
  run({"LD 4 1 1 1 10", "LD 4 1 2 0 20"});
  EXPECT_EQ(zload.nldcrd, 2);
  EXPECT_EQ(req.ldtagt[2], 2);  // 0 taken as I3
  EXPECT_EQ(req.igo, 1);
  run({"EX 0 1 3 0 1", "LD 4 1 3 3 30"});
  EXPECT_EQ(zload.nldcrd, 1);  // an LD after another card starts a new list
  EXPECT_EQ(req.zlr[1], 30.0);
  run({"PT 0 0 0 0", "LD -1"});  // PT keeps the group open: LD -1 is a load of type -1
  EXPECT_EQ(zload.nldcrd, 2);
  run({"EX 0 1 3 0 1", "LD -1"});  // first of its group: only clears the list
  EXPECT_EQ(zload.nldcrd, 0);
}

TEST_F(ControlCards, EveryListCardLowersTheMark) {
  const struct {
    const char* first;
    const char* added;
    int igo;
    int netok;  // a changed source or network list invalidates the port system
  } rows[] = {{"LD 4 1 1 1 10", "LD 4 1 2 2 10", 2, 1},
              {"EX 0 1 3 0 1", "EX 0 1 2 0 1", 3, 0},
              {"NT 1 1 1 2 0 0.01", "TL 1 3 2 1 50 1", 3, 0}};
  for (const auto& w : rows) {
    SCOPED_TRACE(w.first);
    run({w.first});
    req.igo = 5;  // as after a run; the list stays open
    netcx.netok = 1;
    run({w.added});
    EXPECT_EQ(req.igo, w.igo);
    EXPECT_EQ(netcx.netok, w.netok);
  }
}

TEST_F(ControlCards, VoltageSources) {
  run({"EX 0 1 3 11 0 0"});  // a voltage of 0 is stored as 1 volt
  EXPECT_EQ(vsorc.naf, 1);
  EXPECT_EQ(vsorc.iaf[1], 3);
  EXPECT_EQ(vsorc.vaf[1], cplx(1.0, 0.0));
  EXPECT_EQ(netcx.iasym, 1);
  EXPECT_EQ(req.iped, 1);
  run({"EX 0 2 2 2 1 0 50"});  // same group: a second source
  EXPECT_EQ(vsorc.naf, 2);
  EXPECT_EQ(vsorc.iaf[2], 7);  // second segment of tag 2
  EXPECT_EQ(req.iped, 2);
  EXPECT_EQ(req.zpnorm, 50.0);
  run({"PT -1", "EX 0 1 3 1 1 0 50"});  // PT leaves the group open
  EXPECT_EQ(vsorc.naf, 3);
  EXPECT_EQ(req.iped, 2);  // I4 = 1 with F3 > 0 becomes 2
  run({"KH 0 0 0 0 1", "EX -1 1 3 0 2 1"});  // a new group; a negative type is 5
  EXPECT_EQ(vsorc.naf, 0);
  EXPECT_EQ(vsorc.nsl, 1);
  EXPECT_EQ(vsorc.isl[1], 3);
  EXPECT_EQ(vsorc.vsl[1], cplx(2.0, 1.0));
  EXPECT_EQ(fpat.iextyp, 5);
}

TEST_F(ControlCards, PlaneWaveParameters) {
  run({"EX 0 1 3 0 1"});
  netcx.netok = 1;
  run({"EX 2 3 4 0 10 20 30 5 15 0.5"});
  EXPECT_EQ(fpat.iextyp, 2);
  EXPECT_EQ(netcx.netok, 0);  // after a voltage source
  EXPECT_EQ(req.nthi, 3);
  EXPECT_EQ(req.nphi, 4);
  EXPECT_EQ(req.thetis, 10.0);
  EXPECT_EQ(req.phiss, 20.0);
  EXPECT_EQ(req.xpr3, 30.0);
  EXPECT_EQ(req.xpr5, 15.0);
  EXPECT_EQ(fpat.exprm, 0.5);
  EXPECT_EQ(vsorc.naf, 0);
}

TEST_F(ControlCards, NetworksAndLines) {
  run({"NT 1 1 2 1 1 2 3 4 5 6", "TL 1 2 2 2 -50 0", "TL 1 4 2 3 75 1.5"});
  EXPECT_EQ(netcx.nnet, 3);
  EXPECT_EQ(netcx.ntlk[1], 1);
  EXPECT_EQ(netcx.iport2[1], 6);
  EXPECT_EQ(netcx.yn22i[1], 6.0);
  EXPECT_EQ(netcx.ntlk[2], 3);  // F1 <= 0: a crossed line of 50 ohms
  EXPECT_EQ(netcx.yn11r[2], 50.0);
  EXPECT_EQ(netcx.ntlk[3], 2);
  run({"EX 0 1 3 0 1", "NT 0 -1"});  // first of its group: clears the networks
  EXPECT_EQ(netcx.nnet, 0);
}

TEST_F(ControlCards, PrintSelections) {
  run({"PT 0 5 2 0"});
  EXPECT_EQ(req.iptflg, 0);
  EXPECT_EQ(req.iptagt, 2);
  run({"PT 1 0 0 0"});  // I3 = 0: every segment
  EXPECT_EQ(req.iptflg, -2);
  run({"PT -1 0 0 0"});
  EXPECT_EQ(req.iptflg, -1);
  run({"PQ 0 0 2 4"});
  EXPECT_EQ(req.iptflq, 0);
  EXPECT_EQ(req.iptaqt, 4);
  run({"PQ 0 0 0 0"});
  EXPECT_EQ(req.iptflq, -2);
}

TEST_F(ControlCards, CouplingSegments) {
  run({"CP 1 2 2 1"});
  EXPECT_EQ(yparm.ncpl, 2);
  EXPECT_EQ(yparm.icpseg[2], 1);
  yparm.icpl = 3;
  run({"CP 1 0"});  // adds nothing, still resets icpl
  EXPECT_EQ(yparm.ncpl, 2);
  EXPECT_EQ(yparm.icpl, 0);
  EXPECT_EQ(req.iflow, 2);
  EXPECT_EQ(req.igo, 1);  // CP does not move the mark
  run({"KH 0 0 0 0 1", "CP 1 4"});
  EXPECT_EQ(yparm.ncpl, 1);  // a new list
}

TEST_F(ControlCards, GroundCards) {
  req.igo = 5;
  run({"GN 0 0 0 0 4 0.01 6 0.002 100 5"});
  EXPECT_EQ(req.igo, 2);
  EXPECT_EQ(req.iflow, 4);
  EXPECT_EQ(gnd.ignd, 2);
  EXPECT_EQ(gnd.igtyp, 0);
  EXPECT_EQ(fpat.epsm2, 6.0);
  EXPECT_EQ(fpat.clht, 5.0);
  run({"GN 0 8 0 0 4 0.01 3 0.001"});
  EXPECT_EQ(gnd.nscrw, 8);
  EXPECT_EQ(save.scrlm, 3.0);
  run({"GN -1"});
  EXPECT_EQ(gnd.ignd, 1);
  EXPECT_EQ(gnd.nscrw, 0);
  run({"GD 0 0 0 0 7 0.1 20 3"});
  EXPECT_EQ(fpat.epsm2, 7.0);
  EXPECT_EQ(fpat.cldist, 20.0);
  EXPECT_EQ(req.iflow, 9);
}

TEST_F(ControlCards, FrequencyAndKernelCards) {
  req.iped = 1;
  req.zpnorm = 70.0;
  run({"FR 1 0 0 0 10 2"});
  EXPECT_EQ(req.nfrq, 1);  // 0 taken as 1
  EXPECT_EQ(req.ifrq, 1);
  EXPECT_EQ(save.fmhz, 10.0);
  EXPECT_EQ(req.zpnorm, 0.0);
  req.igo = 4;
  run({"KH 0 0 0 0 0.25"});
  EXPECT_EQ(req.rkh, 0.25);
  EXPECT_EQ(req.igo, 2);
  run({"EK 0", "EK -1"});
  EXPECT_EQ(req.iexk, 0);
  run({"EK 5"});
  EXPECT_EQ(req.iexk, 1);
  EXPECT_EQ(req.iflow, 1);
}

TEST_F(ControlCards, NearFieldWithSeveralFrequenciesWaits) {
  run({"FR 0 2 0 0 10 5", "NE 0 2 3 4 1 2 3 0.1 0.2 0.3"});
  EXPECT_EQ(req.igo, 1);  // nothing ran
  EXPECT_EQ(fpat.inear, 0);
  EXPECT_EQ(fpat.nnz, 4);
  EXPECT_EQ(fpat.dznf, 0.3);
  EXPECT_EQ(report_capture_text().find("LAST CARD READ IS USED"), std::string::npos);
  run({"NH 1 1 1 1"});
  EXPECT_EQ(fpat.inrh, 1);
  EXPECT_EQ(fpat.inear, 1);
  EXPECT_NE(report_capture_text().find(
                "          WHEN MULTIPLE FREQUENCIES ARE REQUESTED, ONLY ONE NEAR FIELD CARD "
                "CAN BE USED -\n          LAST CARD READ IS USED\n"),
            std::string::npos);
  EXPECT_EQ(req.iflow, 8);
}

// RP computes at once; its fourth field holds the digits XNDA.
TEST_F(ControlCards, PatternDigits) {
  const struct {
    const char* card;
    int x, n, d, a, nthp, nphp;
  } rows[] = {{"RP 0 3 2 1301", 1, 3, 0, 1, 3, 2},
              {"RP 0 1 2 1301", 1, 3, 0, 0, 1, 2},  // one theta: no averaging
              {"RP 0 0 0 0020", 0, 0, 1, 0, 1, 1},
              {"RP 0 2 2 5212", 1, 2, 1, 2, 2, 2}};
  for (const auto& w : rows) {
    SCOPED_TRACE(w.card);
    run({"EX 0 1 3 0 1", w.card});
    EXPECT_EQ(fpat.idgx, w.x);
    EXPECT_EQ(fpat.idgn, w.n);
    EXPECT_EQ(fpat.idgd, w.d);
    EXPECT_EQ(fpat.idga, w.a);
    EXPECT_EQ(fpat.nthp, w.nthp);
    EXPECT_EQ(fpat.nphp, w.nphp);
    EXPECT_EQ(req.iflow, 10);
    EXPECT_EQ(gnd.ifarp, -1);  // consumed at the last frequency
    EXPECT_EQ(req.igo, 5);
  }
  // XQ 0 right after RP changes nothing.
  run({"XQ"});
  EXPECT_EQ(req.iflow, 10);
}

TEST_F(ControlCards, StandardPatternOfXq) {
  run({"EX 0 1 3 0 1", "XQ 3"});
  EXPECT_EQ(fpat.nthp, 91);
  EXPECT_EQ(fpat.nphp, 2);
  EXPECT_EQ(fpat.phinc, 90.0);
  EXPECT_EQ(fpat.thinc, 1.0);
  EXPECT_EQ(req.iflow, 5);  // XQ with I1 != 0 keeps the kind
  run({"XQ 2"});
  EXPECT_EQ(fpat.phst, 90.0);
  EXPECT_EQ(fpat.nphp, 1);
}

}  // namespace
}  // namespace orv
