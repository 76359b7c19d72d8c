// orvsolve-500: the solver with a matrix store of 500 x 500 complex numbers.
#include "common/maxmat.h"
#include "control/startup.h"

ORV_DEFINE_MAXMAT(500)

int main(int argc, char** argv) { return orv::program_main(argc, argv); }
