// Whole runs under hostile conditions: values at the edge of double
// precision, warning floods, a report that cannot be written, a run killed
// part way, two runs in one folder, too little memory or disk. Each case
// checks the exact report or error-stream line (rendered by hand from its
// format description) and the exit status.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/deck_run.h"
#include "support/work_dir.h"

namespace {

using namespace orv::test;

const std::string dipole_geometry =
    "CM t\nCE\nGW 1 21 0. 0. -0.25 0. 0. 0.25 0.001\nGE 0\n";

// "(/,10X,'ERROR - ',A,' IS NOT A FINITE NUMBER (',A,')')"
std::string not_finite(const std::string& what, const std::string& from) {
  return "          ERROR - " + what + " IS NOT A FINITE NUMBER (" + from + ")";
}

struct DeckCase {
  const char* name;
  std::string deck;
  std::string last_line;  // the last line of the report
};

class NonFinite : public ::testing::TestWithParam<DeckCase> {};

// Every case ends with its line and status 0 (a fatal input error), and no
// table of the report holds NaN or Infinity.
TEST_P(NonFinite, StopsWithTheLineNamingTheValue) {
  const DeckCase& c = GetParam();
  const DeckRun r = run_deck(c.deck, std::string("nonfinite_") + c.name);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(last_line(r.report), c.last_line);
  EXPECT_EQ(r.report.find("NaN"), std::string::npos);
  EXPECT_EQ(r.report.find("Inf"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, NonFinite,
    ::testing::Values(
        // cvel/1E-320 overflows; E12.5 after 1P of the parsed 9.99988671826831E-321.
        DeckCase{"wavelength", dipole_geometry + "FR 0 1 0 0 1E-320\nEX 0 1 11 0 1.\nXQ\nEN\n",
                 "          ERROR - THE WAVELENGTH AT 9.99989-321 MHZ IS NOT A FINITE NUMBER"},
        // Multiplicative sweep: the second frequency is 1E600.
        DeckCase{"sweep", dipole_geometry + "FR 1 3 0 0 1E300 1E300\nEX 0 1 11 0 1.\nXQ\nEN\n",
                 not_finite("FREQUENCY 2 OF THE SWEEP", "FR CARD")},
        DeckCase{"voltage", dipole_geometry + "FR 0 1 0 0 299.8\nEX 0 1 11 0 1E308 0.\nXQ\nEN\n",
                 not_finite("THE EXCITATION OF EQUATION 11", "VOLTAGE SOURCE OF THE EX CARD")},
        DeckCase{"moment",
                 dipole_geometry + "FR 0 1 0 0 299.8\nEX 4 1 1 0 0 0 1 0 0 1E308\nXQ\nEN\n",
                 not_finite("THE EXCITATION OF EQUATION 1", "EX CARD OF TYPE 4")},
        DeckCase{"line",
                 "CM t\nCE\nGW 1 21 0. 0. -0.25 0. 0. 0.25 0.001\n"
                 "GW 2 21 1. 0. -0.25 1. 0. 0.25 0.001\nGE 0\nFR 0 1 0 0 299.8\n"
                 "EX 0 1 11 0 1.\nTL 1 11 2 11 1E-320 0 0 0 0 0\nXQ\nEN\n",
                 not_finite("THE ADMITTANCE OF TRANSMISSION LINE CARD 1",
                            "ITS IMPEDANCE AND LENGTH")},
        // The third theta is 2E308.
        DeckCase{"rp_step",
                 dipole_geometry +
                     "FR 0 1 0 0 299.8\nEX 0 1 11 0 1.\nRP 0 3 1 1000 0 0 1E308 0\nEN\n",
                 not_finite("THE PATTERN ANGLE THETA", "RP CARD START AND STEP")},
        // The point is finite; its distance squared is not.
        DeckCase{"near_point",
                 dipole_geometry +
                     "FR 0 1 0 0 299.8\nEX 0 1 11 0 1.\nNE 0 2 1 1 -1E308 0 0 1E308 0 0\nEN\n",
                 not_finite("THE ELECTRIC FIELD AT A NEAR-FIELD POINT",
                            "NE CARD POINT ON A SEGMENT, ITS IMAGE OR TOO FAR AWAY")},
        // On the axis of the image of a vertical wire, at the image of its
        // upper end: the image segment's field is 0/0 there.
        DeckCase{"near_image_end",
                 "CM t\nCE\nGW 1 5 0 0 0.1 0 0 0.5 0.001\nGE 1\nFR 0 1 0 0 299.8\nGN 1\n"
                 "EX 0 1 3 0 1.\nNE 0 1 1 1 0 0 -0.5 0 0 0\nEN\n",
                 not_finite("THE ELECTRIC FIELD AT A NEAR-FIELD POINT",
                            "NE CARD POINT ON A SEGMENT, ITS IMAGE OR TOO FAR AWAY")},
        // Ground of relative dielectric constant 0.5: the numerical distance
        // of the horizontal ground wave lies just across the negative real
        // axis and the attenuation function overflows.
        DeckCase{"finite_range",
                 "CM t\nCE\nGW 1 5 0 0 0 0 0 1.5 0.001\nGE 1\nFR 0 1 0 0 50\n"
                 "GN 2 0 0 0 0.5 5\nEX 0 1 1 0 1.\nRP 1 1 1 0 0 0 0 0 2000\nEN\n",
                 not_finite("THE FIELD AT FINITE RANGE OVER GROUND",
                            "THE GROUND CONSTANTS, THE RANGE OR THE CURRENTS")},
        DeckCase{"helix",
                 "CM t\nCE\nGH 1 20 0.1 1.0 1E308 1E308 1E308 1E308 0.001\nGE 0\n"
                 "FR 0 1 0 0 299.8\nEX 0 1 1 0 1.\nXQ\nEN\n",
                 not_finite("THE PITCH ANGLE OR THE LENGTH OF WIRE PER TURN",
                            "THE GH CARD OF TAG 1")},
        DeckCase{"scaled",
                 "CM t\nCE\nGW 1 5 0 0 0 1 0 0 0.001\nGS 0 0 1E308\nGE 0\nFR 0 1 0 0 299.8\nEN\n",
                 not_finite("THE CENTRE OR THE LENGTH OF SEGMENT 1", "ITS END COORDINATES")},
        // Imaginary part -wlam*sig*59.96 of 1E308 mhos/m overflows.
        DeckCase{"ground_eps",
                 dipole_geometry + "FR 0 1 0 0 299.8\nGN 0 0 0 0 1E308 1E308\nEX 0 1 11 0 1.\n"
                                   "RP 0 3 1 1000 0 0 10 0\nEN\n",
                 not_finite("THE COMPLEX DIELECTRIC CONSTANT OF THE GROUND", "GN CARD")},
        // 1/sqrt(1E-320) is finite, its square is not.
        DeckCase{"ground_zsurf",
                 dipole_geometry + "FR 0 1 0 0 299.8\nGN 0 0 0 0 1E-320 -1E-320\nEX 0 1 11 0 1.\n"
                                   "RP 0 3 1 1000 0 0 10 0\nEN\n",
                 not_finite("THE SQUARED SURFACE IMPEDANCE OF THE GROUND", "GN CARD")},
        // A voltage of 1E160 on a five-segment dipole: the currents are
        // finite, the power v i* / 2 of the input table overflows; the stop
        // line stands where the table would have begun.
        DeckCase{"input_power",
                 "CM t\nCE\nGW 1 5 0 0 -0.25 0 0 0.25 0.001\nGE 0\nFR 0 1 0 0 299.8\n"
                 "EX 0 1 3 0 1E160 0\nXQ\nEN\n",
                 not_finite("THE POWER", "ANTENNA INPUT PARAMETERS")},
        // A current element of moment 1E200: the currents it induces are
        // finite (about 1E198), the squared fields of the pattern are not.
        DeckCase{"pattern_gain",
                 "CM t\nCE\nGW 1 5 0 0 -0.25 0 0 0.25 0.001\nGE 0\nFR 0 1 0 0 299.8\n"
                 "EX 4 0 0 0 0.5 0 0 0 0 1E200\nRP 0 3 1 1000 0 0 45 0\nEN\n",
                 not_finite("A GAIN", "RADIATION PATTERNS")},
        // A network of admittances 1E-300 and a voltage of 1E155: the powers
        // of the budget are finite, the efficiency 100 prad / pin is not.
        DeckCase{"efficiency",
                 "CM t\nCE\nGW 1 21 0. 0. -0.25 0. 0. 0.25 0.001\n"
                 "GW 2 21 1. 0. -0.25 1. 0. 0.25 0.001\nGE 0\nFR 0 1 0 0 299.8\n"
                 "EX 0 1 11 0 1E155\nNT 1 11 2 11 1E-300 0 1E-300 0 1E-300 0\nXQ\nEN\n",
                 not_finite("THE EFFICIENCY", "POWER BUDGET")},
        // The shape index I2 + 1 would overflow: refused as any unknown shape.
        DeckCase{"sp_shape", "CM t\nCE\nSP 0 2147483647 0 0 0 0.1\nGE 0\nFR 0 1 0 0 299.8\nEN\n",
                 " PATCH DATA ERROR"}),
    [](const ::testing::TestParamInfo<DeckCase>& i) { return std::string(i.param.name); });

// A wire of coordinates 1E20 on three segments limits the integration step
// on every interaction: 1000 warning lines, the line that says the rest are
// counted, and their count at the end of the run.
TEST(WarningFlood, ThousandLinesThenACount) {
  const DeckRun r = run_deck(
      "CM t\nCE\nGW 1 3 0 0 0 1E20 0 0 0.001\nGE 0\nFR 0 1 0 0 299.8\nEX 0 1 2 0 1.\nXQ\nEN\n",
      "flood");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lines_with(r.report, " STEP SIZE LIMITED AT Z=").size(), 1000u);
  EXPECT_EQ(lines_with(r.report,
                       " ***** WARNING - STEP SIZE LIMITED:  1000 LINES PRINTED; FURTHER ONES ARE "
                       "COUNTED AND THEIR NUMBER IS GIVEN AT THE END OF THE RUN")
                .size(),
            1u);
  const auto counts = lines_with(r.report, " MORE LINES WERE COUNTED, NOT PRINTED");
  ASSERT_EQ(counts.size(), 1u);
  // "(/,1X,'***** WARNING - ',A,':',I12,' MORE LINES ...')": a count above 0.
  EXPECT_GT(value_after(counts[0], "STEP SIZE LIMITED:"), 0.0);
  // The count is the run's last line, after the run time.
  EXPECT_EQ(last_line(r.report), counts[0]);
}

// ---- Files of the run ------------------------------------------------------

std::string example(const std::string& name) {
  return std::string(ORV_SOURCE_DIR) + "/examples/" + name;
}

// The report as the system writes it, status 2 and one line naming the
// file and the system's reason on the error stream.
TEST(ReportFile, DevFullEndsWithStatus2AndTheReason) {
  const FreshDir fresh("orv_full_");
  ASSERT_TRUE(fresh.ok());
  const std::string& dir = fresh.path();
  EXPECT_EQ(sh(dir, "'" + program(500) + "' '" + example("dipole.deck") +
                        "' /dev/full > out.txt 2> err.txt"),
            2);
  EXPECT_EQ(slurp(dir + "/err.txt"), "orvsolve: cannot write /dev/full: No space left on device\n");
  // The plot-data file on a full device, the same way.
  ASSERT_EQ(symlink("/dev/full", (dir + "/PLTDAT.ORV").c_str()), 0);
  std::ofstream(dir + "/pl.deck") << dipole_geometry
                                  << "FR 0 1 0 0 299.8\nEX 0 1 11 0 1.\nPL 1 1 0 0\nXQ\nEN\n";
  EXPECT_EQ(sh(dir, "'" + program(500) + "' pl.deck out.rpt > out.txt 2> err.txt"), 2);
  EXPECT_EQ(slurp(dir + "/err.txt"),
            "orvsolve: cannot write PLTDAT.ORV: No space left on device\n");
}

// A run stopped with SIGTERM two seconds into a pattern of a million
// directions leaves on disk what it had written, the same bytes as a run of
// the same deck up to the card before the pattern.
TEST(ReportFile, KilledRunLeavesItsReport) {
  const FreshDir fresh("orv_term_");
  ASSERT_TRUE(fresh.ok());
  const std::string& dir = fresh.path();
  const std::string head = dipole_geometry + "FR 0 1 0 0 299.8\nEX 0 1 11 0 1.\n";
  std::ofstream(dir + "/long.deck") << head << "RP 0 1000000 1 1000 0 0 0.0001 0\nEN\n";
  std::ofstream(dir + "/short.deck") << head << "RP 0 1 1 1000 0 0 0.0001 0\nEN\n";
  EXPECT_EQ(sh(dir, "timeout -s TERM 2 '" + program(500) + "' long.deck long.rpt > o 2> e"), 124);
  EXPECT_EQ(sh(dir, "'" + program(500) + "' short.deck short.rpt > o 2> e"), 0);
  const std::string killed = slurp(dir + "/long.rpt"), full = slurp(dir + "/short.rpt");
  const std::string echo = "***** DATA CARD NO.  2   EX";
  const std::size_t cut = full.find('\n', full.find(echo));
  ASSERT_NE(cut, std::string::npos);
  ASSERT_GT(killed.size(), cut);
  EXPECT_EQ(killed.substr(0, cut), full.substr(0, cut));
  EXPECT_TRUE(has(killed, "- - - RADIATION PATTERNS - - -"));
}

// The input-parameter row of a report (source segment, voltage, current,
// impedance), as text: equal rows are equal impedances.
std::string input_row(const std::string& report) {
  const auto rows = input_rows(report);
  return rows.empty() ? std::string() : rows.front().text;
}

// Holds an exclusive lock on dir/name as another run would.
struct HeldFile {
  int fd;
  HeldFile(const std::string& dir, const std::string& name)
      : fd(::open((dir + "/" + name).c_str(), O_RDWR | O_CREAT, 0644)) {
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldFile() { ::close(fd); }
};

// An out-of-core deck (600 unknowns on a store of 500) in one folder: alone;
// refused while its first scratch file is held; alone again with the same
// impedance; then two runs started together: each ends with the impedance
// of the lone run, or the second is refused.
TEST(SharedFolder, ScratchFilesAreLocked) {
  const FreshDir fresh("orv_lock_");
  ASSERT_TRUE(fresh.ok());
  const std::string& dir = fresh.path();
  const std::string deck = test_file("solution/decks/outcore_600.deck");
  const std::string run = "'" + program(500) + "' '" + deck + "' ";
  ASSERT_EQ(sh(dir, run + "alone.rpt > o 2> e"), 0);
  const std::string z = input_row(slurp(dir + "/alone.rpt"));
  ASSERT_FALSE(z.empty());
  {
    HeldFile held(dir, "SCRT11.ORV");
    EXPECT_EQ(sh(dir, run + "refused.rpt > o 2> e"), 2);
    EXPECT_EQ(slurp(dir + "/e"), "orvsolve: SCRT11.ORV in " + dir +
                                     " is in use by another run (locked); runs that share a "
                                     "working directory must not run at the same time\n");
    // "(/,10X,'ERROR - FILE ',A,' IN ',A,' IS IN USE BY ANOTHER RUN')"
    EXPECT_EQ(last_line(slurp(dir + "/refused.rpt")),
              "          ERROR - FILE SCRT11.ORV IN " + dir + " IS IN USE BY ANOTHER RUN");
  }
  ASSERT_EQ(sh(dir, run + "again.rpt > o 2> e"), 0);
  EXPECT_EQ(input_row(slurp(dir + "/again.rpt")), z);

  sh(dir, "{ (" + run + "a.rpt > oa 2> ea; echo $? > sa) & (" + run +
              "b.rpt > ob 2> eb; echo $? > sb) & wait; }");
  for (const char* k : {"a", "b"}) {
    const int status = std::atoi(slurp(dir + "/s" + k).c_str());
    if (status == 0) {
      EXPECT_EQ(input_row(slurp(dir + "/" + k + ".rpt")), z) << k;
    } else {
      EXPECT_EQ(status, 2) << k;
      EXPECT_TRUE(has(slurp(dir + "/e" + k), "is in use by another run")) << k;
    }
  }
  EXPECT_FALSE(std::atoi(slurp(dir + "/sa").c_str()) == 2 &&
               std::atoi(slurp(dir + "/sb").c_str()) == 2);
}

// A file the run writes, held by another run: refused before anything is
// written to it, and the other run's file is left as it was; once it is
// free the same deck runs and replaces it.
struct HeldCase {
  const char* file;
  const char* cards;  // the deck's cards after the excitation
};

class HeldByAnotherRun : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldByAnotherRun, IsRefusedAndLeftAlone) {
  const HeldCase& c = GetParam();
  const FreshDir fresh("orv_held_");
  ASSERT_TRUE(fresh.ok());
  const std::string& dir = fresh.path();
  const std::string theirs = "the other run's records\n";
  std::ofstream(dir + "/" + c.file) << theirs;
  std::ofstream(dir + "/in.deck") << dipole_geometry << "FR 0 1 0 0 299.8\nEX 0 1 11 0 1.\n"
                                  << c.cards;
  const std::string run = "'" + program(500) + "' in.deck out.rpt > o 2> e";
  {
    HeldFile held(dir, c.file);
    EXPECT_EQ(sh(dir, run), 2);
    EXPECT_TRUE(has(slurp(dir + "/e"),
                    ("orvsolve: " + std::string(c.file) + " in " + dir + " is in use").c_str()));
    EXPECT_EQ(slurp(dir + "/" + c.file), theirs);
  }
  EXPECT_EQ(sh(dir, run), 0);
  EXPECT_NE(slurp(dir + "/" + c.file), theirs);
}

INSTANTIATE_TEST_SUITE_P(SharedFolder, HeldByAnotherRun,
                         ::testing::Values(HeldCase{"PLTDAT.ORV", "PL 1 1 0 0\nXQ\nEN\n"},
                                           HeldCase{"NGF2D.ORV", "WG\nEN\n"},
                                           // The report itself, named as the run names it.
                                           HeldCase{"out.rpt", "XQ\nEN\n"}),
                         [](const ::testing::TestParamInfo<HeldCase>& i) {
                           const std::string f = i.param.file;
                           return f.substr(0, f.find('.'));
                         });

// Two runs of an out-of-core deck (2000 unknowns on a store of 500, about a
// second) in one folder with one report name. The second starts once the
// first has written to the report, so the first holds its lock: the second
// is refused with the in-use line on the error stream (the report is not
// its to write) and status 2, and the first ends with the report of a lone
// run of the deck.
TEST(SharedFolder, SecondRunOnOneReportIsRefused) {
  const FreshDir fresh("orv_report_lock_");
  ASSERT_TRUE(fresh.ok());
  const std::string& dir = fresh.path();
  const std::string run = "timeout 60 '" + program(500) + "' '" +
                          test_file("solution/decks/outcore_2000.deck") + "' ";
  ASSERT_EQ(sh(dir, run + "alone.rpt > o 2> e"), 0);
  sh(dir, "{ (" + run + "r.out > o1 2> e1; echo $? > s1) & i=0; "
          "while [ ! -s r.out ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; " +
              run + "r.out > o2 2> e2; echo $? > s2; wait; }");
  EXPECT_EQ(std::atoi(slurp(dir + "/s2").c_str()), 2);
  // "(/,10X,'ERROR - FILE ',A,' IN ',A,' IS IN USE BY ANOTHER RUN')" without
  // its leading blank line, then the diagnostic.
  EXPECT_EQ(slurp(dir + "/e2"),
            "          ERROR - FILE r.out IN " + dir + " IS IN USE BY ANOTHER RUN\n"
            "orvsolve: r.out in " + dir + " is in use by another run (locked); runs that share a "
            "working directory must not run at the same time\n");
  EXPECT_EQ(std::atoi(slurp(dir + "/s1").c_str()), 0);
  const std::string first = slurp(dir + "/r.out");
  EXPECT_EQ(first.find('\0'), std::string::npos);
  EXPECT_EQ(without_times(first), without_times(slurp(dir + "/alone.rpt")));
}

// A program under a memory limit that cannot hold what a run needs:
// one line on the error stream and status 2 at start-up, before anything
// else. The timeout turns a run that would not end into a failure.
struct MemoryCase {
  const char* name;
  int maxmat;
  int limit_kb;          // ulimit -v, or the option below
  std::string err_line;  // the error stream, whole
  const char* limit = "-v";  // the ulimit option: -v address space, -d data segment
};

class MemoryLimit : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryLimit, StopsAtStartUpNamingProgramAndBytes) {
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitiser reserves terabytes of address space at start-up,
  // so no program starts under a virtual-memory limit.
  GTEST_SKIP() << "not meaningful under the address sanitiser";
#endif
  const MemoryCase& c = GetParam();
  const FreshDir fresh("orv_mem_");
  ASSERT_TRUE(fresh.ok());
  const std::string& dir = fresh.path();
  EXPECT_EQ(sh(dir, "ulimit " + std::string(c.limit) + " " + std::to_string(c.limit_kb) +
                        " && timeout 30 '" +
                        program(c.maxmat) + "' '" + example("dipole.deck") + "' out.rpt > o 2> e"),
            2);
  EXPECT_EQ(slurp(dir + "/e"), c.err_line);
  EXPECT_EQ(slurp(dir + "/o"), "");
}

// The store is n^2 + 1 complex numbers of 16 bytes; the factorisation's
// library maps a work buffer of 128 MiB (134217728 bytes) on top of it.
INSTANTIATE_TEST_SUITE_P(
    MatrixStore, MemoryLimit,
    ::testing::Values(
        // 1 GB: the store of 1900960016 bytes itself cannot be had.
        MemoryCase{"store", 10900, 1000000,
                   "orvsolve-10900: cannot allocate the matrix store of 1900960016 bytes (10900 "
                   "x 10900 complex numbers): Cannot allocate memory; use a program with a "
                   "smaller store, orvsolve-8000 or below\n"},
        // About 146 MB: the store of 4 MB fits, the work buffer does not (the
        // factorisation used to retry its map for ever).
        MemoryCase{"work_space_500", 500, 150000,
                   "orvsolve-500: cannot allocate the 134217728 bytes of work space that the "
                   "factorisation needs beyond the matrix store of 4000016 bytes (500 x 500 "
                   "complex numbers): Cannot allocate memory; no program has a smaller store; "
                   "free memory or raise the limit\n"},
        // About 244 MB, some 100 MB above the store of 144 MB: the program's
        // own mappings and the work buffer do not both fit beside it.
        MemoryCase{"work_space_3000", 3000, 250000,
                   "orvsolve-3000: cannot allocate the 134217728 bytes of work space that the "
                   "factorisation needs beyond the matrix store of 144000016 bytes (3000 x 3000 "
                   "complex numbers): Cannot allocate memory; use a program with a smaller "
                   "store, orvsolve-1500 or below\n"},
        // A data-segment limit of 100 MB counts the writable private maps
        // (the store and the work buffer) but not a map without access: the
        // room for the work buffer is checked with a map like its own.
        MemoryCase{"data_limit_500", 500, 100000,
                   "orvsolve-500: cannot allocate the 134217728 bytes of work space that the "
                   "factorisation needs beyond the matrix store of 4000016 bytes (500 x 500 "
                   "complex numbers): Cannot allocate memory; no program has a smaller store; "
                   "free memory or raise the limit\n",
                   "-d"}),
    [](const ::testing::TestParamInfo<MemoryCase>& i) { return std::string(i.param.name); });

// 30000 unknowns out of core on orvsolve-500: blocks of 4 columns, 7500
// blocks of 30000 x 4 x 16 bytes plus 8 bytes of framing on each of four
// files, 57,600,240,000 bytes. In a folder with less free space than that
// the run stops before the fill with both figures. The file-size limit
// keeps a faulty run from filling the disk.
TEST(ScratchSpace, ShortFreeSpaceStopsBeforeTheFill) {
  const std::int64_t need = 4 * std::int64_t(7500) * (std::int64_t(30000) * 4 * 16 + 8);
  struct statvfs vfs;
  if (::statvfs("/dev/shm", &vfs) != 0) GTEST_SKIP() << "no /dev/shm";
  if (std::int64_t(vfs.f_bavail) * std::int64_t(vfs.f_frsize) >= need)
    GTEST_SKIP() << "/dev/shm has room for the scratch files";
  const FreshDir fresh("orv_space_", "/dev/shm");
  ASSERT_TRUE(fresh.ok());
  const std::string& dir = fresh.path();
  std::ofstream(dir + "/big.deck") << "CM t\nCE\nGW 1 30000 0 0 0 300 0 0 0.001\nGE 0\n"
                                      "FR 0 1 0 0 299.8\nEX 0 1 1 0 1.\nXQ\nEN\n";
  EXPECT_EQ(sh(dir, "ulimit -f 100000 && '" + program(500) + "' big.deck big.rpt > o 2> e"), 2);
  const std::string err = slurp(dir + "/e");
  EXPECT_TRUE(has(err, "orvsolve: the scratch files need 57600240000 bytes, the working "
                       "directory has "))
      << err;
  const std::string last = last_line(slurp(dir + "/big.rpt"));
  EXPECT_TRUE(has(last, "ERROR - THE SCRATCH FILES OF THE MATRIX NEED     57600240000 BYTES BUT "
                        "THE WORKING DIRECTORY HAS"))
      << last;
  EXPECT_EQ(::access((dir + "/SCRT11.ORV").c_str(), F_OK), -1);  // nothing filled
}

}  // namespace
