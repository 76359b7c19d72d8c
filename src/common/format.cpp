// Format-description renderer and free-format line writer.
//
// A description is parsed once into a flat list of items; groups are an Open
// item and a Close item that point at each other. Rendering walks the list
// with a stack of open groups, taking values in order, following Fortran's
// rules for formatted output:
//  - a data descriptor (I, F, E, A) with no value left ends the output;
//    literal text, X, / and P before it are still processed;
//  - at the final ')' with values left, the line ends and the walk resumes
//    at the last top-level group (with its repeat count) or at the start;
//    the scale factor stays in effect;
//  - X only moves the position: blanks it skips are written only when
//    something follows them on the line;
//  - '$' leaves the last line open (no line end).
// Numbers are rounded from their exact binary value to the nearest value
// the field can show, exact ties away from zero.
#include "common/format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/report.h"

namespace orv {
namespace {

enum class Op : unsigned char { Text, Skip, Slash, Int, Fix, Exp, Alpha, Scale, Dollar, Open, Close };

struct Item {
  explicit Item(Op o) : op(o) {}
  Op op;
  int rep = 1;    // repeat count (Open: group count; Slash: number of line ends)
  int w = 0;      // width (Skip: blanks; Scale: the factor; Alpha: 0 = item's own length)
  int d = 0;      // decimals
  int link = -1;  // Open: index of its Close; Close: index of its Open
  std::string text;
};

struct Parsed {
  std::vector<Item> items;
  int revert = 0;            // where reversion resumes
  bool revert_data = false;  // a data descriptor lies at or after `revert`
};

// Every malformed description, and every value the description cannot take,
// ends here: it is a fault of the calling code, not of the input deck.
[[noreturn]] void format_fault(std::string_view desc, const char* what) {
  std::string msg = "render: ";
  msg += what;
  msg += " in format ";
  msg.append(desc.data(), desc.size());
  fail_io(msg);
}

class Parser {
 public:
  explicit Parser(std::string_view desc) : s_(desc) {}

