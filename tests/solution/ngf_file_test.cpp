// The numerical Green's function file as bytes on disk, read here by a
// reader of its own (records framed by their 4-byte little-endian length,
// the table of records written out below), the summary box the reader
// prints, and the files the reader refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "solution/ngf_decks.h"

namespace {

using namespace orv::test;
using orv::test::has;
using orv::test::lines_of;
using orv::test::slurp;

using Bytes = std::string;

// The records of a file; false when a frame is damaged or the file ends
// inside one.
bool split_records(const Bytes& f, std::vector<Bytes>& out) {
  std::size_t at = 0;
  while (at < f.size()) {
    if (at + 4 > f.size()) return false;
    std::int32_t len;
    std::memcpy(&len, f.data() + at, 4);
    if (len < 0 || at + 8 + std::size_t(len) > f.size()) return false;
    std::int32_t tail;
    std::memcpy(&tail, f.data() + at + 4 + len, 4);
    if (tail != len) return false;
    out.push_back(f.substr(at + 4, std::size_t(len)));
    at += 8 + std::size_t(len);
  }
  return true;
}

template <typename T>
T at(const Bytes& r, std::size_t k) {  // the k-th value of type T in the record
  T v;
  std::memcpy(&v, r.data() + k * sizeof(T), sizeof(T));
  return v;
}

std::vector<std::size_t> sizes(const std::vector<Bytes>& recs) {
  std::vector<std::size_t> s;
  for (const Bytes& r : recs) s.push_back(r.size());
  return s;
}

const char* const freq = "FR 0 1 0 0 299.8\n";

// A monopole of 5 segments on the centre of one patch of a 4 by 4 plate (the
// patch is divided into four: 19 patches), loaded on segment 2.
const std::string monopole_deck =
    "CM monopole on a plate\nCE\n"
    "SM 4 4 -0.25 -0.25 0 0.25 -0.25 0\nSC 0 0 0.25 0.25 0\n"
    "GW 1 5 0.0625 0.0625 0 0.0625 0.0625 0.25 0.001\nGE 0\n" +
    std::string(freq) + "LD 4 1 2 2 30 -20\nEX 0 1 1 0 1\nWG\nEN\n";

TEST(NgfFile, RecordsOfAModelWithPatchesAndLoadsFollowTheTable) {
  RunDir dir;
  const auto w = dir.run(monopole_deck);
  ASSERT_EQ(w.status, 0) << w.err;
  std::vector<Bytes> recs;
  ASSERT_TRUE(split_records(slurp(dir.file("NGF2D.ORV")), recs));
  // N = 5, P = 19, E = Q = 43: records 1..13, 16 and one matrix record
  // (no grids, no symmetry transform).
  const std::vector<std::size_t> want = {88,      24 * 5,  24 * 5,  16 * 5,  8 * 5,
                                         4 * 5,   16 * 5,  24 * 19, 24 * 19, 16 * 19,
                                         16 * 19, 8 * 19,  32,      4 * 43 + 760,
                                         std::size_t(16) * 43 * 43};
  ASSERT_EQ(sizes(recs), want);
  const Bytes& r1 = recs[0];
  EXPECT_EQ(at<std::int32_t>(r1, 0), 5);   // N
  EXPECT_EQ(at<std::int32_t>(r1, 1), 5);   // nsegc
  EXPECT_EQ(at<std::int32_t>(r1, 2), 19);  // P
  EXPECT_EQ(at<std::int32_t>(r1, 3), 19);  // npatc
  EXPECT_EQ(at<double>(r1.substr(16), 0), double(299.8f) / 299.8);  // wlam = cvel / fmhz
  EXPECT_EQ(at<double>(r1.substr(16), 1), 299.8);
  EXPECT_EQ(at<std::int32_t>(r1.substr(32), 1), 1);  // ignd: free space
  EXPECT_EQ(at<std::int32_t>(r1.substr(80), 0), 1);  // one loading card
  EXPECT_EQ(at<std::int32_t>(r1.substr(80), 1), 2);  // two comment cards: CM and CE
  // Record 5: end 1 of segment 1 is on a patch, end 2 of segment 5 free.
  EXPECT_GT(at<std::int32_t>(recs[4], 0), 10000);
  EXPECT_EQ(at<std::int32_t>(recs[4], 5 + 4), 0);
  // Record 7: the load sits on segment 2 alone.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(at<double>(recs[6], 2 * i) != 0.0, i == 1) << i;
  // Record 10, second half: the orientation signs of the patches.
  for (int p = 0; p < 19; ++p) EXPECT_EQ(at<double>(recs[9], 19 + p), 1.0);
  // Record 13: in core, one block of 43 columns, 43 * 43 elements.
  EXPECT_EQ(at<std::int32_t>(recs[12], 0), 1);
  EXPECT_EQ(at<std::int32_t>(recs[12], 2), 43);
  EXPECT_EQ(at<std::int32_t>(recs[12], 7), 43 * 43);
  // Record 16: pivots within 1..43, then the comment text in 8-byte slots
  // (four characters and four blanks; columns 3 to 78 of the card).
  for (int i = 0; i < 43; ++i) {
    EXPECT_GE(at<std::int32_t>(recs[13], i), 1);
    EXPECT_LE(at<std::int32_t>(recs[13], i), 43);
  }
  EXPECT_EQ(recs[13].substr(4 * 43, 16), " mon    opol    ");
}

TEST(NgfFile, RecordsOfASymmetricModelOverGroundCarryTheTransform) {
  RunDir dir;
  const auto w = dir.run(
      "CM mirrored pair over ground\nCE\n"
      "GW 1 11 0.2 0 0.1 0.2 0 0.6 0.001\nGX 10 100\nGE 1\nGN 1\n" +
      std::string(freq) + "EX 0 1 6 0 1\nWG\nEN\n");
  ASSERT_EQ(w.status, 0) << w.err;
  std::vector<Bytes> recs;
  ASSERT_TRUE(split_records(slurp(dir.file("NGF2D.ORV")), recs));
  // N = 22, Q = 11, two cells: records 1..6, 13, 15, 16 and the matrix of
  // E * Q elements (case 2).
  const std::vector<std::size_t> want = {88, 24 * 22, 24 * 22, 16 * 22, 8 * 22, 4 * 22,
                                         32, 16 * 4,  4 * 22 + 760, std::size_t(16) * 22 * 11};
  ASSERT_EQ(sizes(recs), want);
  EXPECT_EQ(at<std::int32_t>(recs[0].substr(32), 1), 2);  // ignd: ground
  EXPECT_EQ(at<std::int32_t>(recs[0].substr(32), 2), 1);  // igtyp: perfect
  EXPECT_EQ(at<std::int32_t>(recs[6], 0), 2);             // icasm
  // ssym(i, j), i fastest: the 2 by 2 Hadamard pattern (1, 1; 1, -1).
  const double re[4] = {at<double>(recs[7], 0), at<double>(recs[7], 2), at<double>(recs[7], 4),
                        at<double>(recs[7], 6)};
  EXPECT_EQ(re[0], 1.0);
  EXPECT_EQ(re[1], 1.0);
  EXPECT_EQ(re[2], 1.0);
  EXPECT_EQ(re[3], -1.0);
}

// One segment from (0, 0, 0) to (0, 0, 1) m at a wavelength of exactly 2 m
// (fmhz = cvel / 2): centre (0, 0, 0.25), length 0.5 and direction (0, 0, 1)
// in wavelengths, and read back the ends (0, 0, 0) and (0, 0, 1) in metres,
// in the table of stored segment ends.
TEST(NgfFile, OneSegmentIsStoredInWavelengthsAndReadBackInMetres) {
  RunDir dir;
  ASSERT_EQ(dir.run("CM one segment\nCE\nGW 1 1 0 0 0 0 0 1 0.001\nGE 0\n"
                    "FR 0 1 0 0 149.899993896484375\nEX 0 1 1 0 1\nWG\nEN\n")
                .status,
            0);
  std::vector<Bytes> recs;
  ASSERT_TRUE(split_records(slurp(dir.file("NGF2D.ORV")), recs));
  ASSERT_GE(recs.size(), 4u);
  EXPECT_EQ(at<double>(recs[0].substr(16), 0), 2.0);
  EXPECT_EQ(at<double>(recs[1], 0), 0.0);
  EXPECT_EQ(at<double>(recs[1], 1), 0.0);
  EXPECT_EQ(at<double>(recs[1], 2), 0.25);
  EXPECT_EQ(at<double>(recs[2], 0), 0.5);    // length
  EXPECT_EQ(at<double>(recs[2], 1), 0.0005); // radius
  EXPECT_EQ(at<double>(recs[3], 1), 1.0);    // z direction cosine
  const auto r = dir.run("CM read\nCE\nGF 1\nGE 0\nEX 0 1 1 0 1\nXQ\nEN\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.report);
  // "(1X,I7,1P,6E15.6)"
  const std::string row = "       1   0.000000E+00   0.000000E+00   0.000000E+00"
                          "   0.000000E+00   0.000000E+00   1.000000E+00";
  bool found = false;
  for (const std::string& l : lines) found = found || l == row;
  EXPECT_TRUE(found) << row;
}

// The summary box, rendered by hand from its format descriptions.
TEST(NgfFile, SummaryBoxLinesAreRenderedAsTheirFormats) {
  RunDir dir;
  ASSERT_EQ(dir.run("CM two dipoles\nCE\n" + array_of(2, 11, 0, 0.3, 0.5, 1) + "GE 0\n" + freq +
                    "EX 0 1 6 0 1\nWG\nEN\n")
                .status,
            0);
  const auto r = dir.run("CM read\nCE\nGF 0\nGE 0\nEX 0 1 6 0 1\nXQ\nEN\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string stars = "     " + std::string(84, '*');
  const std::string side = "     **" + std::string(80, ' ') + "**";
  const std::vector<std::string> box = {
      stars,
      stars,
      side,
      "     ** NUMERICAL GREEN'S FUNCTION" + std::string(53, ' ') + "**",
      "     ** NO. SEGMENTS =  22" + std::string(10, ' ') + "NO. PATCHES =   0" +
          std::string(34, ' ') + "**",
      "     ** N.G.F. MATRIX -  CORE STORAGE =    484 COMPLEX NUMBERS,  CASE 1" +
          std::string(16, ' ') + "**",
      "     ** FREQUENCY = 2.99800E+02 MHZ." + std::string(51, ' ') + "**",
      side,
      "     **  two dipoles" + std::string(76 - 12, ' ') + " **",
      "     ** " + std::string(76, ' ') + " **",  // the CE card
      side,
      stars,
      stars};
  const std::vector<std::string> lines = lines_of(r.report);
  std::size_t first = 0;
  while (first < lines.size() && lines[first] != stars) ++first;
  ASSERT_LE(first + box.size(), lines.size());
  for (std::size_t k = 0; k < box.size(); ++k) EXPECT_EQ(lines[first + k], box[k]) << k;
  // The banner of the writing run.
  const auto w = dir.run("CM two dipoles\nCE\n" + array_of(2, 11, 0, 0.3, 0.5, 1) + "GE 0\n" +
                         freq + "EX 0 1 6 0 1\nWG\nEN\n");
  EXPECT_TRUE(has(w.report, " ****NUMERICAL GREEN'S FUNCTION FILE ON TAPE 20 ****\n"
                            "     MATRIX STORAGE -    484 COMPLEX NUMBERS\n"));
}

// ---- Refusals ------------------------------------------------------------------

const std::string two_dipoles_wg = "CM two dipoles\nCE\n" + array_of(2, 11, 0, 0.3, 0.5, 1) +
                                   "GE 0\n" + freq + "LD 0 2 6 6 50\nEX 0 1 6 0 1\nWG\nEN\n";
const std::string read_ngf = "CM read\nCE\nGF 0\nGE 0\nEX 0 1 6 0 1\nXQ\nEN\n";

void write_bytes(const std::string& path, const Bytes& b) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << b;
}

TEST(NgfRefusal, AMissingFileIsReportedWithItsName) {
  RunDir dir;
  const auto r = dir.run("CM read\nCE\nGF 0 NOFILE.NGF\nGE 0\nEN\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.report, ("ERROR opening NGF-file : NOFILE.NGF" + std::string(70, ' ') + "\n")
                                .c_str()));
}

TEST(NgfRefusal, AFileCutInsideARecordEndsTheProcessOnTheErrorStream) {
  RunDir dir;
  ASSERT_EQ(dir.run(two_dipoles_wg).status, 0);
  const Bytes f = slurp(dir.file("NGF2D.ORV"));
  write_bytes(dir.file("NGF2D.ORV"), f.substr(0, 8 + 88 + 4 + 100));  // inside record 2
  const auto r = dir.run(read_ngf);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "ends inside record 2")) << r.err;
}

