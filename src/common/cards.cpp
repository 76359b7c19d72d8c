// The free-field card parser.
#include "common/cards.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/blocks.h"
#include "common/report.h"
#include "common/deck.h"

namespace orv {
namespace {

constexpr int kCols = 80;       // columns of a card image
constexpr int kMaxKept = 12;    // fields whose columns are recorded
constexpr int kFieldLen = 20;   // longest numeric field converted

// Working values kept between calls: the last record (upper-cased) and its
// fields' columns, 1-based.
std::string rec(kCols, ' ');
// Element 0 is unused in both arrays. totfld keeps counting past kMaxKept, so writes are checked
// against that limit; parsit reads back up to numint + numrea fields, a sum that must therefore
// not exceed kMaxKept.
int bgnfld[kMaxKept + 1], endfld[kMaxKept + 1];
int totfld = 0;

[[noreturn]] void card_error(const char* desc, int position) {
  if (position > 0) report(desc, {position});
  else report(desc);
  report("(' ***** TEXT -->  ',A80)", {rec});
  stop_card_error();
}
[[noreturn]] void integer_error(int i) {
  card_error("(//,' ***** CARD ERROR - INVALID NUMBER AT INTEGER',               ' POSITION ',I1)",
             i);
}
[[noreturn]] void real_error(int i) {
  card_error("(//,' ***** CARD ERROR - INVALID NUMBER AT REAL',                  ' POSITION ',I1)",
             i);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An optionally signed decimal integer that fits an int.
bool to_int(const std::string& t, int& v) {
  std::size_t k = 0;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
  // Rejects an empty text and a lone sign; a field of just "." arrives here empty once parsit
  // drops its point.
  if (k == t.size()) return false;
  for (std::size_t j = k; j < t.size(); ++j)
    if (!is_digit(t[j])) return false;
  // strtoll reports overflow through errno and does not reset it on success, so a stale value
  // would reject a good number.
  errno = 0;
  long long x = std::strtoll(t.c_str(), nullptr, 10);
  if (errno != 0 || x > 2147483647LL || x < -2147483648LL) return false;
  v = int(x);
  return true;
}

// A decimal real: optional sign, digits with one "." (at least one digit),
// then optionally "E", an optional sign and at least one digit.
bool to_real(const std::string& t, double& v) {
  std::size_t k = 0, n = t.size();
  if (k < n && (t[k] == '+' || t[k] == '-')) ++k;
  int mant = 0;
  while (k < n && is_digit(t[k])) { ++k; ++mant; }
  if (k < n && t[k] == '.') {
    ++k;
    while (k < n && is_digit(t[k])) { ++k; ++mant; }
  }
  if (mant == 0) return false;
  if (k < n && t[k] == 'E') {
    ++k;
    if (k < n && (t[k] == '+' || t[k] == '-')) ++k;
    int ed = 0;
    while (k < n && is_digit(t[k])) { ++k; ++ed; }
    if (ed == 0) return false;
  }
  if (k != n) return false;
  v = std::strtod(t.c_str(), nullptr);  // overflow gives +-HUGE_VAL
  // "1.E999" is refused here, while a value too small for a double passes as zero or close to it.
  return std::isfinite(v);
}

void set_name(const std::string& name) {
  std::string t = name;
  // Pads with blanks or cuts to the exact array size; no terminating null is added.
  t.resize(sizeof ngfnam.ngfile, ' ');
  std::memcpy(ngfnam.ngfile, t.data(), sizeof ngfnam.ngfile);
}

}  // namespace

void upcase(const std::string& intext, std::string& outtext, int& length) {
  length = int(intext.size());
  outtext = intext;
  for (char& c : outtext) {
    // Where char is signed, codes of 128 and up would be negative and miss the test without this
    // cast.
    unsigned char u = (unsigned char)c;
    if (u >= 96) c = char(u - 32);
  }
}

void parsit(std::FILE* file, int numint, int numrea, char mnemonic[2], int* intval,
            double* reaval, int& ieof) {
  ieof = 0;
  std::string line;
  if (!read_record(file, line)) {
    ieof = -1;
    mnemonic[0] = mnemonic[1] = ' ';
    for (int i = 1; i <= numint; ++i) intval[i] = 0;
    for (int i = 1; i <= numrea; ++i) reaval[i] = 0.0;
    return;
  }
  // Pads a short record and drops what lies past column 80, so the column indexing below stays in
  // range.
  line.resize(kCols, ' ');
  int length;
  upcase(line, rec, length);
  const int totcol = kCols;
  mnemonic[0] = rec[0];
  mnemonic[1] = rec[1];
  for (int i = 1; i <= numint; ++i) intval[i] = 0;
  for (int i = 1; i <= numrea; ++i) reaval[i] = 0.0;
  for (int i = 1; i <= kMaxKept; ++i) bgnfld[i] = endfld[i] = 0;
  totfld = 0;
  int fldtrm = 0;
  const int last = numint + numrea;

  // Fields: runs of characters other than blank and comma in columns 3-80;
  // "!" ends the card.
  for (int col = 3; col <= totcol; ++col) {
    char c = rec[col - 1];
    if (c == '!') {
      if (fldtrm == 1 && totfld <= kMaxKept) endfld[totfld] = col - 1;
      fldtrm = 0;
      break;
    }
    // Separators in a row collapse: "GW 1,,22" gives two fields, columns 4-4 and 7-8, so a comma
    // cannot hold the place of an omitted value.
    if (c == ' ' || c == ',') {
      if (fldtrm == 1 && totfld <= kMaxKept) endfld[totfld] = col - 1;
      fldtrm = 0;
      continue;
    }
    if (fldtrm == 0) {
      ++totfld;
      fldtrm = 1;
      if (totfld <= kMaxKept) bgnfld[totfld] = col;
    }
  }
  // A field that runs to the last column meets no separator, so it is closed here.
  if (fldtrm == 1 && totfld <= kMaxKept) endfld[totfld] = totcol;

  const bool ngf_card = (mnemonic[0] == 'W' && mnemonic[1] == 'G') ||
                        (mnemonic[0] == 'G' && mnemonic[1] == 'F');
  // Set before the early returns, so a card without a name field gets this default instead of the
  // name from an earlier card.
  if (ngf_card) set_name("NGF2D.ORV");
  if (totfld == 0) return;
  // Must come before conversion: fields beyond last have no slot in intval or reaval.
  if (totfld > last) card_error("(//,' ***** CARD ERROR - TOO MANY FIELDS IN RECORD')", 0);

  // Fields are assigned by position. With numint 4, six fields give four integers and two reals;
  // three fields leave the fourth integer at 0.
  const int nint = totfld < numint ? totfld : numint;
  for (int i = 1; i <= nint; ++i) {
    const int length_i = endfld[i] - bgnfld[i] + 1;
    std::string field = rec.substr(std::size_t(bgnfld[i] - 1), std::size_t(length_i));
    // Judges just the first character, so "2" or "-1" is taken as a name too. The return leaves
    // this and later fields at 0.
    if (ngf_card && field[0] != '0' && field[0] != '1') {
      set_name(field);
      return;
    }
    if (length_i > kFieldLen) integer_error(i);
    std::string buffer = field;
    std::size_t ind = buffer.find('.');
    // "5." is accepted and becomes "5"; "5.0" is an error because its point is not the last
    // character.
    if (ind != std::string::npos) {
      if (ind + 1 != buffer.size()) integer_error(i);
      buffer.pop_back();
    }
    if (!to_int(buffer, intval[i])) integer_error(i);
  }
  for (int i = numint + 1; i <= totfld; ++i) {
    const int pos = i - numint;
    const int length_i = endfld[i] - bgnfld[i] + 1;
    if (length_i > kFieldLen) real_error(pos);
    std::string buffer = rec.substr(std::size_t(bgnfld[i] - 1), std::size_t(length_i));
    if (buffer.find('.') == std::string::npos) {
      std::size_t inde = buffer.find('E');
      if (inde == std::string::npos) buffer += '.';
      else buffer.insert(inde, 1, '.');
    }
    if (!to_real(buffer, reaval[pos])) real_error(pos);
  }
}

void readmn(std::FILE* file, char mnemonic[2], int& i1, int& i2, int& i3, int& i4,
            double& f1, double& f2, double& f3, double& f4, double& f5, double& f6) {
  // parsit clears elements 1 and up before filling them, also at the end of the file, so no value
  // carries over from an earlier card.
  static int intval[4 + 1];
  static double reaval[6 + 1];
  static int ieof;
  parsit(file, 4, 6, mnemonic, intval, reaval, ieof);
  if (ieof < 0) {
    mnemonic[0] = 'E';
    mnemonic[1] = 'N';
  }
  i1 = intval[1]; i2 = intval[2]; i3 = intval[3]; i4 = intval[4];
  f1 = reaval[1]; f2 = reaval[2]; f3 = reaval[3];
  f4 = reaval[4]; f5 = reaval[5]; f6 = reaval[6];
}

void readgm(std::FILE* file, char mnemonic[2], int& i1, int& i2, double& f1, double& f2,
            double& f3, double& f4, double& f5, double& f6, double& f7) {
  static int intval[2 + 1];
  static double reaval[7 + 1];
  static int ieof;
  // The third field lands in f1 here, whereas readmn takes it as i3.
  parsit(file, 2, 7, mnemonic, intval, reaval, ieof);
  if (ieof < 0) {
    mnemonic[0] = 'G';
    mnemonic[1] = 'E';
  }
  i1 = intval[1]; i2 = intval[2];
  f1 = reaval[1]; f2 = reaval[2]; f3 = reaval[3]; f4 = reaval[4];
  f5 = reaval[5]; f6 = reaval[6]; f7 = reaval[7];
}

}  // namespace orv