  Parsed run() {
    Parsed p;
    skip_blanks();
    if (pos_ >= s_.size() || s_[pos_] != '(') format_fault(s_, "no opening parenthesis");
    ++pos_;
    list(p.items, 0);
    skip_blanks();
    if (pos_ != s_.size()) format_fault(s_, "text after the closing parenthesis");
    // Reversion point: the last group opened at the outermost level.
    int depth = 0;
    for (int k = 0; k < int(p.items.size()); ++k) {
      const Item& it = p.items[k];
      if (it.op == Op::Open) {
        if (depth == 0) p.revert = k;
        ++depth;
      } else if (it.op == Op::Close) {
        --depth;
      }
    }
    for (int k = p.revert; k < int(p.items.size()); ++k) {
      Op op = p.items[k].op;
      if (op == Op::Int || op == Op::Fix || op == Op::Exp || op == Op::Alpha) p.revert_data = true;
    }
    return p;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;

  void skip_blanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  bool digit() const { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; }
  int number() {
    long v = 0;
    if (!digit()) format_fault(s_, "number expected");
    while (digit()) {
      v = v * 10 + (s_[pos_++] - '0');
      if (v > 100000) format_fault(s_, "number too large");
      skip_blanks();
    }
    return int(v);
  }
  char peek() {
    skip_blanks();
    if (pos_ >= s_.size()) format_fault(s_, "unbalanced parentheses");
    return s_[pos_];
  }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

  // Items up to the ')' that closes the current list.
  void list(std::vector<Item>& out, int depth) {
    for (;;) {
      char c = peek();
      if (c == ',') { ++pos_; continue; }
      if (c == ')') { ++pos_; return; }
      if (c == '\'' || c == '"') { out.push_back(quoted(c)); continue; }
      if (c == '/') { ++pos_; Item it(Op::Slash); out.push_back(it); continue; }
      if (c == '$') { ++pos_; Item it(Op::Dollar); out.push_back(it); continue; }
      int sign = 1;
      if (c == '-' || c == '+') {
        sign = (c == '-') ? -1 : 1;
        ++pos_;
        skip_blanks();
        if (!digit()) format_fault(s_, "sign without a scale factor");
      }
      bool counted = digit();
      int n = counted ? number() : 1;
      char l = upper(peek());
      if (sign < 0 && l != 'P') format_fault(s_, "signed count");
      if (counted && n == 0 && l != 'P') format_fault(s_, "zero count");
      switch (l) {
        case 'X': { ++pos_; Item it(Op::Skip); it.w = n; out.push_back(it); break; }
        case 'H': {
          if (!counted) format_fault(s_, "H without a count");
          ++pos_;
          if (pos_ + n > s_.size()) format_fault(s_, "H text runs past the end");
          Item it(Op::Text);
          it.text.assign(s_.substr(pos_, n));
          pos_ += n;
          out.push_back(it);
          break;
        }
        case 'P': {
          if (!counted) format_fault(s_, "P without a factor");
          ++pos_;
          Item it(Op::Scale);
          it.w = sign * n;
          out.push_back(it);
          break;
        }
        case '/': { ++pos_; Item it(Op::Slash); it.rep = n; out.push_back(it); break; }
        case '(': {
          ++pos_;
          int open = int(out.size());
          Item it(Op::Open);
          it.rep = n;
          out.push_back(it);
          list(out, depth + 1);
          Item cl(Op::Close);
          cl.link = open;
          out[open].link = int(out.size());
          out.push_back(cl);
          break;
        }
        case 'I': case 'F': case 'E': case 'A': {
          ++pos_;
          Item it(l == 'I' ? Op::Int : l == 'F' ? Op::Fix : l == 'E' ? Op::Exp : Op::Alpha);
          it.rep = n;
          skip_blanks();
          if (l == 'A') {
            it.w = digit() ? number() : 0;
          } else {
            it.w = number();
            if (l != 'I') {
              if (peek() != '.') format_fault(s_, "decimals expected");
              ++pos_;
              skip_blanks();
              it.d = number();
            }
          }
          if (l != 'A' && it.w == 0) format_fault(s_, "zero width");
          if (l == 'E' && it.d == 0) format_fault(s_, "E field without digits");
          out.push_back(it);
          break;
        }
        default:
          format_fault(s_, "unknown descriptor");
      }
    }
  }

  Item quoted(char q) {
    Item it(Op::Text);
    ++pos_;
    for (;;) {
      if (pos_ >= s_.size()) format_fault(s_, "unterminated text");
      char c = s_[pos_++];
      if (c == q) {
        if (pos_ < s_.size() && s_[pos_] == q) {  // doubled quote: one quote
          it.text += q;
          ++pos_;
          continue;
        }
        return it;
      }
      it.text += c;
    }
  }
};

const Parsed& parsed(std::string_view desc) {
  static std::unordered_map<std::string, Parsed> cache;
  static std::string key;
  key.assign(desc.data(), desc.size());
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  return cache.emplace(key, Parser(desc).run()).first->second;
}

// ---------------------------------------------------------------- digits

// Number of binary digits after the point in the exact value of ax (>= 0):
// the exact decimal expansion has the same number of decimals, its last one
// a 5 when there are any.
int frac_bits(double ax) {
  if (ax == 0.0) return 0;
  int e;
  double m = std::frexp(ax, &e);
  unsigned long long mant = (unsigned long long)std::ldexp(m, 53);
  int tz = __builtin_ctzll(mant);
  int lsb = e - 53 + tz;
  return lsb < 0 ? -lsb : 0;
}

// Adds one unit in the last digit of a digit string (a '.' is stepped over);
// returns true when the carry runs out of the front.
bool bump(std::string& s) {
  for (int k = int(s.size()) - 1; k >= 0; --k) {
    if (s[k] == '.') continue;
    if (s[k] < '9') { ++s[k]; return false; }
    s[k] = '0';
  }
  return true;
}

// |x| in fixed point with d decimals ("123.456", d = 0: "123"), rounded to
// nearest, ties away from zero.
std::string fixed_text(double ax, int d) {
  std::string s;
  if (frac_bits(ax) == d + 1) {
    // The exact value ends in a 5 just past the last decimal: a tie.
    std::vector<char> big(std::size_t(320 + d));
    std::snprintf(big.data(), big.size(), "%.*f", d + 1, ax);
    s = big.data();
    s.pop_back();
    if (d == 0) s.pop_back();
    if (bump(s)) s.insert(s.begin(), '1');
    return s;
  }
  std::vector<char> big(std::size_t(320 + d));
  std::snprintf(big.data(), big.size(), "%.*f", d, ax);
  return big.data();
}

// |x| (> 0) to sig significant digits, rounded to nearest with ties away
// from zero: digits d1..dsig and k with |x| ~ d1.d2... * 10^k.
void sci_digits(double ax, int sig, std::string& digits, int& k) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig, ax);  // one digit more than asked
  const char* epos = std::strchr(buf, 'e');
  int kp = std::atoi(epos + 1);
  bool tie = false;
  if (epos[-1] == '5') {
    int n = frac_bits(ax);
    if (n > 0) {
      // sig+1 digits are exact when the expansion runs from 10^k to 10^-n.
      tie = (kp + n == sig);
    } else {
      std::vector<char> ib(400);
      std::snprintf(ib.data(), ib.size(), "%.0f", ax);
      std::string t = ib.data();
      while (!t.empty() && t.back() == '0') t.pop_back();
      tie = (int(t.size()) == sig + 1);
    }
  }
  if (tie) {
    digits.clear();
    for (const char* c = buf; c < epos - 1; ++c)
      if (*c != '.') digits += *c;
    k = kp;
    if (bump(digits)) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++k;
    }
    return;
  }
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, ax);
  epos = std::strchr(buf, 'e');
  k = std::atoi(epos + 1);
  digits.clear();
  for (const char* c = buf; c < epos; ++c)
    if (*c != '.') digits += *c;
}