TEST(NgfRefusal, ACaseThreeFileCutInsideItsBlockRecordsGivesTheEndOfFileLine) {
  RunDir dir;
  ASSERT_EQ(dir.run("CM on file\nCE\n" + array_of(4, 100, 0, 0.3, 2.0, 1) + "GE 0\n" + freq +
                    "EX 0 1 50 0 1\nWG\nEN\n")
                .status,
            0);
  const Bytes f = slurp(dir.file("NGF2D.ORV"));
  std::vector<Bytes> recs;
  ASSERT_TRUE(split_records(f, recs));
  ASSERT_EQ(at<std::int32_t>(recs[6], 0), 3);  // record 13: case 3
  write_bytes(dir.file("NGF2D.ORV"), f.substr(0, f.size() - 1000));
  const auto r = dir.run("CM read\nCE\nGF 0\nGE 0\nEX 0 1 50 0 1\nXQ\nEN\n");
  EXPECT_EQ(r.status, 0);
  // "(13H  EOF ON UNIT,I3,9H  NBLKS= ,I3,8H  NEOF= ,I5)"
  EXPECT_TRUE(has(r.report, "  EOF ON UNIT 20  NBLKS=   1  NEOF=   206\n"));
}

TEST(NgfRefusal, AFileOfALargerStoreIsRefusedNotHalfRead) {
  RunDir dir;
  ASSERT_EQ(dir.run("CM 1000 unknowns\nCE\n" + array_of(10, 100, 0, 0.3, 2.0, 1) + "GE 0\n" +
                        freq + "EX 0 1 50 0 1\nWG\nEN\n",
                    1500)
                .status,
            0);
  const auto r = dir.run("CM read\nCE\nGF 0\nGE 0\nEX 0 1 50 0 1\nXQ\nEN\n", 500);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.report,
                  " ERROR - NUMERICAL GREEN'S FUNCTION FILE REFUSED: NGF2D.ORV\n"
                  " ITS MATRIX OF 1000000 COMPLEX NUMBERS (CASE 1) DOES NOT FIT THIS "
                  "PROGRAM'S STORE OF 250000\n"))
      << tail_of(r.report);
  EXPECT_FALSE(has(r.report, "NUMERICAL GREEN'S FUNCTION   "));  // no summary box
}

