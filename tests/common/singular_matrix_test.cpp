// The one stop for a matrix that cannot be factored: the exact report lines
// of each kind of factorisation, and which equation the check of the
// factors names.
#include "common/singular_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"

namespace orv {
namespace {

// Runs f with the stops throwing; returns the report it wrote and the exit
// status it stopped with (-1: it did not stop).
template <class F>
std::string stopped_report(F f, int& status) {
  stops_throw_for_tests(true);
  report_capture_begin();
  status = -1;
  try {
    f();
  } catch (const RunStopped& s) {
    status = s.status;
  }
  stops_throw_for_tests(false);
  std::string text = report_capture_text();
  report_capture_end();
  return text;
}

const std::string kHead =
    "\n ERROR - INTERACTION MATRIX IS SINGULAR: FACTORIZATION BROKE DOWN AT EQUATION";

struct StopCase {
  const char* name;
  Factored what;
  int nsegc, eq, mode, nop;
  std::string text;  // rendered by hand from the format descriptions
};

class SingularStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(SingularStop, WritesItsLinesAndStopsWithStatus0) {
  const StopCase& c = GetParam();
  data.nsegc = c.nsegc;
  int status = 0;
  const std::string text =
      stopped_report([&] { stop_singular(c.what, c.eq, c.mode, c.nop); }, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, c.text);
}

// In core, equation eq > nsegc is entry q = eq - nsegc of the patches: patch
// (q + 1) / 2, tangent 2 - q % 2. "(' IN SYMMETRY MODE',I3,' OF',I3)" only
// when there is more than one mode.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SingularStop,
    ::testing::Values(
        StopCase{"InCoreSegment", Factored::in_core, 6, 1, 1, 1,
                 kHead + "      1 (SEGMENT     1)\n"},
        StopCase{"InCoreLastSegment", Factored::in_core, 6, 6, 1, 1,
                 kHead + "      6 (SEGMENT     6)\n"},
        StopCase{"InCorePatchTangent2", Factored::in_core, 3, 7, 1, 1,
                 kHead + "      7 (PATCH     2, TANGENT 2)\n"},
        StopCase{"InCorePatchTangent1InAMode", Factored::in_core, 3, 4, 3, 4,
                 kHead + "      4 (PATCH     1, TANGENT 1)\n IN SYMMETRY MODE  3 OF  4\n"},
        StopCase{"OnFile", Factored::on_file, 6, 12345, 1, 1, kHead + "  12345\n"},
        StopCase{"OnFileInAMode", Factored::on_file, 6, 5, 2, 2,
                 kHead + "      5\n IN SYMMETRY MODE  2 OF  2\n"},
        StopCase{"NewPart", Factored::new_part, 6, 3, 1, 1,
                 "\n ERROR - NEW PART OF THE INTERACTION MATRIX IS SINGULAR: FACTORIZATION "
                 "BROKE DOWN AT NEW EQUATION      3\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 3 x 3 matrix held with leading dimension 5 (the rows past 3 belong to
// another mode and are never looked at).
struct FactorsCase {
  const char* name;
  int info;
  int bad_row, bad_col;  // element set to NaN (0: none)
  int stop_at;           // equation named, 0: no stop
};

class CheckFactors : public ::testing::TestWithParam<FactorsCase> {};

TEST_P(CheckFactors, NamesTheFirstBrokenEquation) {
  const FactorsCase& c = GetParam();
  constexpr int n = 3, lda = 5;
  std::vector<cplx> a(lda * n, cplx(1.0, 0.5));
  for (int r = n + 1; r <= lda; ++r)
    for (int k = 1; k <= n; ++k) a[(r - 1) + (k - 1) * lda] = std::nan("");
  if (c.bad_row != 0)
    a[(c.bad_row - 1) + (c.bad_col - 1) * lda] =
        cplx(0.0, std::numeric_limits<double>::infinity());
  int status = 0;
  const std::string text = stopped_report(
      [&] { check_factors(Factored::on_file, a.data(), n, lda, c.info, 1, 1); }, status);
  if (c.stop_at == 0) {
    EXPECT_EQ(status, -1);
    EXPECT_EQ(text, "");
  } else {
    char eq[8];
    std::snprintf(eq, sizeof eq, "%7d", c.stop_at);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, kHead + eq + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckFactors,
    ::testing::Values(FactorsCase{"Sound", 0, 0, 0, 0},
                      FactorsCase{"OffDiagonalInfinityIsNoBreakdown", 0, 1, 3, 0},
                      FactorsCase{"ZeroPivotReported", 2, 0, 0, 2},
                      FactorsCase{"ZeroPivotBeforeTheDiagonalCheck", 3, 1, 1, 3},
                      FactorsCase{"InfiniteDiagonal", 0, 2, 2, 2},
                      FactorsCase{"LastDiagonal", 0, 3, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv
