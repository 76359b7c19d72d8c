// orvsolve-10900: the solver with a matrix store of 10900 x 10900 complex numbers.
#include "common/maxmat.h"
#include "control/startup.h"

ORV_DEFINE_MAXMAT(10900)

int main(int argc, char** argv) { return orv::program_main(argc, argv); }
