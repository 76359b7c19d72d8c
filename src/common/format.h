// Format-description renderer and free-format line writer.
//
// A format description is the parenthesised text that the report tables are
// laid out by, e.g. "(1X,I5,2X,1P,3E12.5)". It is parsed once into a list of
// items (kind, repeat, width, decimals) that is cached by its text, and a
// separate pass renders values against it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/limits.h"

namespace orv {

// One value handed to a description or a free-format line.
struct FItem {
  enum Kind { Int, Real, Text, Complex } kind;
  std::int64_t i = 0;
  double d = 0.0, d2 = 0.0;
  std::string s;
  FItem(int v) : kind(Int), i(v) {}
  FItem(long v) : kind(Int), i(v) {}
  FItem(long long v) : kind(Int), i(v) {}
  FItem(unsigned v) : kind(Int), i(v) {}
  FItem(unsigned long v) : kind(Int), i(std::int64_t(v)) {}
  // A single character is text of length 1 (for A1 fields).
  FItem(char v) : kind(Text), s(1, v) {}
  FItem(double v) : kind(Real), d(v) {}
  FItem(const char* v) : kind(Text), s(v) {}
  FItem(std::string v) : kind(Text), s(std::move(v)) {}
  FItem(std::string_view v) : kind(Text), s(v) {}
  // A complex value: two real items to a description, "(re,im)" free format.
  FItem(cplx v) : kind(Complex), d(v.real()), d2(v.imag()) {}
};

// Renders the items against the description and returns the text of the
// line(s) produced, each line ended by '\n' (a '$' item leaves the last line
// open: no '\n' after it).
std::string render(std::string_view desc, const std::vector<FItem>& items);
inline std::string render(std::string_view desc, std::initializer_list<FItem> items = {}) {
  return render(desc, std::vector<FItem>(items));
}

// One free-format line: a leading blank, integers in 11 columns, reals with
// 17 significant digits in 25 columns, complex as (re,im), texts as they
// stand. Returned with its '\n'.
std::string free_line(const std::vector<FItem>& items);
inline std::string free_line(std::initializer_list<FItem> items) {
  return free_line(std::vector<FItem>(items));
}

// The fuzz target: how many NaN or infinite values the renderer has shown in
// a field (descriptions and free-format lines) since the process started.
std::uint64_t nonfinite_fields_rendered();

}  // namespace orv
