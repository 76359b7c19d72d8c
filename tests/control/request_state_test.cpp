// The request state of the control cards, run by whole processes: for each
// small deck the sequence of report sections it shows (frequency boxes,
// loading, environment, fill, excitations and the solution tables).
#include <gtest/gtest.h>

#include "control/report_sections.h"

namespace orv {
namespace {

using test::masked_from_first_card;
using test::run_deck;
using test::sections;

// A five-segment wire in free space, then the control cards (';' separates
// cards in the table below).
std::string deck(const std::string& base, const std::string& controls) {
  std::string d = "CM request state\nCE\n" + base + "GE 0\n";
  for (char ch : controls) d += ch == ';' ? '\n' : ch;
  return d + "\n";
}
const char* kDipole = "GW 1 5 0 0 -0.25 0 0 0.25 0.001\n";
const char* kAboveGround = "GW 1 5 0 0 0.5 0 0 1.0 0.001\n";

struct Case {
  const char* name;
  const char* base;
  const char* controls;
  const char* want;
};


const Case kCases[] = {
    {"additive_sweep_xq", kDipole, "FR 0 3 0 0 10 5;EX 0 1 3 0 1;XQ;EN",
     "FR EX XQ F10 load free fill cur power F15 load free fill cur power "
     "F20 load free fill cur power EN end"},
    {"multiplicative_sweep", kDipole, "FR 1 3 0 0 10 2;EX 0 1 3 0 1;XQ;EN",
     "FR EX XQ F10 load free fill cur power F20 load free fill cur power "
     "F40 load free fill cur power EN end"},
    // RP computes the sweep with patterns; an XQ right after it repeats it
    // and is ignored.
    {"sweep_rp_then_xq", kDipole, "FR 0 2 0 0 10 5;EX 0 1 3 0 1;RP 0 3 1 1000 0 0 45 0;XQ;EN",
     "FR EX RP F10 load free fill cur power pattern F15 load free fill cur power pattern "
     "XQ EN end"},
    // One frequency: NE runs at once; the RP after it computes the pattern only.
    {"near_field_one_frequency", kDipole,
     "FR 0 1 0 0 100;EX 0 1 3 0 1;NE 0 1 1 1 0 0 0.1 0 0 0;RP 0 1 1 1000 90 0 0 0;EN",
     "FR EX NE F100 load free fill cur power near RP pattern EN end"},
    // Several frequencies: NE waits; a second NE warns and replaces it; the
    // XQ computes the sweep with near fields.
    {"near_field_sweep", kDipole,
     "FR 0 2 0 0 10 5;EX 0 1 3 0 1;NE 0 1 1 1 0 0 0.1 0 0 0;NE 0 1 1 1 0 0 0.2 0 0 0;XQ;EN",
     "FR EX NE NE warn XQ F10 load free fill cur power near "
     "F15 load free fill cur power near EN end"},
    // A plain XQ after EX skips a pending near-field request; it waits for
    // the next NE.
    {"xq_skips_pending_near_field", kDipole,
     "FR 0 2 0 0 10 5;NE 0 1 1 1 0 0 0.1;EX 0 1 3 0 1;XQ;XQ;NE 0 1 1 1 0 0 0.2;EN",
     "FR NE EX XQ F10 load free fill cur power F15 load free fill cur power XQ NE near EN end"},
    {"xq_standard_pattern", kDipole, "EX 0 1 3 0 1;XQ 3;EN",
     "EX XQ F299.8 load free fill cur power pattern EN end"},
    // A second plain XQ finds nothing left to do.
    {"xq_after_xq", kDipole, "EX 0 1 3 0 1;XQ;XQ;EN",
     "EX XQ F299.8 load free fill cur power XQ EN end"},
    // A standard pattern request after a plain XQ computes that pattern.
    {"xq_pattern_after_xq", kDipole, "EX 0 1 3 0 1;XQ;XQ 1;EN",
     "EX XQ F299.8 load free fill cur power XQ pattern EN end"},
    // CP leaves igo as it is: a pattern requested after it is computed from
    // the solution already made, with no coupling to compute.
    {"pattern_after_coupling_card", kDipole, "EX 0 1 3 0 1;XQ;CP 1 1 1 5;RP 0 1 1 1000 90 0 0 0;EN",
     "EX XQ F299.8 load free fill cur power CP RP pattern EN end"},
    // LD, LD adds two loads; an LD after another card starts a new list.
    {"loading_groups", kDipole, "LD 4 1 1 1 10;LD 4 1 2 2 20;EX 0 1 3 0 1;XQ;LD 4 1 3 3 30;XQ;EN",
     "LD LD EX XQ F299.8 load ld ld free fill cur power LD XQ load ld free fill cur power "
     "EN end"},
    // LD -1 first of its group only clears the loading.
    {"loading_cleared", kDipole, "LD 4 1 1 1 10;EX 0 1 3 0 1;XQ;LD -1;XQ;EN",
     "LD EX XQ F299.8 load ld free fill cur power LD XQ load free fill cur power EN end"},
    // A source or a load added to its list after a run is solved by the next run.
    {"source_added_after_run", kDipole, "EX 0 1 3 0 1;XQ 1;EX 0 1 2 0 1;XQ;EN",
     "EX XQ F299.8 load free fill cur power pattern EX XQ cur power EN end"},
    {"load_added_after_run", kDipole, "EX 0 1 3 0 1;LD 4 1 1 1 10;XQ 1;LD 4 1 2 2 20;XQ;EN",
     "EX LD XQ F299.8 load ld free fill cur power pattern LD XQ load ld ld free fill cur "
     "power EN end"},
    // Plane-wave sweep: theta varies fastest.
    {"plane_wave_sweep", kDipole, "EX 1 3 2 0 0 0 0 10 90;XQ;EN",
     "EX XQ F299.8 load free fill pw0/0 cur pw10/0 cur pw20/0 cur pw0/90 cur pw10/90 cur "
     "pw20/90 cur EN end"},
    // The network table comes at the first incidence only.
    {"plane_wave_network", kDipole, "NT 1 2 1 4 0 0.01 0 0 0 0.01;EX 1 3 1 0 0 0 0 10 0;XQ;EN",
     "NT EX XQ F299.8 load free fill pw0/0 net cur pw10/0 cur pw20/0 cur EN end"},
    // Receiving pattern: its heading at the first incidence, the normalised
    // table after the sweep.
    {"receiving_pattern", kDipole, "PT 2 1 3 3;EX 1 2 1 0 0 0 0 10 0;XQ;EN",
     "PT EX XQ F299.8 load free fill rcv norm EN end"},
    {"current_source", kDipole, "EX 4 0 0 0 0.3 0 0 90 0 0.001;XQ;EN",
     "EX XQ F299.8 load free fill cs cur EN end"},
    // After a sweep, a pattern request runs at the last frequency alone.
    {"pattern_after_sweep", kDipole, "FR 0 2 0 0 10 5;EX 0 1 3 0 1;XQ;RP 0 1 1 1000 90 0 0 0;EN",
     "FR EX XQ F10 load free fill cur power F15 load free fill cur power RP pattern EN end"},
    {"sweep_after_sweep", kDipole, "FR 0 2 0 0 10 5;EX 0 1 3 0 1;XQ;FR 0 2 0 0 30 10;XQ;EN",
     "FR EX XQ F10 load free fill cur power F15 load free fill cur power FR XQ "
     "F30 load free fill cur power F40 load free fill cur power EN end"},
    // KH keeps the frequency: loads, ground, fill and factor again.
    {"kh_refills", kDipole, "EX 0 1 3 0 1;XQ;KH 0 0 0 0 0.5;XQ;EN",
     "EX XQ F299.8 load free fill cur power KH XQ load free fill cur power EN end"},
    {"ground_kinds", kAboveGround, "GN 1;EX 0 1 3 0 1;XQ;GN 0 0 0 0 4 0.01;XQ;GN -1;XQ;EN",
     "GN EX XQ F299.8 load perfect fill cur power GN XQ load refl fill cur power GN XQ load "
     "free fill cur power EN end"},
    // A sweep with impedance normalisation ends with the impedance table.
    {"impedance_table", kDipole, "FR 0 3 0 0 10 5;EX 0 1 3 1 1;XQ;EN",
     "FR EX XQ F10 load free fill cur power F15 load free fill cur power F20 load free fill "
     "cur power zin EN end"},
    // NX starts the next structure with its defaults.
    {"next_structure", kDipole,
     "EX 0 1 3 0 1;XQ;NX;CM second;CE;GW 2 3 0 0 0 0 0 0.5 0.001;GE 0;FR 0 1 0 0 10;"
     "EX 0 2 2 0 1;XQ;EN",
     "EX XQ F299.8 load free fill cur power NX FR EX XQ F10 load free fill cur power EN end"},
    // The end of the deck reads as EN.
    {"end_of_deck", kDipole, "EX 0 1 3 0 1", "EX EN end"},
};

class RequestState : public ::testing::TestWithParam<Case> {};

TEST_P(RequestState, ReportSections) {
  const Case& c = GetParam();
  const auto r = run_deck(deck(c.base, c.controls), c.name);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sections(r.report), c.want) << r.report;
}

INSTANTIATE_TEST_SUITE_P(Decks, RequestState, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Returning to a frequency rescales the saved metre geometry: the tables of
// the third run equal those of the first to the last digit.
TEST(RequestStateSweeps, ReturningToAFrequencyRepeatsItsTables) {
  const auto r = run_deck(deck(kDipole,
                               "FR 0 1 0 0 100;EX 0 1 3 0 1;XQ;FR 0 1 0 0 173;XQ;"
                               "FR 0 1 0 0 100;XQ;EN"),
                          "return_to_frequency");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = masked_from_first_card(r.report);
  // The blocks that follow the three XQ echoes.
  std::vector<std::string> runs;
  size_t pos = 0;
  while ((pos = text.find("   XQ ", pos)) != std::string::npos) {
    const size_t start = text.find('\n', pos) + 1;
    const size_t next = text.find("***** DATA CARD", start);
    runs.push_back(text.substr(start, next - start));
    pos = start;
  }
  ASSERT_EQ(runs.size(), 3u) << text;
  EXPECT_EQ(runs[0], runs[2]);
  EXPECT_NE(runs[0], runs[1]);
}

// The card counter restarts in every structure.
TEST(RequestStateSweeps, CardCounterRestartsPerStructure) {
  const auto r = run_deck(deck(kDipole, "EX 0 1 3 0 1;NX;CM b;CE;GW 2 3 0 0 0 0 0 0.5 0.001;GE 0;EN"),
                          "card_counter");
  ASSERT_EQ(r.status, 0) << r.err;
  // " ***** DATA CARD NO.  1   NX" ... then the next structure's EN is card 1.
  EXPECT_NE(r.report.find(" ***** DATA CARD NO.  2   NX"), std::string::npos) << r.report;
  EXPECT_NE(r.report.find(" ***** DATA CARD NO.  1   EN"), std::string::npos) << r.report;
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Patch centres are rescaled from the saved metre values at every frequency
// of a sweep: 0.5 m is a quarter wavelength at 149.9 MHz, half at 299.8.
TEST(RequestStateSweeps, PatchesScaleWithEachFrequency) {
  const auto r = test::run_deck(
      "CM patch\nCE\nSP 0 0 0.5 0 0 90 0 0.01\nGE 0\nFR 0 2 0 0 149.9 149.9\n"
      "EX 1 1 1 0 0 0 0\nXQ\nEN\n",
      "patch_scaling");
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t q = r.report.find("\n   0.250  0.000  0.000 ");
  const size_t h = r.report.find("\n   0.500  0.000  0.000 ");
  EXPECT_NE(q, std::string::npos) << r.report;
  EXPECT_NE(h, std::string::npos) << r.report;
  EXPECT_LT(q, h);
}

}  // namespace
}  // namespace orv