std::string stars(int w) { return std::string(std::size_t(w), '*'); }

std::string right(const std::string& s, int w) {
  if (int(s.size()) >= w) return s;
  return std::string(std::size_t(w - int(s.size())), ' ') + s;
}

std::uint64_t nonfinite_shown = 0;

// NaN and infinities, common to F and E fields; false for a finite value.
bool special(double x, int w, std::string& out) {
  if (std::isfinite(x)) return false;
  ++nonfinite_shown;
  if (std::isnan(x)) {
    out = w >= 3 ? right("NaN", w) : stars(w);
    return true;
  }
  if (std::isinf(x)) {
    const char* longf = x < 0 ? "-Infinity" : "Infinity";
    const char* shortf = x < 0 ? "-Inf" : "Inf";
    if (int(std::strlen(longf)) <= w) out = right(longf, w);
    else if (int(std::strlen(shortf)) <= w) out = right(shortf, w);
    else out = stars(w);
    return true;
  }
  return false;
}

std::string field_i(std::int64_t v, int w) {
  std::string s = std::to_string(v);
  return int(s.size()) > w ? stars(w) : right(s, w);
}

// Fw.d under scale factor `scale` (the value shown is x * 10^scale).
std::string field_f(double x, int w, int d, int scale) {
  std::string out;
  if (special(x, w, out)) return out;
  bool neg = std::signbit(x);
  double ax = std::fabs(x);
  // At least w+1 integer digits: the field cannot hold it whatever rounding.
  if (ax * std::pow(10.0, scale) >= std::pow(10.0, w)) return stars(w);
  std::string s;
  if (scale > 0) {
    // Shift the decimal point of the exact digits rather than multiply.
    s = fixed_text(ax, d + scale);
    std::size_t dot = s.find('.');
    std::string ip = dot == std::string::npos ? s : s.substr(0, dot);
    std::string fp = dot == std::string::npos ? "" : s.substr(dot + 1);
    ip += fp.substr(0, std::size_t(scale));
    fp = fp.substr(std::size_t(scale));
    std::size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? "0" : ip.substr(nz);
    s = ip + (d > 0 ? "." + fp : "");
  } else {
    s = fixed_text(scale < 0 ? ax * std::pow(10.0, scale) : ax, d);
  }
  std::size_t dot = s.find('.');
  std::string ip = dot == std::string::npos ? s : s.substr(0, dot);
  std::string fp = dot == std::string::npos ? "" : s.substr(dot + 1);
  std::string body = ip + "." + fp;
  if (int(body.size()) + neg > w && ip == "0") body = "." + fp;
  if (int(body.size()) + neg > w) return stars(w);
  return right((neg ? "-" : "") + body, w);
}

// Ew.d under scale factor `scale`: 0P gives 0.d1..dd, 1P gives d1.d2..d(d+1).
std::string field_e(double x, int w, int d, int scale) {
  std::string out;
  if (special(x, w, out)) return out;
  bool neg = std::signbit(x);
  double ax = std::fabs(x);
  int sig = scale > 0 ? d + 1 : d + scale;
  if (sig <= 0 || scale > d + 1) return stars(w);
  std::string digits;
  int k = 0;
  if (ax == 0.0) {
    digits.assign(std::size_t(sig), '0');
    k = scale - 1;  // printed exponent 0
  } else {
    sci_digits(ax, sig, digits, k);
  }
  int expo = (ax == 0.0) ? 0 : k + 1 - scale;
  std::string lead, frac;
  if (scale > 0) {
    lead = digits.substr(0, std::size_t(scale));
    frac = digits.substr(std::size_t(scale));
  } else {
    lead = "0";
    frac = std::string(std::size_t(-scale), '0') + digits;
  }
  int ae = expo < 0 ? -expo : expo;
  char eb[16];
  if (ae <= 99) std::snprintf(eb, sizeof eb, "E%c%02d", expo < 0 ? '-' : '+', ae);
  else if (ae <= 999) std::snprintf(eb, sizeof eb, "%c%03d", expo < 0 ? '-' : '+', ae);
  else return stars(w);
  std::string body = lead + "." + frac + eb;
  if (int(body.size()) + neg > w && scale <= 0) body = body.substr(1);
  if (int(body.size()) + neg > w) return stars(w);
  return right((neg ? "-" : "") + body, w);
}

std::string field_a(const std::string& s, int w) {
  if (w == 0) return s;
  if (int(s.size()) >= w) return s.substr(0, std::size_t(w));
  return right(s, w);
}

// One value as the renderer sees it (a complex item is two reals).
struct Val {
  FItem::Kind kind;
  std::int64_t i;
  double d;
  const std::string* s;
};

class Line {
 public:
  std::string all;
  void put(const std::string& s) {
    cur_.append(std::size_t(pending_), ' ');
    pending_ = 0;
    cur_ += s;
  }
  void skip(int n) { pending_ += n; }
  void end() {
    all += cur_;
    all += '\n';
    cur_.clear();
    pending_ = 0;
  }
  void leave_open() {
    all += cur_;
    cur_.clear();
    pending_ = 0;
  }

 private:
  std::string cur_;
  int pending_ = 0;
};

}  // namespace