TEST(NgfRefusal, RandomBytesAreRefusedByTheirFirstRecordLength) {
  RunDir dir;
  std::mt19937 gen(16);
  Bytes b(4096, '\0');
  for (char& c : b) c = char(gen() & 0xff);
  std::int32_t len;
  std::memcpy(&len, b.data(), 4);
  write_bytes(dir.file("NGF2D.ORV"), b);
  const auto r = dir.run(read_ngf);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.report, (" ERROR - NUMERICAL GREEN'S FUNCTION FILE REFUSED: NGF2D.ORV\n"
                             " RECORD 1 HOLDS " + std::to_string(len) +
                             " BYTES WHERE 88 ARE EXPECTED\n")
                                .c_str()))
      << r.report;
}

TEST(NgfRefusal, AFileWithAForeignCountIsRefusedBeforeItsArraysAreRead) {
  RunDir dir;
  ASSERT_EQ(dir.run(two_dipoles_wg).status, 0);
  Bytes f = slurp(dir.file("NGF2D.ORV"));
  const std::int32_t huge = 40000;  // N beyond maxSEG
  std::memcpy(&f[4], &huge, 4);
  write_bytes(dir.file("NGF2D.ORV"), f);
  const auto r = dir.run(read_ngf);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.report, " 40000 SEGMENTS AND PATCHES EXCEED THE LIMIT OF 30000\n"));
}

