// libFuzzer target: the reader of the numerical Green's function file (GF
// card) on arbitrary bytes. Every input must end in a clean stop (a report
// line, or an input failure) or a restored model, never in a memory error.
// Seeds: the files of the round-trip tests (fuzz/ngf_seeds.sh makes them).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/blocks.h"
#include "common/maxmat.h"
#include "common/record_file.h"
#include "common/report.h"
#include "structure/stored_model.h"

namespace {

// Works in a directory of its own: the file read and scratch file 13.
void enter_work_directory() {
  char tmpl[] = "/tmp/orv-ngf-fuzz-XXXXXX";
  if (!mkdtemp(tmpl) || chdir(tmpl) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_work_directory();
  orv::data.ldim = orv::maxSEG;
  orv::cmb.cmat = orv::cmat_store;
  orv::stops_throw_for_tests(true);
  orv::report_capture_begin();
  const char name[] = "FUZZ.NGF";
  std::memset(orv::ngfnam.ngfile, ' ', sizeof orv::ngfnam.ngfile);
  std::memcpy(orv::ngfnam.ngfile, name, sizeof name - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::FILE* f = std::fopen("FUZZ.NGF", "wb");
  if (!f) std::abort();
  if (size != 0 && std::fwrite(bytes, 1, size, f) != size) std::abort();
  std::fclose(f);
  orv::data.nseg = orv::data.npat = 0;
  try {
    orv::gfil(int(size & 1));
  } catch (const orv::RunStopped&) {
  }
  (void)orv::report_capture_text();
  orv::rec_close(20);
  return 0;
}
