#include "common/blocks.h"

namespace orv {

Data data;
Endcon endcon;
Angl angl;
Crnt crnt;
Dataj dataj;
Segj segj;
Incom incom;
Zload zload;
Vsorc vsorc;
Netcx netcx;
Fpat fpat;
Plot plot;
Yparm yparm;
Save save;
Csave csave;
Ngfnam ngfnam;
Gnd gnd;
Gwav gwav;
Smat smat;
Scratm scratm;
Matpar matpar;
Cmb cmb;  // cmat: the store that allocate_matrix_store hands it at start-up

// Grid parameters start with their single-precision values widened.
Ggrid ggrid = [] {
  Ggrid g{};
  g.drg[1] = double(0.02f);
  g.drg[2] = double(0.05f);
  g.drg[3] = double(0.1f);
  g.dthg[1] = 0.1745329201221466;  // 10 degrees as a float
  g.dthg[2] = 0.0872664600610733;  // 5 degrees
  g.dthg[3] = 0.1745329201221466;
  g.r1g[1] = 0.0;
  g.r1g[2] = double(0.2f);
  g.r1g[3] = double(0.2f);
  g.th1g[1] = 0.0;
  g.th1g[2] = 0.0;
  g.th1g[3] = 0.3490658402442932;  // 20 degrees as a float
  g.nrg[1] = 11; g.nrg[2] = 17; g.nrg[3] = 9;
  g.nthg[1] = 10; g.nthg[2] = 5; g.nthg[3] = 8;
  return g;
}();

}  // namespace orv
