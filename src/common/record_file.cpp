#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/report.h"

namespace orv {

namespace {

// One bound unit: descriptor, its path, the position of the next record, the
// end of its last record (size) and the length of the file on disk (phys).
// A write after a repositioning moves the end at once; the bytes after it on
// disk are cut when the unit is closed or the process ends, so that
// rewriting a file in place reuses its pages instead of freeing and
// re-allocating them at every pass.
struct Unit {
  int fd = -1;
  std::string path;
  std::int64_t pos = 0;
  std::int64_t size = 0;
  std::int64_t phys = 0;
};

Unit units[max_record_unit + 1];

void cut_tail(Unit& u) {
  if (u.fd >= 0 && u.phys > u.size) {
    if (::ftruncate(u.fd, u.size) == 0) u.phys = u.size;
  }
}

void cut_all_tails() {
  for (Unit& u : units) cut_tail(u);
}

constexpr std::int64_t max_record_bytes = 0x7fffffff;

std::string unit_label(int nunit) {
  return "unit " + std::to_string(nunit) + " (" + units[nunit].path + ")";
}

[[noreturn]] void fail_unit(int nunit, const char* what, int err) {
  std::string msg = std::string("orvsolve: ") + what + " on " + unit_label(nunit);
  if (err != 0) msg += ": " + std::string(std::strerror(err));
  fail_io(msg);
}

// The frame: 4-byte little-endian signed length.
void put_len(unsigned char* p, std::int64_t n) {
  std::uint32_t v = std::uint32_t(n);
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}
std::int64_t get_len(const unsigned char* p) {
  std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                    std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  return std::int32_t(v);
}

Unit& unit(int nunit) {
  assert(nunit >= 1 && nunit <= max_record_unit);
  Unit& u = units[nunit];
  if (u.fd < 0) {
    if (nunit >= 11 && nunit <= 16) {
      if (!rec_open(nunit, scratch_file_name(nunit), RecOpen::scratch)) {
        const int err = errno;
        u.path = scratch_file_name(nunit);  // name the file the message is about
        fail_unit(nunit, "cannot create scratch file", err);
      }
    } else {
      u.path = "(not open)";
      fail_unit(nunit, "no file bound", 0);
    }
  }
  return u;
}

// pread/pwrite of a vector of pieces, retried only on interruption or a
// partial transfer, so a record normally costs one call.
std::int64_t transfer(bool out, int fd, iovec* iov, int n, std::int64_t off) {
  std::int64_t total = 0;
  for (;;) {
    ssize_t got = out ? pwritev(fd, iov, n, off) : preadv(fd, iov, n, off);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) return total;
    total += got;
    off += got;
    std::size_t left = std::size_t(got);
    while (n > 0 && left >= iov->iov_len) {
      left -= iov->iov_len;
      ++iov;
      --n;
    }
    if (n == 0) return total;
    iov->iov_base = static_cast<char*>(iov->iov_base) + left;
    iov->iov_len -= left;
  }
}

}  // namespace

std::string scratch_file_name(int nunit) {
  assert(nunit >= 11 && nunit <= 16);
  return "SCRT" + std::to_string(nunit) + ".ORV";
}

bool rec_open(int nunit, const std::string& path, RecOpen mode) {
  assert(nunit >= 1 && nunit <= max_record_unit);
  rec_close(nunit);
  int flags = O_RDWR | O_CLOEXEC;
  if (mode == RecOpen::replace) flags |= O_CREAT | O_TRUNC;
  if (mode == RecOpen::scratch) flags |= O_CREAT;
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0 && mode == RecOpen::existing) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  static const bool registered = std::atexit(cut_all_tails) == 0;
  (void)registered;
  Unit& u = units[nunit];
  u.fd = fd;
  u.path = path;
  u.pos = 0;
  struct stat st;
  u.phys = (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ? std::int64_t(st.st_size) : 0;
  u.size = mode == RecOpen::scratch ? 0 : u.phys;
  return true;
}

void rec_close(int nunit) {
  Unit& u = units[nunit];
  cut_tail(u);
  if (u.fd >= 0) ::close(u.fd);
  u = Unit{};
}

