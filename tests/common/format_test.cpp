// Report lines rendered from their format descriptions, and free-format
// lines. Every expected text was worked out by hand from the layout rules:
// field widths, X and literal text, line ends from '/', the end-of-items
// rule, reversion, scale factors, rounding ties away from zero, asterisks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/format.h"
#include "common/report.h"

namespace orv {
namespace {

// Runs of blanks are written as counts in the expected texts, so that column widths can be checked
// against the descriptions.
std::string sp(int n) { return std::string(std::size_t(n), ' '); }

// Integer fields "I5" of 1..n, for the junction row below.
std::string i5(int from, int to) {
  // Joins right-justified fields of width 5: 42 becomes three blanks and the two digits. It holds
  // for numbers of up to five characters; a longer one would make the blank count negative.
  std::string s;
  for (int k = from; k <= to; ++k) {
    std::string v = std::to_string(k);
    s += sp(5 - int(v.size())) + v;
  }
  return s;
}
// The values 1 to n as items, so that in a junction row the number printed also tells which item
// it was.
std::vector<FItem> ints(int n) {
  std::vector<FItem> v;
  for (int k = 1; k <= n; ++k) v.emplace_back(k);
  return v;
}

// A description, the items given to it and the exact text it must produce, line ends included.
struct Case {
  const char* name;
  std::string desc;
  std::vector<FItem> items;
  std::string expected;
};

// Not a number and infinity have their own texts in numeric fields, and asterisks appear when even
// the short form does not fit, as for infinity in F2.0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<Case> cases() {
  const std::string dash_box = "- - - - SEGMENTATION DATA - - - -";
  // The title box takes 19 fields of A4. The first holds ABCD and the other 18 hold four blanks
  // each, which gives the 72 blanks in the expected line.
  std::vector<FItem> title{"ABCD"};
  for (int k = 0; k < 18; ++k) title.emplace_back("    ");
  // In the junction rows the first line takes 1 + 20 items. With 21 items the slash still ends
  // that line and output stops at the next I5, leaving an empty line. With 45, the second line
  // takes items 22 to 41 and control returns to the inner group (11X,20I5) for 42 to 45. For
  // rounding, 0.25 in F5.1 is an exact tie and gives 0.3, while 0.35 is stored slightly below its
  // tie and also gives 0.3. A scale factor multiplies a fixed-point value, so 1.5 under 1P,F8.2
  // prints 15.00, but in an E field it only shifts digits against the exponent.
  return {
      {"page start", "('1')", {}, "1\n"},
      {"five slashes are six empty lines", "(/////)", {}, "\n\n\n\n\n\n"},
      {"four slashes", "(////)", {}, "\n\n\n\n\n"},
      {"card echo",
       "(1X,'***** DATA CARD NO.',I3,3X,A2,1X,I3,3(1X,I5),          6(1X,1P,E12.5))",
       {1, "FR", 0, 1, 0, 0, 299.8, 0.0, 0.0, 0.0, 0.0, 0.0},
       " ***** DATA CARD NO.  1   FR   0     1     0     0  2.99800E+02  0.00000E+00"
       "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00\n"},
      {"title box row", "(5X,3H** ,19A4,3H **)", title,
       sp(5) + "** ABCD" + sp(72) + " **\n"},
      {"X before text is written", "(5X,2H**,80X,2H**)", {}, sp(5) + "**" + sp(80) + "**\n"},
      {"junction row of 21: the slash leaves one empty line",
       "(1X,I5,5X,20I5,/,(11X,20I5))", ints(21),
       " " + i5(1, 1) + sp(5) + i5(2, 21) + "\n\n"},
      {"junction row of 22", "(1X,I5,5X,20I5,/,(11X,20I5))", ints(22),
       " " + i5(1, 1) + sp(5) + i5(2, 21) + "\n" + sp(11) + i5(22, 22) + "\n"},
      {"junction row of 45 reverts to the inner group", "(1X,I5,5X,20I5,/,(11X,20I5))",
       ints(45),
       " " + i5(1, 1) + sp(5) + i5(2, 21) + "\n" + sp(11) + i5(22, 41) + "\n" + sp(11) +
           i5(42, 45) + "\n"},
      {"items run out inside a repeat", "(1X,I5,5X,20I5,/,(11X,20I5))", ints(2),
       "     1         2\n"},
      {"I2 fits", "(14H STRUCTURE HAS,I2,19H PLANES OF SYMMETRY,/)", {3},
       " STRUCTURE HAS 3 PLANES OF SYMMETRY\n\n"},
      {"I2 overflow", "(14H STRUCTURE HAS,I2,19H PLANES OF SYMMETRY,/)", {123},
       " STRUCTURE HAS** PLANES OF SYMMETRY\n\n"},
      {"I3 overflow",
       "(1X,'***** DATA CARD NO.',I3,3X,A2,1X,I3,3(1X,I5),          6(1X,1P,E12.5))",
       {1000, "XQ"}, " ***** DATA CARD NO.***   XQ\n"},
      {"prompt stays open", "(' ENTER NAME OF INPUT FILE >',$)", {},
       " ENTER NAME OF INPUT FILE >"},
      {"no items: text up to the first field",
       "(///,10X,26HNO SEGMENT HAS AN ITAG OF ,I5)", {},
       "\n\n\n" + sp(10) + "NO SEGMENT HAS AN ITAG OF \n"},
      {"tag message", "(///,10X,26HNO SEGMENT HAS AN ITAG OF ,I5)", {7},
       "\n\n\n" + sp(10) + "NO SEGMENT HAS AN ITAG OF     7\n"},
      {"long H text",
       "(4X,91HCHECK DATA, PARAMETER SPECIFYING SEGMENT POSITION IN A GROUP OF EQUAL TAGS "
       "MUST NOT BE ZERO)",
       {},
       "    CHECK DATA, PARAMETER SPECIFYING SEGMENT POSITION IN A GROUP OF EQUAL TAGS MUST "
       "NOT BE ZERO\n"},
      {"1P table row, then 0P", "(1X,2I5,3F9.4,F9.5,1X,1P,3E12.4,0P,F9.3)",
       {1, 1, 0.0, 0.0, -0.2, 0.1, 1.234567e-3, -2.5e-4, 1.25e-3, 45.0},
       "     1    1   0.0000   0.0000  -0.2000  0.10000   1.2346E-03 -2.5000E-04  1.2500E-03"
       "   45.000\n"},
      {"pattern row with text and two scaled pairs",
       "(1X,F7.2,F9.2,3X,3F8.2,F11.5,F9.2,2X,A6,2(1P,E15.5,0P,F9.2))",
       {90.0, 0.0, 1.5, -999.99, 1.5, 0.5, 45.0, "LINEAR", 1.0e-3, 10.0, 2.0e-4, -20.0},
       "   90.00     0.00       1.50 -999.99    1.50    0.50000    45.00  LINEAR"
       "    1.00000E-03    10.00    2.00000E-04   -20.00\n"},
      {"reversion to a repeated group drops trailing X", "(3(1X,2F9.2,1X,F9.2,6X))",
       {10.0, 20.0, -3.5, 10.0, 20.0, -3.5, 10.0, 20.0, -3.5, 1.0},
       "     10.00    20.00     -3.50" + sp(6) + "     10.00    20.00     -3.50" + sp(6) +
           "     10.00    20.00     -3.50\n      1.00\n"},
      {"run time", "(/,11H RUN TIME =,F10.3)", {1.5}, "\n RUN TIME =     1.500\n"},
      {"H text holding parentheses",
       "(2(1X,I4,1X,I4,1X,I5,2X),45H**ERROR** COUPLING IS NOT BETWEEN 0 AND 1. (=,1P,E12.5,1H))",
       {1, 2, 3, 4, 5, 6, 1.5},
       "    1    2     3      4    5     6  **ERROR** COUPLING IS NOT BETWEEN 0 AND 1. (="
       " 1.50000E+00)\n"},
      {"complex items fill two fields each",
       "(/,29H ERROR IN GROUND PARAMETERS -,/,41H COMPLEX DIELECTRIC CONSTANT FROM FILE IS,1P,"
       "2E12.5,/,32X,9HREQUESTED,2E12.5)",
       {cplx(10.0, -5.0), cplx(15.0, -2.0)},
       "\n ERROR IN GROUND PARAMETERS -\n COMPLEX DIELECTRIC CONSTANT FROM FILE IS 1.00000E+01"
       "-5.00000E+00\n" +
           sp(32) + "REQUESTED 1.50000E+01-2.00000E+00\n"},
      {"slash without commas",
       "(5X,'THE PITCH ANGLE IS',F10.4/5X,'THE LENGTH OF WIRE/TURN IS',F10.4)", {12.5, 0.75},
       "     THE PITCH ANGLE IS   12.5000\n     THE LENGTH OF WIRE/TURN IS    0.7500\n"},
      {"slashes run into a count",
       "(////33X,33H- - - - SEGMENTATION DATA - - - -,//,40X,21HCOORDINATES IN METERS,//,25X,"
       "50HI+ AND I- INDICATE THE SEGMENTS BEFORE AND AFTER I,//)",
       {},
       "\n\n\n\n" + sp(33) + dash_box + "\n\n" + sp(40) + "COORDINATES IN METERS\n\n" + sp(25) +
           "I+ AND I- INDICATE THE SEGMENTS BEFORE AND AFTER I\n\n\n"},
      {"blanks inside a group are ignored",
       "(5X,'HELIX STRUCTURE-   AXIAL SPACING BETWEEN TURNS =',F8.3,' TOTAL AXIAL LENGTH =',"
       "F8.3/1X,I5,2X,'RADIUS OF HELIX =',4(2X,   F8.3),7X,F11.5,I8,4X,I5,1X,I5,3X,I5)",
       {1.0, 5.0, 1, 0.1, 0.1, 0.1, 0.1, 0.001, 10, 1, 10, 1},
       "     HELIX STRUCTURE-   AXIAL SPACING BETWEEN TURNS =   1.000 TOTAL AXIAL LENGTH ="
       "   5.000\n     1  RADIUS OF HELIX =     0.100     0.100     0.100     0.100"
       "           0.00100      10        1    10       1\n"},
      {"apostrophe in H text",
       "(///,44H ****NUMERICAL GREEN'S FUNCTION FILE ON TAPE,I3,5H ****,/,5X,16HMATRIX STORAGE -,"
       "I7,16H COMPLEX NUMBERS,///)",
       {20, 12345},
       "\n\n\n ****NUMERICAL GREEN'S FUNCTION FILE ON TAPE 20 ****\n     MATRIX STORAGE -  12345"
       " COMPLEX NUMBERS\n\n\n\n"},
      {"doubled quote in quoted text", "('IT''S',I2)", {5}, "IT'S 5\n"},
      {"negative zero and negative values that round to zero", "(3F8.3)",
       {-0.0, -0.0004, 0.0004}, "  -0.000  -0.000   0.000\n"},
      {"exact ties round away from zero; 0.35 lies below its tie", "(3F5.1,F4.0)",
       {0.25, -0.25, 0.35, 2.5}, "  0.3 -0.3  0.3  3.\n"},
      {"leading zero dropped only when the field needs it", "(F4.3,F5.3,F6.3,F4.3)",
       {0.5, -0.5, -0.5, -0.5}, ".500-.500-0.500****\n"},
      {"fixed-point overflow", "(F7.2)", {12345.678}, "*******\n"},
      {"exponent without scale factor", "(E12.5,E12.5,E10.3)", {299.8, 0.0, 0.9996},
       " 0.29980E+03 0.00000E+00 0.100E+01\n"},
      {"three-digit exponents", "(1P,2E12.5,0P,E12.5)", {1.5e-100, 1.5e100, 1e-150},
       " 1.50000-100 1.50000+100 0.10000-149\n"},
      {"rounding from the exact binary value", "(1P,2E10.3,E9.1)", {9.9995, 9.99951, 0.125},
       " 9.999E+00 1.000E+01  1.3E-01\n"},
      {"exponent field: minus zero, too narrow, optional zero", "(1P,E12.5,E8.3,0P,E10.4)",
       {-0.0, -1.0, -0.5}, "-0.00000E+00********-.5000E+00\n"},
      {"NaN and infinities", "(F8.2,F8.2,F8.2,E12.5,F2.0)", {kNaN, kInf, -kInf, kInf, kInf},
       "     NaNInfinity    -Inf    Infinity**\n"},
      {"text fields", "(1X,A6,1X,A2,1X,A,'|')", {"MAJOR", "ABCDE", "xyz "},
       "  MAJOR AB xyz |\n"},
      {"scale factor in effect across reversion", "(1X,E10.3,1P)", {1.0, 2.0},
       "  0.100E+01\n  2.000E+00\n"},
      {"scale factor on a fixed-point field", "(1P,F8.2)", {1.5}, "   15.00\n"},
      {"integer item in a real field", "(F6.1)", {3}, "   3.0\n"},
      {"huge value in a fixed-point field", "(F10.2)", {-1e300}, "**********\n"},
      {"smallest subnormal", "(1P,E12.5)", {4.9406564584124654e-324}, " 4.94066-324\n"},
  };
}

// Renders each table entry and compares the whole text, so a wrong blank or a missing line end
// fails as surely as a wrong digit. The message shows the case name and the description.
TEST(Render, DescriptionsFromTheReport) {
  for (const Case& c : cases()) {
    EXPECT_EQ(render(c.desc, c.items), c.expected) << c.name << "\n  format: " << c.desc;
  }
}

// Rendering must not depend on what an earlier call left behind, such as a scale factor or a
// position in the description. The first result is checked against a fixed text and the second
// against the first.
TEST(Render, SecondUseOfACachedDescriptionIsTheSame) {
  const std::string d = "(1X,I5,A1,F10.5,2F11.5,1X,3F11.5)";
  // Eight items fill the description exactly, so no reversion takes place. The 7 lands in column
  // 6, after 1X and four blanks of I5, and the asterisk follows directly.
  std::vector<FItem> v{7, "*", 0.1, 0.2, 0.3, 1.0, 2.0, 3.0};
  std::string first = render(d, v);
  EXPECT_EQ(first, "     7*   0.10000    0.20000    0.30000     1.00000    2.00000    3.00000\n");
  EXPECT_EQ(render(d, v), first);
}

// Malformed descriptions and values a description cannot take are faults of
// the calling code: they end the run with status 2 through one path.
TEST(Render, MalformedDescriptionsStopWithStatusTwo) {
  // Without this setting the first malformed description would end the test process instead of
  // raising RunStopped.
  stops_throw_for_tests(true);
  struct Bad { const char* desc; std::vector<FItem> items; };
  // Type checks go one way: a real in I5 is refused here, while the table above accepts the
  // integer 3 in F6.1 and prints 3.0. Values left over for ('X') must be refused because repeating
  // the description would never use them up. In (10HSHORT) the count of 10 reaches past the six
  // characters that remain, closing parenthesis included.
  const std::vector<Bad> bad = {
      {"(I5", {1}},             // unbalanced
      {"I5)", {1}},             // no opening parenthesis
      {"(I5)", {1.5}},          // real value in an integer field
      {"(F8.2)", {"text"}},     // text in a numeric field
      {"(A4)", {2}},            // number in a text field
      {"('X')", {1}},           // values left, nothing to take them
      {"(Q5)", {1}},            // unknown descriptor
      {"(F8)", {1.0}},          // decimals missing
      {"(10HSHORT)", {}},       // H text runs past the end
  };
  for (const Bad& b : bad) {
    // Capture starts afresh for each case, so the text checked below belongs to this description
    // alone.
    testing::internal::CaptureStderr();
    try {
      render(b.desc, b.items);
      // Reached only when render returns normally, which means that the malformed description was
      // taken as good.
      ADD_FAILURE() << "accepted " << b.desc;
    } catch (const RunStopped& s) {
      // Status 2 marks a fault of the calling code, unlike a rejected input card, which stops with
      // status 0.
      EXPECT_EQ(s.status, 2) << b.desc;
    }
    std::string err = testing::internal::GetCapturedStderr();
    // Only the presence of the description is required, not the full wording, so the message can
    // change as long as it names what was wrong.
    EXPECT_NE(err.find(b.desc), std::string::npos) << err;
  }
  // Returns to the ordinary way of stopping for the tests that follow in the same process.
  stops_throw_for_tests(false);
}

// Free-format lines have no description: the type and size of each item decide its width and form,
// and each line starts with one blank.
TEST(FreeLine, IntegersRealsComplexAndTexts) {
  struct F { const char* name; std::vector<FItem> items; std::string expected; };
  // An integer takes 11 columns after a separating blank, so 8000 after maxMAT= has eight blanks
  // before it, and a 12-digit number widens its field. Text directly after text gets no separator,
  // but text after a number gets one blank: a, 5, b, c ends in 5 bc. Reals show 17 significant
  // digits, which is why 0.1 ends in 01 and 1e-5 prints as 1.0000000000000001E-005. The pair 1e16
  // and 1e17 fixes the upper change from fixed to exponent form, and -2 to the power -20 is exact,
  // so its digits end in zeros.
  const std::vector<F> cases = {
      {"empty text", {""}, " \n"},
      {"limit line", {"maxMAT=", 8000}, " maxMAT=        8000\n"},
      {"text after text has no separator",
       {"Error opening input-file:", std::string(80, ' ')},
       " Error opening input-file:" + sp(80) + "\n"},
      {"two integers", {1, -2}, "           1          -2\n"},
      {"wide integer", {123456789012LL}, " 123456789012\n"},
      {"one", {1.0}, "   1.0000000000000000     \n"},
      {"a tenth: seventeen digits after 0.", {0.1}, "  0.10000000000000001     \n"},
      {"minus zero", {-0.0}, "  -0.0000000000000000     \n"},
      {"zero", {0.0}, "   0.0000000000000000     \n"},
      {"below 0.1: exponent form", {1e-5}, "   1.0000000000000001E-005\n"},
      {"1e16 is still fixed", {1e16}, "   10000000000000000.     \n"},
      {"1e17 is exponent form", {1e17}, "   1.0000000000000000E+017\n"},
      {"negative exponent form", {-std::ldexp(1.0, -20)}, "  -9.5367431640625000E-007\n"},
      {"ordinary value", {123.456}, "   123.45600000000000     \n"},
      {"complex", {cplx(1.5, -2.0)},
       " (  1.5000000000000000     , -2.0000000000000000     )\n"},
      {"text, number, texts", {"a", 5, "b", "c"}, " a           5 bc\n"},
      {"NaN", {kNaN}, " " + sp(22) + "NaN\n"},
  };
  for (const F& c : cases) EXPECT_EQ(free_line(c.items), c.expected) << c.name;
}

}  // namespace
}  // namespace orv