// Sets value k (of type double) of record r (1-based) of the file's bytes.
void set_double(Bytes& f, int r, std::size_t k, double v) {
  std::size_t at = 0;
  for (int n = 1; n < r; ++n) {
    std::int32_t len;
    std::memcpy(&len, f.data() + at, 4);
    at += 8 + std::size_t(len);
  }
  std::memcpy(&f[at + 4 + 8 * k], &v, 8);
}

// Finite values of the file that make a derived value non-finite: each is
// refused with the line naming it, before the summary box and the table of
// segment ends, and the report shows no NaN or Infinity.
TEST(NgfRefusal, AbsurdFiniteValuesAreRefusedNamingWhatTheyMake) {
  struct Case {
    int record;
    std::size_t value;
    const char* line;
  };
  // Record 2 begins with segx(1) (wavelengths), record 9 with tan1x of the
  // first patch stored, which is patch P = 19.
  for (const Case& c :
       {Case{2, 0, " THE DISTANCE FROM THE ORIGIN OF SEGMENT 1 IS NOT A FINITE NUMBER\n"},
        Case{9, 0, " A TANGENT VECTOR OF PATCH 19 IS NOT A FINITE NUMBER\n"}}) {
    RunDir dir;
    ASSERT_EQ(dir.run(monopole_deck).status, 0);
    Bytes f = slurp(dir.file("NGF2D.ORV"));
    set_double(f, c.record, c.value, 1E308);
    write_bytes(dir.file("NGF2D.ORV"), f);
    const auto r = dir.run("CM read\nCE\nGF 1\nGE 0\nEX 0 1 1 0 1\nRP 0 3 1 1000 0 0 45 0\nEN\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.report, (std::string(" ERROR - NUMERICAL GREEN'S FUNCTION FILE REFUSED: "
                                           "NGF2D.ORV\n") + c.line).c_str()))
        << tail_of(r.report);
    EXPECT_FALSE(has(r.report, "COORDINATES OF SEGMENT ENDS"));
    EXPECT_FALSE(has(r.report, "NaN"));
    EXPECT_FALSE(has(r.report, "Inf"));
  }
}

