// Weak stand-ins for the routines of pending.h: each does nothing until its
// owner's definition lands and replaces it.
#include "control/pending.h"

#include <cstdlib>

#include "common/report.h"

namespace orv {

__attribute__((weak)) void readmn(std::FILE*, char mnemonic[2], int& i1, int& i2, int& i3,
                                  int& i4, double& f1, double& f2, double& f3, double& f4,
                                  double& f5, double& f6) {
  mnemonic[0] = 'E';
  mnemonic[1] = 'N';
  i1 = i2 = i3 = i4 = 0;
  f1 = f2 = f3 = f4 = f5 = f6 = 0.0;
}
__attribute__((weak)) int isegno(int, int ipos) { return ipos; }
__attribute__((weak)) void cmngf(cplx*, cplx*, cplx*, int, int, int, double, int) {}
__attribute__((weak)) void facgf(cplx*, cplx*, cplx*, cplx*, cplx*, int*, int*, int, int,
                                 int, int, int, int) {}
__attribute__((weak)) void gfout() {}
__attribute__((weak)) void pildu(double, double, double) {}
__attribute__((weak)) void couple(cplx*, double) {}

}  // namespace orv
