// Weak definitions of routines not built yet, so everything links.
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "common/blocks.h"
#include "common/report.h"
#include "structure/pending.h"

namespace orv {

// Reports the end of the deck on each call without reading the file.
__attribute__((weak)) void readgm(std::FILE*, char mnemonic[2], int& i1, int& i2, double& f1,
                                  double& f2, double& f3, double& f4, double& f5, double& f6,
                                  double& f7) {
  mnemonic[0] = 'G';
  mnemonic[1] = 'E';
  i1 = i2 = 0;
  f1 = f2 = f3 = f4 = f5 = f6 = f7 = 0.0;
}

// The test comes first because atan2 of two zeros gives pi when x is -0.
__attribute__((weak)) double atgn2(double y, double x) {
  return (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x);
}
// Counts tag matches in segment order; 0 when the tag has fewer than ipos segments.
__attribute__((weak)) int isegno(int jtag, int ipos) {
  if (jtag == 0) return ipos;
  int n = 0;
  for (int i = 1; i <= data.nseg; ++i)
    if (data.itag[i] == jtag && ++n == ipos) return i;
  return 0;
}

}  // namespace orv
