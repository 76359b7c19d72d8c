// Sequential files of unformatted records, addressed by unit number.
//
// Used for the six scratch files of the out-of-core matrix (units 11..16) and
// for the numerical Green's function file (unit 20). A record is framed by its
// length in bytes as a 4-byte little-endian signed integer written both before
// and after its contents, so a file can be read forward and stepped back one
// record at a time. Files are positioned only by rewind, backspace and the
// records read or written; every transfer of a record is one system call
// (vectored, with 64-bit file offsets).
//
// Semantics (those of sequential unformatted files):
//   - a write after any repositioning makes the record written the last one
//     of the file (what followed it can no longer be read; its bytes on disk
//     are cut when the unit is closed or the process ends);
//   - a read may ask for fewer bytes than the record holds: the rest of the
//     record is skipped;
//   - a read at the end of the file, or of a record that the file ends
//     inside (a truncated file), reports end of file to the caller;
//   - every file is locked (flock) as it is opened, exclusively unless it is
//     only read, and stays locked until it is closed: a file that another
//     run holds stops this run at once (stop_file_in_use, status 2);
//   - a record shorter than the read asks for, a damaged frame, a read or
//     write error, and a short write (a full disk) end the run through
//     fail_io: a message on the error stream and exit status 2.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// Highest unit number the table holds.
constexpr int max_record_unit = 99;

// The fixed name of scratch unit 11..16 in the working directory.
std::string scratch_file_name(int nunit);

// How rec_open binds a unit to a file.
enum class RecOpen {
  replace,   // create, or empty an existing file (for writing)
  existing,  // the file must exist; positioned at its start
  scratch,   // create if missing; an old file's records are dropped, its
             // disk pages reused and its tail cut when the unit is closed
};

// Binds unit nunit to path (closing what it was bound to). False when the
// file cannot be opened; the unit is then unbound. Scratch units need no
// call: their first use opens their fixed name with RecOpen::scratch.
bool rec_open(int nunit, const std::string& path, RecOpen mode);
// Closes the unit (a later use of a scratch unit opens it afresh).
void rec_close(int nunit);

// Appends one record of nbytes at the current position (see truncation).
void rec_write(int nunit, const void* buf, std::int64_t nbytes);

// Reads the next record's first nbytes into buf and skips the rest of it.
// Returns false at end of file (nothing read, position unchanged).
bool rec_read(int nunit, void* buf, std::int64_t nbytes);
// The same, but end of file is an unhandled input failure (fail_io): for
// reads that have no end-of-file handling of their own.
void rec_read_or_fail(int nunit, void* buf, std::int64_t nbytes);

// One stretch of memory of a record made of several pieces.
struct RecPiece {
  void* data;
  std::int64_t nbytes;
};
// Writes one record made of the pieces in order (one transfer).
void rec_write_pieces(int nunit, const RecPiece* pieces, int npieces);
// Reads the next record into the pieces in order and skips the rest of it;
// false at end of file or when the file ends inside the record (the pieces
// may then hold part of it). A record shorter than the pieces ends the run
// through fail_io.
bool rec_read_pieces(int nunit, const RecPiece* pieces, int npieces);

// Length in bytes that the next record's leading frame gives, without
// moving; false when fewer than 4 bytes are left (end of file). The length
// may be negative (a damaged frame) or run past the end of the file.
bool rec_peek_length(int nunit, std::int64_t& len);
// True when the next record ends within the file (frame and contents).
bool rec_next_complete(int nunit);

// A hint, no transfer: asks the system to start bringing the next nbytes of
// the file after the current position (the next record, nbytes its length)
// into memory in the background, so that a read of it issued after some
// computation does not wait for the disk. Changes nothing a read returns.
void rec_prefetch(int nunit, std::int64_t nbytes);

// Positions the unit at its first record.
void rec_rewind(int nunit);
// Steps back over the record before the current position; nothing at the
// start of the file.
void rec_backspace(int nunit);

// Bytes that scratch units 11..last can still be given in the working
// directory: the free space that statvfs reports to this user, plus what
// their files already hold (rewriting reuses those pages). -1 when the
// free space cannot be found out.
std::int64_t scratch_space_available(int last);

// Bytes that a file of nrec records of nbytes each takes.
inline std::int64_t record_file_bytes(std::int64_t nrec, std::int64_t nbytes) {
  return nrec * (nbytes + 8);
}

// Current byte offset. Kept only for the tests: a seam that shows where a
// read or write left the file.
std::int64_t rec_tell(int nunit);

}  // namespace orv
