// The report tables of a solved excitation: network data, currents and
// locations (or receiving-pattern rows), charge densities, surface patch
// currents, power budget, normalised receiving pattern and the impedance
// table of a sweep, with the current and patch-current plot records.
//
// The store fnorm (impedance values of a sweep, or receiving-pattern
// magnitudes) and the last stored segment isave are kept between calls in
// req (request.h).
#pragma once
#include <cstdint>

namespace orv {

// A PT or PQ selection: mode, tag (0 absolute numbering), first and last
// position counted over the segments of the tag.
struct PrintSelect {
  int flag;   // PT: -2 all, -1 none, 0 selected, 1 receiving rows, 2 rows and store, 3 store
  int tag;
  int first;
  int last;
};

// Network data table (first incidence, NT/TL cards stored). A line whose
// length yn11i is 0 or less first gets the distance between its port-segment
// centres, in metres, kept for the rest of the run.
void network_data_table();

// Current table (with the structure loss pwstr and the receiving-pattern
// store) and then the charge-density table. inc is the incidence count of a
// sweep; theta, phi, eta (degrees) are xpr1, xpr2, xpr3 of the incidence.
void current_tables(const PrintSelect& pt, const PrintSelect& pq, std::int64_t inc,
                    double theta, double phi, double eta);

// Surface patch currents (npat > 0), with the patch-current plot records.
void patch_current_table();

// Power budget of a voltage-source excitation, from pwin, pwnet, pwstr.
void power_budget();

// Stores zdrv as frequency mhz's four values (mhz <= 50) and, unless
// iped = 2, raises zpnorm to |zdrv|.
void impedance_store(int iped, double& zpnorm, std::int64_t mhz);

// Normalised receiving pattern after a sweep of nthi x nphi incidences
// starting at (thetis, phiss) with steps (dtheta, dphi), eta in degrees.
void receiving_pattern_table(int nthi, int nphi, double thetis, double phiss,
                             double dtheta, double dphi, double eta);

// Input impedance table after a sweep of nfrq frequencies ending at fmhz
// (ifrq 1: multiplicative step delfrq, else additive).
void impedance_table(int nfrq, int ifrq, double delfrq, double fmhz,
                     double zpnorm);

// Stored magnitude k of a receiving-pattern sweep / value k of the impedance
// store (1..200). Kept only for the tests: a seam that reads the store apart
// from the tables printed from it.
double fnorm_value(int k);

}  // namespace orv
