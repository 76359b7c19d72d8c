// The card parser: field splitting, integer and real conversion, the file
// name of WG and GF cards, the end of the deck, and the CARD ERROR stop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "common/cards.h"
#include "control/runtime.h"

namespace orv {
namespace {

// The name field is padded with blanks, which are cut off here. For an all-blank field the search
// gives npos, and npos + 1 is 0, so the result is an empty string.
std::string ngf_name() {
  // The length is passed explicitly because the field is a fixed-size array that need not end in a
  // null character.
  std::string s(ngfnam.ngfile, sizeof ngfnam.ngfile);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// What one reader call returned, with both card kinds brought to the same form: 2 integers and 7
// reals for a geometry card, 4 and 6 for a control card.
struct Card {
  std::string mn;
  std::vector<int> i;
  std::vector<double> f;
};

// Reads the first card of `text` as a control card (geometry = false) or a
// geometry card.
Card read_one(const std::string& text, bool geometry) {
  deck_from_text(text);
  Card c;
  // The question marks and the -7 values below are markers. A reader that left an argument unset
  // would show them in the comparison, whereas a start value of 0 would look like an empty field.
  char mn[2] = {'?', '?'};
  if (geometry) {
    int i1 = -7, i2 = -7;
    // Element 0 is not used, so the subscripts 1 to 7 agree with the real positions named in the
    // error messages.
    double f[8];
    readgm(deck_file(), mn, i1, i2, f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    c.i = {i1, i2};
    // The end of the range is exclusive, so this takes f[1] to f[7].
    c.f.assign(f + 1, f + 8);
  } else {
    int i1 = -7, i2 = -7, i3 = -7, i4 = -7;
    double f[7];
    readmn(deck_file(), mn, i1, i2, i3, i4, f[1], f[2], f[3], f[4], f[5], f[6]);
    c.i = {i1, i2, i3, i4};
    c.f.assign(f + 1, f + 7);
  }
  // The mnemonic has no terminating null, so its length of 2 is given.
  c.mn.assign(mn, 2);
  return c;
}

// One accepted card and the values it must give; fields absent from the card are expected as 0.
struct Good {
  const char* name;
  std::string text;
  bool geometry;
  std::string mn;
  std::vector<int> i;
  std::vector<double> f;
  const char* ngfile;  // expected name after the card, or nullptr: not checked
};

// Runs each card through read_one and compares the mnemonic and both number lists, plus the file
// name where one is given. A failure prints the case name.
TEST(Cards, AcceptedCards) {
  const std::vector<Good> cases = {
      {"a comma after a comma makes no empty field", "LD 5,1,,3\n", false, "LD", {5, 1, 3, 0},
       {0, 0, 0, 0, 0, 0}, nullptr},
      {"! ends the record", "EX 0 1 1 0 1.0 0 ! source\n", false, "EX", {0, 1, 1, 0},
       {1, 0, 0, 0, 0, 0}, nullptr},
      {"! right after a number", "EX 0 1 1 0 1.0 0! 7 8 9 10 11\n", false, "EX", {0, 1, 1, 0},
       {1, 0, 0, 0, 0, 0}, nullptr},
      {"ten fields on a control card", "RP 0 19 37 1000 0 0 5 10 1 2\n", false, "RP",
       {0, 19, 37, 1000}, {0, 0, 5, 10, 1, 2}, nullptr},
      {"nine fields on a geometry card", "GW 1 5 0 0 -0.25 0 0 0.25 0.001\n", true, "GW", {1, 5},
       {0, 0, -0.25, 0, 0, 0.25, 0.001}, nullptr},
      {"integer with a final period", "GW 3. 5\n", true, "GW", {3, 5}, {0, 0, 0, 0, 0, 0, 0},
       nullptr},
      {"real without a period; exponent without a period", "FR 0 1 0 0 2 1E-3\n", false, "FR",
       {0, 1, 0, 0}, {2.0, 0.001, 0, 0, 0, 0}, nullptr},
      {"signed numbers and leading-point reals", "GM -1 +2 .5 -.25 +1.5E+1\n", true, "GM",
       {-1, 2}, {0.5, -0.25, 15.0, 0, 0, 0, 0}, nullptr},
      {"lower-case mnemonic", "gw 1 1 0 0 0 0 0 1 .1\n", true, "GW", {1, 1},
       {0, 0, 0, 0, 0, 1, 0.1}, nullptr},
      {"trailing carriage return", "FR 0 1 0 0 14.2\r\n", false, "FR", {0, 1, 0, 0},
       {14.2, 0, 0, 0, 0, 0}, nullptr},
      {"columns beyond 80 are ignored",
       "FR 0 1 0 0 14.2" + std::string(65, ' ') + "1 2 3 4 5 6 7 8\n", false, "FR",
       {0, 1, 0, 0}, {14.2, 0, 0, 0, 0, 0}, nullptr},
      {"a field may end in column 80", "FR 0 1 0 0" + std::string(66, ' ') + "12.5\n", false,
       "FR", {0, 1, 0, 0}, {12.5, 0, 0, 0, 0, 0}, nullptr},
      {"a card with no fields", "GE\n", true, "GE", {0, 0}, {0, 0, 0, 0, 0, 0, 0}, nullptr},
      {"WG name beginning with a letter, upper-cased", "wg myfile.ngf\n", false, "WG",
       {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, "MYFILE.NGF"},
      {"GF 1 and a name", "GF 1 SAVED.NGF\n", true, "GF", {1, 0}, {0, 0, 0, 0, 0, 0, 0},
       "SAVED.NGF"},
      {"WG 0 keeps the default name", "WG 0\n", false, "WG", {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
       "NGF2D.ORV"},
      {"WG 2 names the file 2", "WG 2\n", false, "WG", {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, "2"},
      {"WG with no field: the default name", "WG\n", false, "WG", {0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0}, "NGF2D.ORV"},
      {"the fields after a name stay 0", "GF 1 NAME 5 1.5\n", true, "GF", {1, 0},
       {0, 0, 0, 0, 0, 0, 0}, "NAME"},
      {"end of the deck among control cards", "", false, "EN", {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
       nullptr},
      {"end of the deck inside the geometry", "", true, "GE", {0, 0}, {0, 0, 0, 0, 0, 0, 0},
       nullptr},
  };
  for (const Good& g : cases) {
    // Puts 14 characters of another name in the field before each card, so a default or new name
    // can only be seen if the reader stored it. The count leaves out the terminating null.
    std::memcpy(ngfnam.ngfile, "SOMETHING ELSE", 14);
    Card c = read_one(g.text, g.geometry);
    EXPECT_EQ(c.mn, g.mn) << g.name;
    EXPECT_EQ(c.i, g.i) << g.name;
    // Decimal conversion of these short fields is correctly rounded, so the
    // values equal the literals of the table exactly.
    EXPECT_EQ(c.f, g.f) << g.name;
    if (g.ngfile) {
      EXPECT_EQ(ngf_name(), g.ngfile) << g.name;
    }
  }
}

TEST(Cards, UpcaseSubtracts32FromCodesOf96AndMore) {
  std::string in = "az`{~AZ09 !\x7f";
  in += char(0x80);
  in += char(0xff);
  std::string out;
  int length = 0;
  upcase(in, out, length);
  // The rule works on codes, not letters: ` (96) becomes @ (64), { (123) becomes [ (91), ~ (126)
  // becomes ^ (94) and 127 becomes _ (95). Digits, blank and ! lie below 96 and stay.
  std::string want = "AZ@[^AZ09 !_";
  // 128 - 32 = 96 and 255 - 32 = 223. These two check that char is taken as unsigned; as negative
  // values they would fail the test against 96.
  want += char(0x60);
  want += char(0xdf);
  EXPECT_EQ(out, want);
  EXPECT_EQ(length, int(in.size()));
}

// One refused card and the message it must give.
struct Bad {
  const char* name;
  std::string card;      // the record (without its line end)
  bool geometry;
  std::string message;   // the first report line after the two empty ones
};

TEST(Cards, RejectedCardsStopWithCardError) {
  // Integer and real positions are counted separately, so ABC in the ninth field of a GW card,
  // after two integers, is reported at real position 7.
  const std::string ti = " ***** CARD ERROR - INVALID NUMBER AT INTEGER POSITION ";
  const std::string tr = " ***** CARD ERROR - INVALID NUMBER AT REAL POSITION ";
  const std::string many = " ***** CARD ERROR - TOO MANY FIELDS IN RECORD";
  const std::vector<Bad> cases = {
      {"eleven fields on a control card", "RP 0 19 37 1000 0 0 5 10 1 2 3", false, many},
      {"ten fields on a geometry card", "GW 1 5 0 0 -0.25 0 0 0.25 0.001 7", true, many},
      {"a period between digits", "GW 1 3.5", true, ti + "2"},
      {"an exponent in an integer field", "LD 1E2", false, ti + "1"},
      {"a D exponent gets its period at the end", "FR 0 1 0 0 1D-3", false, tr + "1"},
      {"a tab is part of a field", "GW 1\t2 0", true, ti + "1"},
      {"letters in a real field", "GW 1 1 0 0 0 0 0 1 ABC", true, tr + "7"},
      {"a sign alone", "EX 0 0 0 0 1 -", false, tr + "2"},
      {"a field longer than twenty characters", "FR 0 1 0 0 1.000000000000000000001", false,
       tr + "1"},
      {"an integer that does not fit", "GW 99999999999 1", true, ti + "1"},
      {"a name on a card other than WG and GF", "EX FILE", false, ti + "1"},
  };
  // Turns a stop into a RunStopped exception, so that one test can go through many stopping cards.
  stops_throw_for_tests(true);
  for (const Bad& b : cases) {
    report_capture_begin();
    testing::internal::CaptureStderr();
    // -1 stands for no stop at all, which the check for status 0 below would then report as a
    // failure.
    int status = -1;
    try {
      read_one(b.card + "\n", b.geometry);
    } catch (const RunStopped& s) {
      status = s.status;
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << b.name;
    EXPECT_EQ(err, "STOP CARD ERROR\n") << b.name;
    // The report echoes the record as it was parsed: upper-cased by the same minus 32 rule and
    // filled with blanks to 80 columns. A tab has code 9 and stays as it is.
    std::string rec = b.card;
    for (char& ch : rec)
      if ((unsigned char)ch >= 96) ch = char((unsigned char)ch - 32);
    rec.resize(80, ' ');
    EXPECT_EQ(report_capture_text(), "\n\n" + b.message + "\n ***** TEXT -->  " + rec + "\n")
        << b.name;
  }
  // The setting outlives this test, so it is put back for the tests that run after it in the same
  // process.
  stops_throw_for_tests(false);
}

}  // namespace
}  // namespace orv
