/*
 * Gates each step of the frequency sweep by ending the run on unusable numbers. compute calls
 * check_frequency before deriving wlam from the frequency, and check_scaled_structure right after
 * scale_geometry, ahead of the matrix fill. Both only read their inputs and return silently on
 * success.
 */
#include "control/frequency_checks.h"

#include <cmath>
#include <string>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/finite.h"
#include "common/report.h"

namespace orv {

namespace {

// The format is 12 + 4 = 16 columns wide.
std::string mhz_text(double f) { return render("(1P,E12.5,' MHZ')", {f}).substr(0, 16); }

}  // namespace

void check_frequency(double f, long long m) {
  if (!is_finite(f)) stop_not_finite("FREQUENCY " + std::to_string(m) + " OF THE SWEEP", "FR CARD");
  // Zero must stop here, before the division below.
  if (!(f > 0.0)) {
    report("(/,10X,'ERROR - FREQUENCY',1P,E12.5,' MHZ IS NOT ABOVE ZERO')", {f});
    stop_run();
  }
  if (!is_finite(cvel / f)) {
    report("(/,10X,'ERROR - THE WAVELENGTH AT',1P,E12.5,' MHZ IS NOT A FINITE NUMBER')", {f});
    stop_run();
  }
}

void check_scaled_structure(double f) {
  for (int i = 1; i <= data.nseg; ++i) {
    if (!is_finite(data.segx[i]) || !is_finite(data.segy[i]) || !is_finite(data.segz[i]) ||
        !is_finite(data.seglen[i]) || !is_finite(data.segrad[i]))
      stop_not_finite("SEGMENT " + std::to_string(i) + " SCALED TO WAVELENGTHS",
                      "AT" + mhz_text(f));
  }
  for (int p = 1; p <= data.npat; ++p) {
    // Patches fill the arrays downward from ldim: patch 1 is at ldim, patch 2 at ldim - 1.
    const int i = data.ldim + 1 - p;
    // segrad holds the patch area, scaled by fr squared, so it can overflow while the centre stays
    // finite.
    if (!is_finite(data.segx[i]) || !is_finite(data.segy[i]) || !is_finite(data.segz[i]) ||
        !is_finite(data.segrad[i]))
      stop_not_finite("PATCH " + std::to_string(p) + " SCALED TO WAVELENGTHS",
                      "AT" + mhz_text(f));
  }
}

}  // namespace orv
