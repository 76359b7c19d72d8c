// The main program's kept values, once for the run (zero at process start).
#include "control/request.h"

namespace orv {

Request req;
const char* const hpol[4] = {"", "LINEAR  ", "RIGHT   ", "LEFT    "};

}  // namespace orv
