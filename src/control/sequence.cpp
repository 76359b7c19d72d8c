// The computation sequence of the main program. It is entered at the step
// that the progress mark igo names and runs the remaining steps in their
// fixed order; the loop counters (mhz, nthic, nphic, inc, xpr1, xpr2) are
// kept in req so that a later entry continues from where the last one left.
#include "control/sequence.h"

#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/cpu_time.h"
#include "common/finite.h"
#include "common/report.h"
#include "control/frequency_checks.h"
#include "control/headings.h"
#include "control/request.h"
#include "control/solution_tables.h"
#include "fields/coupling.h"
#include "fields/near_fields.h"
#include "fields/pattern.h"
#include "ground/grid_interpolation.h"
#include "ground/sommerfeld_grid.h"
#include "matrix/fill.h"
#include "matrix/ngf_fill.h"
#include "matrix/storage_plan.h"
#include "solution/excitation.h"
#include "solution/network.h"
#include "solution/ngf_write.h"
#include "solution/partitioned.h"
#include "solution/solve.h"
#include "structure/loading.h"

namespace orv {

namespace {

// The steps of the sequence, in order. igo = 1, 2, 3 and 4 enter at
// sweep_start, loads, excitations and near_field; igo = 5 at pattern, or at
// near_field for a near-field request.
enum class Step {
  sweep_start,       // save the metre geometry, plan the matrix storage
  frequency,         // next frequency of the sweep: wavelength, scaled structure
  loads,             // loads, ground, matrix fill and factor
  excitations,       // start the loop over incidence directions (one unless plane wave)
  incidence,         // excitation, solution, current tables, power, coupling
  near_field,        // near fields of NE/NH
  pattern,           // radiation pattern of RP
  next_incidence,    // next plane-wave direction, theta fastest
  after_plane_wave,  // the receiving-pattern table of a plane-wave sweep
  end_frequency,     // end of one frequency: the next one, or the sweep is done
  after_sweep,       // the impedance table of the sweep
};

bool plane_wave() { return fpat.iextyp >= 1 && fpat.iextyp <= 3; }

cplx* cmat_at(std::int64_t k) { return &cmb.cmat[std::int64_t(k) - 1]; }

// The structure's metre values, saved once per structure: the data arrays
// are rescaled from them at every frequency so that rounding never builds up.
void save_metre_geometry() {
  if (data.nseg != 0 && req.ifrtimw != 1) {
    for (int i = 1; i <= data.nseg; ++i) {
      req.xtemp[i] = data.segx[i];
      req.ytemp[i] = data.segy[i];
      req.ztemp[i] = data.segz[i];
      req.sitemp[i] = data.seglen[i];
      req.bitemp[i] = data.segrad[i];
    }
    req.ifrtimw = 1;
  }
  if (data.npat != 0 && req.ifrtimp != 1) {
    for (int p = 1; p <= data.npat; ++p) {
      const int i = data.ldim + 1 - p;
      req.xtemp[i] = data.segx[i];
      req.ytemp[i] = data.segy[i];
      req.ztemp[i] = data.segz[i];
      req.bitemp[i] = data.segrad[i];
    }
    req.ifrtimp = 1;
  }
}

// Lengths to wavelengths, areas to square wavelengths; directions unchanged.
void scale_geometry() {
  const double fr = req.fr;
  for (int i = 1; i <= data.nseg; ++i) {
    data.segx[i] = fr * req.xtemp[i];
    data.segy[i] = fr * req.ytemp[i];
    data.segz[i] = fr * req.ztemp[i];
    data.seglen[i] = fr * req.sitemp[i];
    data.segrad[i] = fr * req.bitemp[i];
  }
  for (int p = 1; p <= data.npat; ++p) {
    const int i = data.ldim + 1 - p;
    data.segx[i] = fr * req.xtemp[i];
    data.segy[i] = fr * req.ytemp[i];
    data.segz[i] = fr * req.ztemp[i];
    data.segrad[i] = req.fr2 * req.bitemp[i];
  }
}

void fill_and_factor() {
  req.tim1 = cpu_seconds();
  if (matpar.icasx == 0) {
    cmset(netcx.neq, cmb.cmat, req.rkh, req.iexk);
    req.tim2 = cpu_seconds();
    req.tim = req.tim2 - req.tim1;
    factrs(netcx.npeq, netcx.neq, cmb.cmat, save.ipiv, req.ix, 11, 12, 13, 14);
    req.tim1 = cpu_seconds();
    print_matrix_timing(req.tim, req.tim1 - req.tim2);
  } else if (netcx.neq2 != 0) {
    cmngf(cmat_at(req.ib11), cmat_at(req.ic11), cmat_at(req.id11), matpar.nrblk, netcx.neq,
          netcx.neq2, req.rkh, req.iexk);
    req.tim2 = cpu_seconds();
    req.tim = req.tim2 - req.tim1;
    facgf(cmb.cmat, cmat_at(req.ib11), cmat_at(req.ic11), cmat_at(req.id11),
          cmat_at(req.ix11), save.ipiv, req.ix, data.nsegc, data.nsegg, data.npatc,
          data.npatg, netcx.neq, netcx.neq2);
    req.tim1 = cpu_seconds();
    print_matrix_timing(req.tim, req.tim1 - req.tim2);
  } else {
    // Nothing new to fill: the excitation and near-field routines still read
    // the KH range and the kernel choice from dataj.
    dataj.rkh = req.rkh;
    dataj.iexk = req.iexk;
  }
}

// One excitation: the right-hand side, the solution and its tables.
void solve_incidence() {
  // The six excitation parameters keep their values between incidences;
  // the voltage sources do not use them.
  static double exv1, exv2, exv3, exv4, exv5, exv6;
  const int ityp = fpat.iextyp;
  if (ityp != 0 && ityp != 5) {
    exv4 = req.xpr4 * ta;
    exv5 = req.xpr5 * ta;
    if (ityp == 4) {
      exv1 = req.xpr1 / data.wlam;
      exv2 = req.xpr2 / data.wlam;
      exv3 = req.xpr3 / data.wlam;
      exv6 = fpat.exprm / (data.wlam * data.wlam);
      print_current_source_excitation();
    } else {
      exv1 = req.xpr1 * ta;
      exv2 = req.xpr2 * ta;
      exv3 = req.xpr3 * ta;
      exv6 = fpat.exprm;
      if (req.iptflg < 1) print_plane_wave_excitation();
    }
  }
  etmns(exv1, exv2, exv3, exv4, exv5, exv6, ityp, crnt.curvec);
  if (netcx.nnet != 0 && req.inc < 2) network_data_table();
  if (req.inc > 1 && req.iptflg > 0) netcx.netnp = 1;
  netwk(cmb.cmat, cmat_at(req.ib11), cmat_at(req.ic11), cmat_at(req.id11), save.ipiv,
        crnt.curvec);
  netcx.netok = 1;
  if (req.iped != 0) impedance_store(req.iped, req.zpnorm, req.mhz);
  if (data.nseg != 0) {
    const PrintSelect pt{req.iptflg, req.iptag, req.iptagf, req.iptagt};
    const PrintSelect pq{req.iptflq, req.iptaq, req.iptaqf, req.iptaqt};
    current_tables(pt, pq, req.inc, req.xpr1, req.xpr2, req.xpr3);
  }
  if (data.npat != 0) patch_current_table();
  if (ityp == 0 || ityp == 5) power_budget();
  req.igo = 4;
  if (yparm.ncpl > 0) couple(crnt.curvec, data.wlam);
}

}  // namespace

void ground_setup() {
  print_environment_heading();
  if (gnd.ignd == 1) {
    print_free_space();
    return;
  }
  gnd.frefl = 1.0;
  if (gnd.igtyp == 1) {
    print_perfect_ground();
    return;
  }
  // A negative conductivity is minus the imaginary part of the relative
  // permittivity at this frequency; it is turned into a conductivity once.
  if (save.sig < 0.0) {
    req.llneg = 1;
    save.sig = -save.sig / (c5996 * data.wlam);
  }
  req.epsc = cplx(save.epr, -data.wlam * save.sig * c5996);
  if (req.epsc == cplx(0.0)) {
    // 1/sqrt(0) would put infinities into the fill.
    report("(/,10X,'ERROR - FINITE GROUND WITH ZERO DIELECTRIC CONSTANT AND ZERO',"
           "' CONDUCTIVITY')");
    stop_run();
  }
  gnd.zsurf = 1.0 / std::sqrt(req.epsc);
  gwav.ugw = gnd.zsurf;
  gwav.ugw2 = gnd.zsurf * gnd.zsurf;
  if (!is_finite(req.epsc) || !is_finite(gwav.ugw2))
    stop_not_finite(is_finite(req.epsc) ? "THE SQUARED SURFACE IMPEDANCE OF THE GROUND"
                                        : "THE COMPLEX DIELECTRIC CONSTANT OF THE GROUND",
                    "GN CARD");
  if (gnd.nscrw != 0) {
    gnd.scrlw = save.scrlm / data.wlam;
    gnd.scrrw = save.scrrm / data.wlam;
    gnd.scrt1 = cplx(0.0, 2367.067) / double(gnd.nscrw);
    gnd.scrt2 = gnd.scrrw * gnd.nscrw;
    print_radial_screen();
  }
  if (gnd.igtyp == 2) {
    // epsilon = -1 puts a zero under the image factor (eps - 1)/(eps + 1)
    // and under the ground's wavenumber ratio k0^2/(kg^2 + k0^2).
    if (req.epsc == cplx(-1.0, 0.0)) {
      report("(/,10X,'ERROR - SOMMERFELD GROUND WITH RELATIVE DIELECTRIC CONSTANT -1',"
             "' AND ZERO CONDUCTIVITY')");
      stop_run();
    }
    if (req.llneg < 2) {
      if (req.llneg == 1) req.llneg = 2;
      // The grids (lengths in wavelengths) depend on epsilon alone: grids
      // already made for this epsilon (a request repeating this frequency,
      // or a lossless ground at another) are current and are kept.
      // Kept grids count as made afresh: the interpolation starts from an
      // empty cache, as after pildu.
      if (ggrid.grdeps != req.epsc)
        pildu(save.fmhz, save.epr, save.sig);
      else
        reset_interpolation_cache();
    }
    gnd.frefl = (req.epsc - 1.0) / (req.epsc + 1.0);
    if (std::abs((ggrid.grdeps - req.epsc) / req.epsc) >= 0.001) {
      print_ground_mismatch(ggrid.grdeps, req.epsc);
      stop_run();
    }
    print_finite_ground_model(true);
  } else {
    print_finite_ground_model(false);
  }
  print_ground_constants(req.epsc);
}

void compute(Runner who) {
  if (who == Runner::write_ngf && req.igo >= 3) {
    gfout();
    return;
  }
  Step s;
  switch (req.igo) {
    case 1: s = Step::sweep_start; break;
    case 2: s = Step::loads; break;
    case 3: s = Step::excitations; break;
    case 4: req.igo = 5; s = Step::near_field; break;
    default: s = who == Runner::near_field ? Step::near_field : Step::pattern; break;
  }

  for (;;) {
    report_flush();  // each step's lines are on disk before the next runs
    switch (s) {
      case Step::sweep_start:
        req.mhz = 1;
        save_metre_geometry();
        req.fmhz1 = save.fmhz;
        if (matpar.imat == 0) fblock(netcx.npeq, netcx.neq, iresrv(), req.irngf, data.isymfl);
        s = Step::frequency;
        break;

      case Step::frequency:
        if (req.mhz > 1) {
          if (req.ifrq == 1)
            save.fmhz *= req.delfrq;
          else
            save.fmhz = req.fmhz1 + req.delfrq * (req.mhz - 1);
        }
        check_frequency(save.fmhz, req.mhz);
        req.fr = save.fmhz / cvel;
        req.fr2 = req.fr * req.fr;
        data.wlam = cvel / save.fmhz;
        print_frequency_box();
        scale_geometry();
        check_scaled_structure(save.fmhz);
        req.igo = 2;
        s = Step::loads;
        break;

      case Step::loads:
        print_loading_heading();
        if (zload.nldcrd != 0)
          load(req.ldtyp, req.ldtag, req.ldtagf, req.ldtagt, req.zlr, req.zli, req.zlc);
        else
          print_not_loaded();
        ground_setup();
        fill_and_factor();
        req.igo = 3;
        netcx.netok = 0;
        if (req.iflow == 12) {
          gfout();
          return;
        }
        s = Step::excitations;
        break;

      case Step::excitations:
        req.nthic = 1;
        req.nphic = 1;
        req.inc = 1;
        netcx.netnp = 0;
        s = Step::incidence;
        break;

      case Step::incidence:
        solve_incidence();
        s = Step::near_field;
        break;

      case Step::near_field:
        if (req.iflow == 7) {
          // A plain XQ after a non-pattern card: no near field, no pattern.
          if (plane_wave()) {
            s = Step::next_incidence;
          } else if (req.nfrq != 1) {
            ++req.mhz;
            s = req.mhz <= req.nfrq ? Step::frequency : Step::after_sweep;
          } else {
            report("(/////)");
            return;
          }
          break;
        }
        req.igo = 5;
        if (fpat.inear != -1) {
          nfpat();
          if (req.mhz == req.nfrq) fpat.inear = -1;
          if (req.nfrq == 1) {
            report("(/////)");
            return;
          }
        }
        s = Step::pattern;
        break;

      case Step::pattern:
        if (gnd.ifarp != -1) {
          fpat.pwinr = netcx.pwin;
          fpat.pwnetr = netcx.pwnet;
          rdpat();
        }
        s = Step::next_incidence;
        break;

      case Step::next_incidence:
        if (!plane_wave()) {
          s = Step::end_frequency;
          break;
        }
        ++req.nthic;
        ++req.inc;
        req.xpr1 += req.xpr4;
        if (req.nthic <= req.nthi) {
          s = Step::incidence;
          break;
        }
        req.nthic = 1;
        req.xpr1 = req.thetis;
        req.xpr2 += req.xpr5;
        ++req.nphic;
        s = req.nphic <= req.nphi ? Step::incidence : Step::after_plane_wave;
        break;

      case Step::after_plane_wave:
        req.nphic = 1;
        req.xpr2 = req.phiss;
        if (req.iptflg > 1)
          receiving_pattern_table(req.nthi, req.nphi, req.thetis, req.phiss, req.xpr4,
                                  req.xpr5, req.xpr3);
        s = Step::end_frequency;
        break;

      case Step::end_frequency:
        if (req.mhz == req.nfrq) gnd.ifarp = -1;
        if (req.nfrq == 1) {
          report("(/////)");
          return;
        }
        ++req.mhz;
        s = req.mhz <= req.nfrq ? Step::frequency : Step::after_sweep;
        break;

      case Step::after_sweep:
        if (req.iped != 0)
          impedance_table(req.nfrq, req.ifrq, req.delfrq, save.fmhz, req.zpnorm);
        req.nfrq = 1;
        req.mhz = 1;
        return;
    }
  }
}

}  // namespace orv