std::string render(std::string_view desc, const std::vector<FItem>& items) {
  const Parsed& p = parsed(desc);
  std::vector<Val> vals;
  vals.reserve(items.size() + 4);
  for (const FItem& it : items) {
    if (it.kind == FItem::Complex) {
      vals.push_back({FItem::Real, 0, it.d, nullptr});
      vals.push_back({FItem::Real, 0, it.d2, nullptr});
    } else {
      vals.push_back({it.kind, it.i, it.d, &it.s});
    }
  }
  const std::size_t nv = vals.size();
  std::size_t vi = 0;
  int scale = 0;
  bool dollar = false;
  Line line;
  struct Frame { int open; int left; };
  std::vector<Frame> stack;
  const int n = int(p.items.size());
  int pc = 0;
  for (;;) {
    if (pc == n) {
      if (vi == nv) break;
      if (!p.revert_data) format_fault(desc, "values left and no field to take them");
      line.end();
      pc = p.revert;
      stack.clear();
      continue;
    }
    const Item& it = p.items[pc];
    switch (it.op) {
      case Op::Text: line.put(it.text); ++pc; break;
      case Op::Skip: line.skip(it.w); ++pc; break;
      case Op::Slash:
        for (int r = 0; r < it.rep; ++r) line.end();
        ++pc;
        break;
      case Op::Scale: scale = it.w; ++pc; break;
      case Op::Dollar: dollar = true; ++pc; break;
      case Op::Open: stack.push_back({pc, it.rep}); ++pc; break;
      case Op::Close:
        if (--stack.back().left > 0) {
          pc = stack.back().open + 1;
        } else {
          stack.pop_back();
          ++pc;
        }
        break;
      case Op::Int: case Op::Fix: case Op::Exp: case Op::Alpha:
        for (int r = 0; r < it.rep; ++r) {
          if (vi == nv) goto done;
          const Val& v = vals[vi++];
          if (it.op == Op::Alpha) {
            if (v.kind != FItem::Text) format_fault(desc, "A field given a number");
            line.put(field_a(*v.s, it.w));
          } else if (it.op == Op::Int) {
            if (v.kind != FItem::Int) format_fault(desc, "I field given a value that is not an integer");
            line.put(field_i(v.i, it.w));
          } else {
            if (v.kind == FItem::Text) format_fault(desc, "numeric field given text");
            double x = v.kind == FItem::Int ? double(v.i) : v.d;
            line.put(it.op == Op::Fix ? field_f(x, it.w, it.d, scale)
                                      : field_e(x, it.w, it.d, scale));
          }
        }
        ++pc;
        break;
    }
  }
done:
  if (dollar) line.leave_open();
  else line.end();
  return line.all;
}

namespace {

// A real in 25 columns with 17 significant digits: fixed form for 0 and
// 0.1 <= |x| < 1e17 (with five blanks where an exponent would stand),
// else d.dddddddddddddddd followed by E, sign and three exponent digits.
std::string free_real(double x) {
  std::string out;
  if (special(x, 25, out)) return out;
  bool neg = std::signbit(x);
  double ax = std::fabs(x);
  std::string body;
  if (ax == 0.0) {
    body = "0.0000000000000000     ";
  } else {
    std::string dg;
    int k;
    sci_digits(ax, 17, dg, k);
    if (k == -1) {
      body = "0." + dg + "     ";
    } else if (k >= 0 && k <= 16) {
      body = dg.substr(0, std::size_t(k + 1)) + "." + dg.substr(std::size_t(k + 1)) + "     ";
    } else {
      char eb[16];
      std::snprintf(eb, sizeof eb, "E%c%03d", k < 0 ? '-' : '+', k < 0 ? -k : k);
      body = dg.substr(0, 1) + "." + dg.substr(1) + eb;
    }
  }
  return right((neg ? "-" : "") + body, 25);
}

}  // namespace

std::uint64_t nonfinite_fields_rendered() { return nonfinite_shown; }

std::string free_line(const std::vector<FItem>& items) {
  std::string line = " ";
  bool first = true, prev_text = false;
  for (const FItem& it : items) {
    bool text = it.kind == FItem::Text;
    if (!first && !(text && prev_text)) line += ' ';
    switch (it.kind) {
      case FItem::Text: line += it.s; break;
      case FItem::Int: line += right(std::to_string(it.i), 11); break;
      case FItem::Real: line += free_real(it.d); break;
      case FItem::Complex:
        line += '(';
        line += free_real(it.d);
        line += ',';
        line += free_real(it.d2);
        line += ')';
        break;
    }
    first = false;
    prev_text = text;
  }
  line += '\n';
  return line;
}

}  // namespace orv
