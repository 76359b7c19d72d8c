// Reading what a run wrote: files as text, lines, numbers after labels, the
// ANTENNA INPUT PARAMETERS table of a report, and the complex items of the
// plot-data file.
#pragma once
#include <complex>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv::test {

// The bytes of a file; empty when it cannot be read.
inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a text, without their line ends; a last line without one
// counts too.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

inline std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

inline bool has(const std::string& l, const char* t) { return l.find(t) != std::string::npos; }

// The report with its CPU-time lines (fill and factor times, the factor
// time of the out-of-core solution, the run time) masked, for comparing two
// runs.
inline std::string without_times(const std::string& report) {
  std::string out;
  for (const std::string& raw : lines_of(report)) {
    const std::string l = rtrim(raw);
    const bool timing = has(l, "FILL=") || has(l, "CP TIME TAKEN") || has(l, "RUN TIME =");
    out += (timing ? "(time)" : l) + '\n';
  }
  return out;
}

inline bool ends(const std::string& l, const std::string& t) {
  return l.size() >= t.size() && l.compare(l.size() - t.size(), t.size(), t) == 0;
}

// The last line of a text that is not blank, as written (trailing blanks
// kept, the line end dropped).
inline std::string last_line(const std::string& text) {
  std::vector<std::string> ls = lines_of(text);
  while (!ls.empty() && rtrim(ls.back()).empty()) ls.pop_back();
  return ls.empty() ? std::string() : ls.back();
}

// The number after the first occurrence of label; NaN when label is absent.
inline double value_after(const std::string& text, const std::string& label) {
  const auto p = text.find(label);
  return p == std::string::npos ? std::nan("") : std::atof(text.c_str() + p + label.size());
}

// The number after each occurrence of label, in order.
inline std::vector<double> values_after(const std::string& text, const std::string& label) {
  std::vector<double> out;
  for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1))
    out.push_back(std::atof(text.c_str() + at + label.size()));
  return out;
}

// The lines that contain text.
inline std::vector<std::string> lines_with(const std::string& report, const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& line : lines_of(report))
    if (line.find(text) != std::string::npos) out.push_back(line);
  return out;
}

// For each occurrence of heading, the first line after it that starts with
// prefix, before the next section heading (the row of one table).
inline std::vector<std::string> rows_after(const std::string& report, const std::string& heading,
                                           const std::string& prefix) {
  std::vector<std::string> out;
  bool armed = false;
  for (const std::string& line : lines_of(report)) {
    if (line.find(heading) != std::string::npos) {
      armed = true;
    } else if (line.find("- - -") != std::string::npos) {
      armed = false;
    } else if (armed && line.compare(0, prefix.size(), prefix) == 0) {
      out.push_back(line);
      armed = false;
    }
  }
  return out;
}

// ---- The ANTENNA INPUT PARAMETERS table ------------------------------------

// One row: "(2(1X,I5),1P,9E12.5)" for an applied-field source, or
// "(1X,I5,2H *,I4,1P,9E12.5)" for a current-slope-discontinuity source,
// with tag, segment, then voltage, current, impedance and admittance (real
// and imaginary parts) and the power.
struct InputRow {
  int tag = 0, seg = 0;
  bool slope = false;  // the row carries the asterisk of a slope source
  std::complex<double> v, i, z, y;
  double power = 0.0;
  std::string text;  // the row as printed
};

// Field k (0-based) of the nine E12.5 fields of a row.
inline double input_field(const std::string& row, int k) {
  return std::atof(row.substr(std::size_t(12 + 12 * k), 12).c_str());
}

