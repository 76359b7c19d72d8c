// Sequential record files: framing, rewind, backspace, truncation on write,
// partial reads, end of file, and the failure exits.
#include "common/record_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/report_text.h"
#include "support/scratch_dir.h"

namespace orv::test {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes pattern(std::size_t n, unsigned char seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(seed + 7 * i);
  return b;
}

Bytes read_back(int unit, std::size_t n) {
  Bytes b(n);
  EXPECT_TRUE(rec_read(unit, b.data(), std::int64_t(n)));
  return b;
}

std::int64_t file_size(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? std::int64_t(st.st_size) : -1;
}

using RecordFile = ScratchDir;

TEST_F(RecordFile, SixDistinctScratchNamesCreatedInWorkingDirectoryOnFirstUse) {
  std::set<std::string> names;
  for (int u = 11; u <= 16; ++u) names.insert(scratch_file_name(u));
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(file_size(path(scratch_file_name(15))), -1);
  rec_rewind(15);  // first use
  EXPECT_EQ(file_size(path(scratch_file_name(15))), 0);
}

// A scratch file left by an earlier run holds no records for this one.
TEST_F(RecordFile, OldScratchFileStartsEmpty) {
  rec_write(11, pattern(64, 1).data(), 64);
  rec_close(11);
  EXPECT_EQ(file_size(path(scratch_file_name(11))), 64 + 8);
  unsigned char buf[64];
  EXPECT_FALSE(rec_read(11, buf, 64));  // first use again
  rec_write(11, pattern(8, 2).data(), 8);
  rec_rewind(11);
  EXPECT_EQ(read_back(11, 8), pattern(8, 2));
  EXPECT_FALSE(rec_read(11, buf, 1));
  rec_close(11);
  EXPECT_EQ(file_size(path(scratch_file_name(11))), 8 + 8);
}

TEST_F(RecordFile, FramesEachRecordWithLittleEndianLengthBeforeAndAfter) {
  Bytes r = pattern(300, 1);
  rec_write(11, r.data(), 300);
  std::string raw = slurp(path(scratch_file_name(11)));
  ASSERT_EQ(raw.size(), 308u);
  // 300 = 0x012C
  EXPECT_EQ(raw.substr(0, 4), std::string("\x2c\x01\x00\x00", 4));
  EXPECT_EQ(raw.substr(304, 4), std::string("\x2c\x01\x00\x00", 4));
  EXPECT_EQ(raw.substr(4, 300), std::string(r.begin(), r.end()));
}

TEST_F(RecordFile, WriteRewindReadThenWriteTruncates) {
  const std::vector<std::size_t> lens = {3, 100, 0, 17};
  for (std::size_t k = 0; k < lens.size(); ++k)
    rec_write(12, pattern(lens[k], static_cast<unsigned char>(k)).data(), std::int64_t(lens[k]));
  rec_rewind(12);
  EXPECT_EQ(read_back(12, 3), pattern(3, 0));
  // The first part of a record; the rest is skipped.
  const Bytes second = pattern(100, 1);
  EXPECT_EQ(read_back(12, 10), Bytes(second.begin(), second.begin() + 10));
  EXPECT_EQ(read_back(12, 0), Bytes());
  EXPECT_EQ(read_back(12, 17), pattern(17, 3));
  unsigned char dummy[4];
  EXPECT_FALSE(rec_read(12, dummy, 1));  // end of file
  EXPECT_FALSE(rec_read(12, dummy, 0));  // still at the end

  // A write after repositioning ends the file there.
  rec_rewind(12);
  EXPECT_EQ(read_back(12, 3), pattern(3, 0));
  rec_write(12, pattern(5, 9).data(), 5);
  rec_rewind(12);
  EXPECT_EQ(read_back(12, 3), pattern(3, 0));
  EXPECT_EQ(read_back(12, 5), pattern(5, 9));
  EXPECT_FALSE(rec_read(12, dummy, 1));
  // The old records are gone from the file once it is closed.
  rec_close(12);
  EXPECT_EQ(file_size(path(scratch_file_name(12))), (3 + 8) + (5 + 8));
}

TEST_F(RecordFile, BackspaceStepsOverRecordsOfDifferentLengths) {
  const std::vector<std::size_t> lens = {8, 40, 1, 1000};
  for (std::size_t k = 0; k < lens.size(); ++k)
    rec_write(13, pattern(lens[k], static_cast<unsigned char>(10 + k)).data(),
              std::int64_t(lens[k]));
  // From the end, one record back, read it, then two back each time.
  rec_backspace(13);
  EXPECT_EQ(read_back(13, 1000), pattern(1000, 13));
  for (int k = 2; k >= 0; --k) {
    rec_backspace(13);
    rec_backspace(13);
    EXPECT_EQ(read_back(13, lens[k]), pattern(lens[k], static_cast<unsigned char>(10 + k)));
  }
  // At the start a backspace does nothing.
  rec_rewind(13);
  rec_backspace(13);
  EXPECT_EQ(rec_tell(13), 0);
  EXPECT_EQ(read_back(13, 8), pattern(8, 10));
}

// The read-ahead hint transfers nothing: the position and every record read
// after it are as without it, also when it asks for more than the file holds
// and at the end of the file.
TEST_F(RecordFile, PrefetchHintChangesNoPositionAndNoRead) {
  for (unsigned char k = 0; k < 3; ++k) rec_write(14, pattern(100, k).data(), 100);
  rec_rewind(14);
  rec_prefetch(14, 100);
  EXPECT_EQ(rec_tell(14), 0);
  EXPECT_EQ(read_back(14, 100), pattern(100, 0));
  rec_prefetch(14, 1 << 20);
  EXPECT_EQ(rec_tell(14), 108);
  EXPECT_EQ(read_back(14, 100), pattern(100, 1));
  EXPECT_EQ(read_back(14, 100), pattern(100, 2));
  rec_prefetch(14, 100);
  unsigned char dummy[1];
  EXPECT_FALSE(rec_read(14, dummy, 1));
  EXPECT_EQ(rec_tell(14), 3 * 108);
}

TEST_F(RecordFile, ReopenedFileReadsTheSameRecords) {
  ASSERT_TRUE(rec_open(20, path("ngf.bin"), RecOpen::replace));
  rec_write(20, pattern(24, 4).data(), 24);
  rec_write(20, pattern(6, 5).data(), 6);
  rec_close(20);
  EXPECT_FALSE(rec_open(20, path("missing.bin"), RecOpen::existing));
  ASSERT_TRUE(rec_open(20, path("ngf.bin"), RecOpen::existing));
  EXPECT_EQ(read_back(20, 24), pattern(24, 4));
  EXPECT_EQ(read_back(20, 6), pattern(6, 5));
}

// A file cut inside a record (or inside its frame) reads as end of file.
TEST_F(RecordFile, FileEndingInsideARecordIsEndOfFile) {
  for (std::int64_t cut : {2, 4, 30, 107}) {
    rec_close(14);
    rec_write(14, pattern(100, 1).data(), 100);
    ASSERT_EQ(truncate(path(scratch_file_name(14)).c_str(), cut), 0);
    rec_close(14);
    ASSERT_TRUE(rec_open(14, path(scratch_file_name(14)), RecOpen::existing));
    unsigned char buf[100];
    EXPECT_FALSE(rec_read(14, buf, 100)) << "cut at " << cut;
    EXPECT_FALSE(rec_read(14, buf, 10)) << "cut at " << cut;
  }
}

// The same while the unit stays open, for a read of the record's first part
// whose bytes the cut removed: end of file, not a record half read.
TEST_F(RecordFile, FileCutUnderAnOpenUnitIsEndOfFileForAPartialRead) {
  struct Cut { std::int64_t at, ask; };
  for (Cut c : {Cut{2, 50}, Cut{30, 50}, Cut{54, 50}, Cut{57, 50}, Cut{30, 100}}) {
    rec_close(14);
    rec_write(14, pattern(100, 1).data(), 100);
    ASSERT_EQ(truncate(path(scratch_file_name(14)).c_str(), c.at), 0);
    rec_rewind(14);
    unsigned char buf[100];
    EXPECT_FALSE(rec_read(14, buf, c.ask)) << "cut at " << c.at << ", " << c.ask << " asked";
  }
}

// Records beyond 4 GiB: a sparse file of three records of 2^31 - 16 bytes
// each, skipped by reads of their first 0 bytes, then a small record, read,
// stepped back over and rewritten there.
TEST_F(RecordFile, PositionsPastFourGibibytes) {
  const std::int64_t big = 0x7ffffff0;
  const std::string f = path("big.bin");
  {
    const int fd = ::open(f.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    unsigned char len[4] = {0xf0, 0xff, 0xff, 0x7f};
    for (int k = 0; k < 3; ++k) {
      const std::int64_t at = k * (big + 8);
      ASSERT_EQ(::pwrite(fd, len, 4, at), 4);
      ASSERT_EQ(::pwrite(fd, len, 4, at + 4 + big), 4);
    }
    ::close(fd);
  }
  const std::int64_t past = 3 * (big + 8);
  ASSERT_GT(past, std::int64_t(1) << 32);
  ASSERT_TRUE(rec_open(20, f, RecOpen::existing));
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(rec_read(20, nullptr, 0)) << k;
  EXPECT_EQ(rec_tell(20), past);
  rec_write(20, pattern(24, 6).data(), 24);
  rec_backspace(20);
  EXPECT_EQ(rec_tell(20), past);
  EXPECT_EQ(read_back(20, 24), pattern(24, 6));
  unsigned char dummy[1];
  EXPECT_FALSE(rec_read(20, dummy, 1));
  rec_backspace(20);
  rec_backspace(20);
  EXPECT_EQ(rec_tell(20), 2 * (big + 8));
  rec_rewind(20);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(rec_read(20, nullptr, 0)) << k;
  EXPECT_EQ(read_back(20, 24), pattern(24, 6));
  rec_close(20);
  EXPECT_EQ(file_size(f), past + 24 + 8);
}

TEST_F(RecordFile, RecordShorterThanTheReadEndsWithStatus2) {
  rec_write(11, pattern(16, 1).data(), 16);
  rec_rewind(11);
  unsigned char buf[32];
  EXPECT_EXIT(rec_read(11, buf, 32), ::testing::ExitedWithCode(2), "shorter.*unit 11");
}

TEST_F(RecordFile, ShortWriteOnAFullDeviceEndsWithStatus2) {
  ASSERT_TRUE(rec_open(12, "/dev/full", RecOpen::replace));
  Bytes b = pattern(4096, 3);
  EXPECT_EXIT(rec_write(12, b.data(), 4096), ::testing::ExitedWithCode(2),
              "write error on unit 12");
}

TEST_F(RecordFile, ReadWithoutEndOfFileHandlingEndsWithStatus2) {
  rec_write(16, pattern(4, 1).data(), 4);
  unsigned char buf[4];
  EXPECT_EXIT(rec_read_or_fail(16, buf, 4), ::testing::ExitedWithCode(2),
              "end of file on unit 16");
}

}  // namespace
}  // namespace orv::test
