// orvsolve-3000: the solver with a matrix store of 3000 x 3000 complex numbers.
#include "common/maxmat.h"
#include "control/startup.h"

ORV_DEFINE_MAXMAT(3000)

int main(int argc, char** argv) { return orv::program_main(argc, argv); }