// Each ANTENNA INPUT PARAMETERS table of the report, in order, as its rows.
// The title is followed by a blank line and two heading lines; the rows run
// to the first line that is not a row of nine E12.5 fields.
inline std::vector<std::vector<InputRow>> input_tables(const std::string& report) {
  std::vector<std::vector<InputRow>> tables;
  const std::vector<std::string> lines = lines_of(report);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("- - - ANTENNA INPUT PARAMETERS - - -") == std::string::npos) continue;
    std::vector<InputRow> rows;
    for (std::size_t r = k + 4; r < lines.size() && lines[r].size() >= 12 + 9 * 12; ++r) {
      const std::string& l = lines[r];
      InputRow row;
      row.tag = std::atoi(l.substr(0, 6).c_str());
      row.slope = l.compare(6, 2, " *") == 0;
      row.seg = std::atoi(l.substr(row.slope ? 8 : 6, row.slope ? 4 : 6).c_str());
      auto pair = [&l](int f) {
        return std::complex<double>(input_field(l, f), input_field(l, f + 1));
      };
      row.v = pair(0);
      row.i = pair(2);
      row.z = pair(4);
      row.y = pair(6);
      row.power = input_field(l, 8);
      row.text = l;
      rows.push_back(row);
    }
    tables.push_back(rows);
  }
  return tables;
}

// The rows of the first ANTENNA INPUT PARAMETERS table; none when the
// report has no such table.
inline std::vector<InputRow> input_rows(const std::string& report) {
  const auto tables = input_tables(report);
  return tables.empty() ? std::vector<InputRow>() : tables.front();
}

// The input impedance of the first row of the first table; a failure of
// the test when there is none.
inline std::complex<double> input_impedance(const std::string& report) {
  const auto rows = input_rows(report);
  if (rows.empty()) {
    ADD_FAILURE() << "no row of an ANTENNA INPUT PARAMETERS table";
    return {};
  }
  return rows.front().z;
}

// ---- The RADIATION PATTERNS table ----------------------------------------

// A row of a radiation pattern,
// "(1X,F7.2,F9.2,3X,3F8.2,F11.5,F9.2,2X,A6,2(1P,E15.5,0P,F9.2))".
struct PatternRow {
  double theta, phi;   // degrees
  double total_db;     // total power gain, dB (-999.99 for none)
  double axial_ratio;
  std::string sense;   // LINEAR, RIGHT or LEFT; blank for no field
};

// The rows of every RADIATION PATTERNS table of the report, in order: the
// title is followed by a blank line and three heading lines.
inline std::vector<PatternRow> pattern_rows(const std::string& report) {
  std::vector<PatternRow> out;
  const auto lines = lines_of(report);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("- - - RADIATION PATTERNS - - -") == std::string::npos) continue;
    for (std::size_t r = k + 5; r < lines.size() && lines[r].size() >= 72 + 2 * 24; ++r) {
      const std::string& l = lines[r];
      out.push_back({std::atof(l.substr(0, 8).c_str()), std::atof(l.substr(8, 9).c_str()),
                     std::atof(l.substr(36, 8).c_str()), std::atof(l.substr(44, 11).c_str()),
                     rtrim(l.substr(66, 6))});
    }
  }
  return out;
}

// ---- The plot-data file ----------------------------------------------------

// The complex items "(re,im)" of one free-format line, in order.
inline std::vector<std::complex<double>> complex_items(const std::string& line) {
  std::vector<std::complex<double>> out;
  std::size_t at = 0;
  while ((at = line.find('(', at)) != std::string::npos) {
    const std::size_t comma = line.find(',', at), close = line.find(')', at);
    if (comma == std::string::npos || close == std::string::npos) break;
    out.emplace_back(std::strtod(line.c_str() + at + 1, nullptr),
                     std::strtod(line.c_str() + comma + 1, nullptr));
    at = close;
  }
  return out;
}

// Every complex item of the lines of a plot-data file, in order: with
// "PL 1 1 0 0" one current record (one item) per segment, then, with I3 of
// the PL card set, the patch current records.
inline std::vector<std::complex<double>> plot_currents(const std::vector<std::string>& plot) {
  std::vector<std::complex<double>> all;
  for (const auto& l : plot)
    for (auto c : complex_items(l)) all.push_back(c);
  return all;
}

}  // namespace orv::test
