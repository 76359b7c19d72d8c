// orvsolve-1500: the solver with a matrix store of 1500 x 1500 complex numbers.
#include "common/maxmat.h"
#include "control/startup.h"

ORV_DEFINE_MAXMAT(1500)

int main(int argc, char** argv) { return orv::program_main(argc, argv); }
