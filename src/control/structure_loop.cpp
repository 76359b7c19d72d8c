// The structure loop: for each structure the comment cards, the geometry,
// the equation counts, the request defaults, then the control cards until EN
// (or the end of the deck) ends the run or NX starts the next structure.
#include "control/structure_loop.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "control/control_cards.h"
#include "common/cards.h"
#include "control/runtime.h"
#include "control/request.h"
#include "matrix/storage_plan.h"
#include "ground/grid_interpolation.h"
#include "structure/geometry.h"

namespace orv {

namespace {

// Comment cards: echoed under the COMMENTS heading; the first five are kept
// (the sixth and later overwrite the fifth). The last one must be CE.
void comment_cards() {
  save.ncom = 0;
  req.ifrtimw = 0;
  req.ifrtimp = 0;
  bool first = true;
  for (;;) {
    if (save.ncom < 5) ++save.ncom;
    // "(A2,19A4)": columns 1-2 the mnemonic, 3-78 the text; a short line is
    // blank-padded.
    std::string line;
    if (!deck_read_line(line)) fail_io("end of the deck where comment cards are expected");
    line.resize(80, ' ');
    const char* card = line.data();
    std::string mn;
    int len = 0;
    upcase(line.substr(0, 2), mn, len);
    std::vector<FItem> words;
    for (int w = 0; w < 19; ++w) {
      char* slot = csave.comtxt[save.ncom - 1][w];
      std::memcpy(slot, card + 2 + 4 * w, 4);
      std::memset(slot + 4, ' ', 4);
      words.emplace_back(std::string(slot, 4));
    }
    if (first) {
      report("('1')");
      report("(///,33X,'*********************************************',  //,36X,"
             "'ORVANE (ORV-2D)',//,33X,          '*********************************************')");
      report("(////,37X,'- - - - COMMENTS - - - -',//)");
      first = false;
    }
    report("(25X,20A4)", words);
    if (mn == "CM") continue;
    if (mn == "CE") return;
    report("(///,10X,'INCORRECT LABEL FOR A COMMENT CARD')");
    stop_run();
  }
}

// Equation counts of the structure and, for a model that continues a stored
// numerical Green's function, the partitioned storage plan.
void equation_counts() {
  if (matpar.imat == 0) {
    netcx.neq = data.nseg + 2 * data.npat;
    netcx.neq2 = 0;
    req.ib11 = req.ic11 = req.id11 = req.ix11 = 1;
    matpar.icasx = 0;
  } else {
    netcx.neq = data.nsegg + 2 * data.npatg;
    netcx.neq2 = (data.nseg - data.nsegg) + 2 * (data.npat - data.npatg) + segj.nscn +
                 2 * segj.npcn;
    fbngf(netcx.neq, netcx.neq2, iresrv(), req.ib11, req.ic11, req.id11, req.ix11);
  }
  netcx.npeq = data.nsegc + 2 * data.npatc;
}

ControlCard read_control_card() {
  ControlCard c{};
  readmn(deck_file(), c.mn, c.i[1], c.i[2], c.i[3], c.i[4], c.f[1], c.f[2], c.f[3], c.f[4],
         c.f[5], c.f[6]);
  c.mn[2] = '\0';
  return c;
}

}  // namespace

void begin_structure() {
  for (int i = 1; i <= maxSEG; ++i) zload.zseg[i] = 0.0;
  req.mpcnt = 0;
  matpar.imat = 0;
  datagn();
  // A stored model over the Sommerfeld ground brought its own grid values:
  // the interpolation cache of the old ones goes.
  if (matpar.imat != 0 && gnd.igtyp == 2) reset_interpolation_cache();
  req.iflow = 1;
  equation_counts();
  report("(/////)");
  request_defaults();
}

void structure_loop() {
  for (;;) {
    comment_cards();
    begin_structure();

    for (;;) {
      const ControlCard c = read_control_card();
      ++req.mpcnt;
      report("(1X,'***** DATA CARD NO.',I3,3X,A2,1X,I3,3(1X,I5),          6(1X,1P,E12.5))",
             {req.mpcnt, std::string(c.mn, 2), c.i[1], c.i[2], c.i[3], c.i[4], c.f[1], c.f[2],
              c.f[3], c.f[4], c.f[5], c.f[6]});
      if (control_card(c) == CardResult::next_structure) break;
    }
  }
}

}  // namespace orv
