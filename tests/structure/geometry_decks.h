// Test helpers: run the geometry section on cards given as text, and read
// the structure back. Header-only; shared by the structure tests, which
// start each structure from reset_structure() (support/structure_fixture.h).
#pragma once
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "structure/geometry.h"
#include "structure/geometry_cards.h"
#include "support/report_text.h"
#include "support/structure_fixture.h"

namespace orv::test {

// "GW 1 5 0 0 0 0 0 1 .001": mnemonic, I1, I2, then up to seven reals.
inline GeometryCard parse_card(const std::string& text) {
  GeometryCard c{};
  std::istringstream in(text);
  std::string mn;
  in >> mn;
  c.mn[0] = mn.size() > 0 ? mn[0] : ' ';
  c.mn[1] = mn.size() > 1 ? mn[1] : ' ';
  std::string tok;
  int n = 0;
  while (in >> tok) {
    if (n == 0) c.i1 = std::atoi(tok.c_str());
    else if (n == 1) c.i2 = std::atoi(tok.c_str());
    else if (n <= 8) c.f[n - 1] = std::strtod(tok.c_str(), nullptr);
    ++n;
  }
  return c;
}

// Runs datagn on the cards (the end of the list reads as GE with zeros).
inline void run_geometry(const std::vector<std::string>& cards) {
  auto list = std::make_shared<std::vector<GeometryCard>>();
  for (const auto& s : cards) list->push_back(parse_card(s));
  auto pos = std::make_shared<std::size_t>(0);
  set_geometry_card_source([list, pos](GeometryCard& c) {
    if (*pos >= list->size()) return false;
    c = (*list)[(*pos)++];
    return true;
  });
  plot.iplt1 = plot.iplt2 = 0;
  data.ldim = maxSEG;  // set at start-up by the program
  struct Restore {
    ~Restore() { set_geometry_card_source(nullptr); }
  } restore;
  datagn();
}

// Report text and exit status of a geometry section on these cards: status
// -1 when datagn returned, else the status its stop would end the process with.
struct Outcome {
  std::string text;
  int status;
};
// The same for any call f() that writes report lines and may stop the run.
template <typename F>
Outcome run_reported(F&& f) {
  stops_throw_for_tests(true);
  report_capture_begin();
  Outcome o{"", -1};
  try {
    f();
  } catch (const RunStopped& s) {
    o.status = s.status;
  }
  o.text = report_capture_text();
  stops_throw_for_tests(false);
  return o;
}
inline Outcome run_geometry_report(const std::vector<std::string>& cards) {
  return run_reported([&cards] { run_geometry(cards); });
}

// One row of the segment table as the blocks hold it after datagn.
struct SegRow {
  double x, y, z, len, dx, dy, dz, rad;
  int i1, i2, tag;
};
inline std::vector<SegRow> segment_rows() {
  std::vector<SegRow> r;
  for (int i = 1; i <= data.nseg; ++i)
    r.push_back({data.segx[i], data.segy[i], data.segz[i], data.seglen[i], data.segdx[i],
                 data.segdy[i], angl.segdz[i], data.segrad[i], data.iend1[i], data.iend2[i],
                 data.itag[i]});
  return r;
}

}  // namespace orv::test
