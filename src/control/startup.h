// Process entry: banner and limits, binding of the deck and report files,
// start time, then the structure loop.
#pragma once

namespace orv {

// Runs the whole program; never returns normally (every run ends in a stop).
int program_main(int argc, char** argv);

}  // namespace orv