void rec_write_pieces(int nunit, const RecPiece* pieces, int npieces) {
  Unit& u = unit(nunit);
  constexpr int max_pieces = 64;
  assert(npieces >= 0 && npieces <= max_pieces);
  std::int64_t nbytes = 0;
  for (int k = 0; k < npieces; ++k) nbytes += pieces[k].nbytes;
  if (nbytes < 0 || nbytes > max_record_bytes - 8)
    fail_unit(nunit, "record too long to write", 0);
  unsigned char head[4], tail[4];
  put_len(head, nbytes);
  put_len(tail, nbytes);
  iovec iov[max_pieces + 2];
  iov[0] = {head, 4};
  for (int k = 0; k < npieces; ++k) iov[k + 1] = {pieces[k].data, std::size_t(pieces[k].nbytes)};
  iov[npieces + 1] = {tail, 4};
  std::int64_t want = nbytes + 8;
  std::int64_t got = transfer(true, u.fd, iov, npieces + 2, u.pos);
  if (got < 0) fail_unit(nunit, "write error", errno);
  if (got != want) fail_unit(nunit, "short write (device full?)", ENOSPC);
  // This is now the last record.
  u.pos += want;
  u.size = u.pos;
  if (u.size > u.phys) u.phys = u.size;
}

void rec_write(int nunit, const void* buf, std::int64_t nbytes) {
  const RecPiece one{const_cast<void*>(buf), nbytes};
  rec_write_pieces(nunit, &one, 1);
}

bool rec_read_pieces(int nunit, const RecPiece* pieces, int npieces) {
  Unit& u = unit(nunit);
  constexpr int max_pieces = 64;
  assert(npieces >= 0 && npieces <= max_pieces);
  std::int64_t nbytes = 0;
  for (int k = 0; k < npieces; ++k) nbytes += pieces[k].nbytes;
  assert(nbytes >= 0);
  if (u.pos + 4 > u.size) return false;  // end of file, or a partial frame at its end
  // One call brings the length, the asked-for part and the 4 bytes after it;
  // when the record is exactly that long these are its trailing length.
  unsigned char head[4], after[4];
  iovec iov[max_pieces + 2];
  iov[0] = {head, 4};
  for (int k = 0; k < npieces; ++k) iov[k + 1] = {pieces[k].data, std::size_t(pieces[k].nbytes)};
  iov[npieces + 1] = {after, 4};
  std::int64_t got = transfer(false, u.fd, iov, npieces + 2, u.pos);
  if (got < 0) fail_unit(nunit, "read error", errno);
  if (got < 4) return false;
  std::int64_t len = get_len(head);
  if (len < 0) fail_unit(nunit, "damaged record frame", 0);
  if (len < nbytes) fail_unit(nunit, "input record shorter than the data asked for", 0);
  // At or past the end of the last record: end of file; inside it: the file
  // ends inside this record (truncated).
  const std::int64_t next = u.pos + 4 + len + 4;
  if (u.pos >= u.size || next > u.size) return false;
  // A whole record always holds the bytes asked for and 4 more; fewer means
  // the file was cut inside it.
  if (got != nbytes + 8) return false;
  if (len == nbytes && get_len(after) != len) fail_unit(nunit, "damaged record frame", 0);
  u.pos = next;
  return true;
}

bool rec_read(int nunit, void* buf, std::int64_t nbytes) {
  const RecPiece one{buf, nbytes};
  return rec_read_pieces(nunit, &one, 1);
}

bool rec_peek_length(int nunit, std::int64_t& len) {
  Unit& u = unit(nunit);
  if (u.pos + 4 > u.size) return false;
  unsigned char head[4];
  iovec iov[1] = {{head, 4}};
  if (transfer(false, u.fd, iov, 1, u.pos) != 4) return false;
  len = get_len(head);
  return true;
}

bool rec_next_complete(int nunit) {
  std::int64_t len = 0;
  if (!rec_peek_length(nunit, len) || len < 0) return false;
  return units[nunit].pos + 8 + len <= units[nunit].size;
}

void rec_read_or_fail(int nunit, void* buf, std::int64_t nbytes) {
  if (!rec_read(nunit, buf, nbytes)) fail_unit(nunit, "end of file", 0);
}

void rec_prefetch(int nunit, std::int64_t nbytes) {
  const Unit& u = unit(nunit);
  const std::int64_t len = std::min(nbytes + 8, u.size - u.pos);
  if (len > 0) (void)::posix_fadvise(u.fd, u.pos, len, POSIX_FADV_WILLNEED);
}

void rec_rewind(int nunit) { unit(nunit).pos = 0; }

void rec_backspace(int nunit) {
  Unit& u = unit(nunit);
  if (u.pos < 8) {
    u.pos = 0;
    return;
  }
  unsigned char tail[4];
  iovec iov[1] = {{tail, 4}};
  if (transfer(false, u.fd, iov, 1, u.pos - 4) != 4) fail_unit(nunit, "read error", errno);
  std::int64_t len = get_len(tail);
  std::int64_t back = u.pos - 8 - len;
  if (len < 0 || back < 0) fail_unit(nunit, "damaged record frame", 0);
  u.pos = back;
}

std::int64_t rec_tell(int nunit) { return unit(nunit).pos; }

}  // namespace orv
