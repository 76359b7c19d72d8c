// Records of the matrix store: the word range of a record, and the end of
// file of a record read (the report line and the clean stop).
#include "common/store_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/blocks.h"
#include "common/record_file.h"
#include "common/report.h"
#include "support/report_text.h"
#include "support/scratch_dir.h"

namespace orv::test {
namespace {

using StoreRecords = ScratchDir;

TEST_F(StoreRecords, WordRangesSelectTheElements) {
  cplx* cm = cmb.cmat;
  for (int i = 1; i <= 20; ++i) cm[i] = cplx(i, -i);
  // Words 11..20 are elements 6..10.
  blckot(cm, 13, 11, 20, 1, 0);
  rec_rewind(13);
  for (int i = 1; i <= 20; ++i) cm[i] = 0.0;
  blckin(cm, 13, 1, 10, 1, 0);  // into elements 1..5
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(cm[i], cplx(i + 5, -(i + 5))) << i;
  EXPECT_EQ(cm[6], cplx(0.0));
  // One record: 5 elements of 16 bytes between two 4-byte length words.
  EXPECT_EQ(std::filesystem::file_size(path(scratch_file_name(13))), 5u * 16 + 8);
}

// The EOF line is rendered from
// "(13H  EOF ON UNIT,I3,9H  NBLKS= ,I3,8H  NEOF= ,I5)" with 13, 1, 18.
TEST_F(StoreRecords, TruncatedScratchFileGivesTheEofLineAndStatus0) {
  cplx* cm = cmb.cmat;
  for (int i = 1; i <= 10; ++i) cm[i] = cplx(i, 0);
  blckot(cm, 13, 1, 20, 1, 0);
  ASSERT_EQ(truncate(path(scratch_file_name(13)).c_str(), 50), 0);
  rec_close(13);
  ASSERT_TRUE(rec_open(13, path(scratch_file_name(13)), RecOpen::existing));
  const std::string rep = path("report.txt");
  EXPECT_EXIT(
      {
        report_open(rep);
        blckin(cm, 13, 1, 20, 1, 18);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(rep), "  EOF ON UNIT 13  NBLKS=   1  NEOF=    18\n");
}

TEST_F(StoreRecords, ReadPastTheLastBlockGivesTheEofLine) {
  cplx* cm = cmb.cmat;
  blckot(cm, 11, 1, 8, 1, 0);
  rec_rewind(11);
  blckin(cm, 11, 1, 8, 1, 17);
  const std::string rep = path("report.txt");
  EXPECT_EXIT(
      {
        report_open(rep);
        blckin(cm, 11, 1, 8, 1, 602);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(rep), "  EOF ON UNIT 11  NBLKS=   1  NEOF=   602\n");
}

}  // namespace
}  // namespace orv::test
