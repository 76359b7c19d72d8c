// The computation sequence: storage plan, frequency loop (scaling, loads,
// ground, fill and factor), excitations with the angle loop of a plane-wave
// sweep, solution tables, coupling, near fields, pattern, impedance table.
#pragma once

namespace orv {

// Which kind of card started the computation: it decides where an entry at
// igo = 5 continues and whether the run ends after fill and factor.
enum class Runner {
  execute,     // XQ and RP: at igo = 5 only the pattern remains
  near_field,  // NE and NH with one frequency: at igo = 5 the near fields
  write_ngf,   // WG: fill and factor of the current frequency, then the file
};

// Runs the steps that igo leaves undone and returns to the card loop.
void compute(Runner who);

// Ground constants at the current frequency (save.fmhz, data.wlam), with
// the environment lines. Over the Sommerfeld ground it makes the grids (at
// every frequency, or once per structure for a conductivity given as a
// negative number) and stops the run when they do not belong to the
// ground's complex dielectric constant; an epsilon of 0, or of -1 over the
// Sommerfeld ground, is refused with a report line and a stop.
void ground_setup();

}  // namespace orv
