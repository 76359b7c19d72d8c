// orvsolve-5000: the solver with a matrix store of 5000 x 5000 complex numbers.
#include "common/maxmat.h"
#include "control/startup.h"

ORV_DEFINE_MAXMAT(5000)

int main(int argc, char** argv) { return orv::program_main(argc, argv); }
