/*
 * Turns a range of real-word indices into complex elements and moves them as one record, with the
 * same arithmetic for writing and reading.
 */
#include "common/store_records.h"

#include "common/report.h"
#include "common/record_file.h"

namespace orv {

namespace {
// First element and element count of the word range ix1..ix2.
inline std::int64_t first_element(std::int64_t ix1) { return (ix1 + 1) / 2; }
inline std::int64_t element_count(std::int64_t ix1, std::int64_t ix2) {
  // Words 1..10 give 5 - 1 + 1 = 5 elements; a reversed range such as 5..2 gives -1, taken as 0.
  std::int64_t n = (ix2 + 1) / 2 - (ix1 + 1) / 2 + 1;
  return n > 0 ? n : 0;
}
}  // namespace

void blckot(cplx* cm, int nunit, std::int64_t ix1, std::int64_t ix2, int /*nblks*/,
            int /*neof*/) {
  rec_write(nunit, &cm[first_element(ix1)],
            element_count(ix1, ix2) * std::int64_t(sizeof(cplx)));
}

void blckin(cplx* cm, int nunit, std::int64_t ix1, std::int64_t ix2, int nblks, int neof) {
  const std::int64_t nbytes = element_count(ix1, ix2) * std::int64_t(sizeof(cplx));
  // Each record overwrites the one before, so the last of the nblks stays in cm.
  for (int i = 1; i <= nblks; ++i) {
    if (!rec_read(nunit, &cm[first_element(ix1)], nbytes)) {
      report("(13H  EOF ON UNIT,I3,9H  NBLKS= ,I3,8H  NEOF= ,I5)", {nunit, nblks, neof});
      stop_run();
    }
  }
}

}  // namespace orv
