// orvsolve-8000: the solver with a matrix store of 8000 x 8000 complex numbers.
#include "common/maxmat.h"
#include "control/startup.h"

ORV_DEFINE_MAXMAT(8000)

int main(int argc, char** argv) { return orv::program_main(argc, argv); }