// A WG or GF name that is the deck or the report, however it is written, is
// refused: writing would destroy it. The deck is left as it was.
TEST(NgfRefusal, TheDeckOrTheReportIsNeverTakenForTheFile) {
  RunDir dir;
  struct Case {
    std::string card, which;
  };
  for (const Case& c : {Case{"WG ./DECK.TXT\n", "INPUT DECK ./DECK.TXT"},
                        Case{"WG OUT.RPT\n", "REPORT OUT.RPT"}}) {
    const std::string deck = "CM x\nCE\n" + array_of(1, 5, 0, 0, 0.5, 1) + "GE 0\n" + freq +
                             "EX 0 1 3 0 1\n" + c.card + "EN\n";
    const auto r = dir.run(deck, 500, "DECK.TXT", "OUT.RPT");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.report, (" ERROR - NUMERICAL GREEN'S FUNCTION FILE NOT WRITTEN: IT WOULD "
                               "REPLACE THE " + c.which + "\n")
                                  .c_str()))
        << r.report;
    EXPECT_EQ(slurp(dir.file("DECK.TXT")), deck);
  }
  const std::string gf = "CM x\nCE\nGF 0 DECK.TXT\nGE 0\nEN\n";
  const auto r = dir.run(gf, 500, "DECK.TXT", "OUT.RPT");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.report,
                  " ERROR - GF CARD: THE NUMERICAL GREEN'S FUNCTION FILE IS THE INPUT DECK "
                  "DECK.TXT\n"));
}

// While a stored model is in use the frequency, the ground and the stored
// loads stay those of the file, and no new file may be written.
TEST(NgfRefusal, CardsThatWouldChangeTheStoredModelStopTheRun) {
  RunDir dir;
  ASSERT_EQ(dir.run(two_dipoles_wg).status, 0);
  struct Case {
    const char* card;
    const char* line;
  };
  for (const Case& c :
       {Case{"FR 0 1 0 0 100\n", " ERROR - FR CARD IS NOT ALLOWED WITH N.G.F.\n"},
        Case{"GN 1\n", " ERROR - GN CARD IS NOT ALLOWED WITH N.G.F.\n"},
        Case{"WG\n", " ERROR - N.G.F. IN USE.  CANNOT WRITE NEW N.G.F.\n"},
        Case{"LD 0 0 3 3 50\nXQ\n",
             " ERROR - LOADING MAY NOT BE ADDED TO SEGMENTS IN N.G.F. SECTION\n"}}) {
    const auto r = dir.run(std::string("CM read\nCE\nGF 0\nGE 0\n") + c.card + "EN\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.report, c.line)) << c.card;
  }
}

}  // namespace
