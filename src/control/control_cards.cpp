// The control cards and the request state machine.
//
// Groups: LD, EX (voltage sources), NT/TL and CP cards accumulate into a
// list while they follow a card of their own kind (iflow); the first card of
// a group after any other card starts its list afresh. Every LD, EX, NT and
// TL card lowers igo, not only the first of its group, so that a card added
// to a list after a run is solved by the next run.
#include "control/control_cards.h"

#include <cmath>
#include <cstdint>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/cpu_time.h"
#include "common/report.h"
#include "common/numeric.h"
#include "control/frequency_checks.h"
#include "control/runtime.h"
#include "control/request.h"
#include "control/sequence.h"

namespace orv {

namespace {

void lower_igo(int n) {
  if (req.igo > n) req.igo = n;
}

[[noreturn]] void fatal(std::string_view desc, std::initializer_list<FItem> items = {}) {
  report(desc, items);
  stop_run();
}

[[noreturn]] void not_with_ngf(const ControlCard& c) {
  fatal("(/,9H ERROR - ,A2,32H CARD IS NOT ALLOWED WITH N.G.F.)", {std::string(c.mn, 2)});
}

// Every frequency of the sweep the FR card asks for, formed as the sequence
// forms them, must be above zero.
void check_sweep(int ifrq, int nfrq, double fmhz, double delfrq) {
  double f = fmhz;
  for (std::int64_t m = 1; m <= nfrq; ++m) {  // 64-bit: nfrq may be the largest int
    if (m > 1) f = ifrq == 1 ? f * delfrq : fmhz + delfrq * double(m - 1);
    check_frequency(f, m);
  }
}

void card_fr(const ControlCard& c) {
  if (matpar.icasx != 0) not_with_ngf(c);
  if (c.i[2] < 0)
    fatal("(/,10X,'ERROR - NUMBER OF FREQUENCIES',I6,' ON FR CARD IS BELOW ZERO')", {c.i[2]});
  req.ifrq = c.i[1];
  req.nfrq = c.i[2] == 0 ? 1 : c.i[2];
  check_sweep(req.ifrq, req.nfrq, c.f[1], c.f[2]);
  save.fmhz = c.f[1];
  req.delfrq = c.f[2];
  if (req.iped == 1) req.zpnorm = 0.0;
  req.igo = 1;
  req.iflow = 1;
}

void card_ld(const ControlCard& c) {
  lower_igo(2);
  if (req.iflow != 3) {
    zload.nldcrd = 0;
    req.iflow = 3;
    if (c.i[1] == -1) return;
  }
  ++zload.nldcrd;
  const int n = zload.nldcrd;
  if (n > maxLD) fatal("(///,10X,'NUMBER OF LOADING CARDS EXCEEDS STORAGE ALLOTTED')");
  const int thru = c.i[4] == 0 ? c.i[3] : c.i[4];
  if (thru < c.i[3])
    fatal("(///,10X,'DATA FAULT ON LOADING CARD NO.=',I5,5X,          'ITAG STEP1=',I5,"
          "'  IS GREATER THAN ITAG STEP2=',I5)",
          {n, c.i[3], c.i[4]});
  req.ldtyp[n] = c.i[1];
  req.ldtag[n] = c.i[2];
  req.ldtagf[n] = c.i[3];
  req.ldtagt[n] = thru;
  req.zlr[n] = c.f[1];
  req.zli[n] = c.f[2];
  req.zlc[n] = c.f[3];
}

void card_gn(const ControlCard& c) {
  req.iflow = 4;
  if (matpar.icasx != 0) not_with_ngf(c);
  lower_igo(2);
  if (c.i[1] == -1) {
    gnd.ignd = 1;
    gnd.nscrw = 0;
    gnd.igtyp = 0;
    return;
  }
  // Only 0, 1 and 2 name a ground; the fill, excitation and far field would
  // each read another value differently (perfect image, reflection formulas).
  if (c.i[1] < 0 || c.i[1] > 2)
    fatal("(/,10X,'ERROR - GROUND TYPE',I6,' ON GN CARD IS NOT -1, 0, 1 OR 2')", {c.i[1]});
  gnd.igtyp = c.i[1];
  gnd.nscrw = c.i[2];
  gnd.ignd = 2;
  save.epr = c.f[1];
  save.sig = c.f[2];
  if (c.i[2] == 0) {
    fpat.epsm2 = c.f[3];
    fpat.sigm2 = c.f[4];
    fpat.cldist = c.f[5];
    fpat.clht = c.f[6];
  } else {
    if (c.i[1] == 2)
      fatal("(78H RADIAL WIRE G. S. APPROXIMATION MAY NOT BE USED WITH SOMMERFELD GROUND "
            "OPTION)");
    // The screen impedance takes ln(rho / (wire radius * wire count)).
    if (c.i[2] < 0 || !(c.f[4] > 0.0))
      fatal("(/,10X,'ERROR - RADIAL GROUND SCREEN OF',I6,' WIRES OF RADIUS',1P,E12.5,"
            "' METERS: BOTH MUST BE ABOVE ZERO')",
            {c.i[2], c.f[4]});
    save.scrlm = c.f[3];
    save.scrrm = c.f[4];
  }
}

void add_voltage_source(cplx* v, int* seg, int& count, const ControlCard& c) {
  ++count;
  if (count > maxEX)
    fatal("(///,10X,'NUMBER OF EXCITATION CARDS EXCEEDS STORAGE ALLO','TTED')");
  seg[count] = isegno(c.i[2], c.i[3]);
  cplx volts(c.f[1], c.f[2]);
  if (std::abs(volts) < 1e-20) volts = 1.0;
  v[count] = volts;
}

void card_ex(const ControlCard& c) {
  lower_igo(3);
  if (req.iflow != 5) {
    vsorc.naf = 0;
    vsorc.nsl = 0;
    req.iped = 0;
    req.iflow = 5;
  }
  netcx.iasym = c.i[4] / 10;
  const int type = c.i[1];
  if (type > 5)
    fatal("(/,10X,'IMPROPER EXCITATION TYPE CHOSEN, REQUESTED TYPE IS ',I3)", {type});
  if (type == 0 || type == 5 || type < 0) {
    fpat.iextyp = type < 0 ? 5 : type;
    netcx.netok = 0;
    if (fpat.iextyp == 0)
      add_voltage_source(vsorc.vaf, vsorc.iaf, vsorc.naf, c);
    else
      add_voltage_source(vsorc.vsl, vsorc.isl, vsorc.nsl, c);
    req.iped = c.i[4] - 10 * netcx.iasym;
    req.zpnorm = c.f[3];
    if (req.iped == 1 && c.f[3] > 0.0) req.iped = 2;
    return;
  }
  // Plane wave (1 linear, 2 right-hand, 3 left-hand elliptic) or current source (4).
  if (fpat.iextyp == 0 || fpat.iextyp == 5) netcx.netok = 0;
  fpat.iextyp = type;
  req.nthi = c.i[2];
  req.nphi = c.i[3];
  req.xpr1 = c.f[1];
  req.xpr2 = c.f[2];
  req.xpr3 = c.f[3];
  req.xpr4 = c.f[4];
  req.xpr5 = c.f[5];
  fpat.exprm = c.f[6];
  vsorc.naf = 0;
  vsorc.nsl = 0;
  req.thetis = c.f[1];
  req.phiss = c.f[2];
}

void card_nt_tl(const ControlCard& c) {
  lower_igo(3);
  // Any change of the list invalidates the factored port system.
  netcx.netok = 0;
  if (req.iflow != 6) {
    netcx.nnet = 0;
    req.iflow = 6;
    if (c.i[2] == -1) return;
  }
  ++netcx.nnet;
  const int n = netcx.nnet;
  if (n > maxTL) fatal("(///,10X,'NUMBER OF NETWORK CARDS EXCEEDS STORAGE ALLOTTE','D')");
  netcx.ntlk[n] = c.is("NT") ? 1 : 2;
  netcx.iport1[n] = isegno(c.i[1], c.i[2]);
  netcx.iport2[n] = isegno(c.i[3], c.i[4]);
  netcx.yn11r[n] = c.f[1];
  netcx.yn11i[n] = c.f[2];
  netcx.yn12r[n] = c.f[3];
  netcx.yn12i[n] = c.f[4];
  netcx.yn22r[n] = c.f[5];
  netcx.yn22i[n] = c.f[6];
  if (netcx.ntlk[n] == 2 && c.f[1] <= 0.0) {
    netcx.ntlk[n] = 3;
    netcx.yn11r[n] = -c.f[1];
  }
}

// XQ: returns false when the card repeats a request that has just run.
bool card_xq(const ControlCard& c) {
  if (c.i[1] == 0 && req.iflow == 10) return false;
  if (req.nfrq == 1 && c.i[1] == 0 && req.iflow >= 8) return false;
  if (c.i[1] == 0) {
    req.iflow = req.iflow < 8 ? 7 : 11;
    return true;
  }
  // A standard pattern request right after a plain XQ would find the card
  // kind of that XQ (7), which skips near fields and pattern, and so print
  // nothing; it is a pattern request, so it runs as one.
  if (req.iflow == 7) req.iflow = 11;
  gnd.ifarp = 0;
  fpat.rdist = 0.0;
  fpat.idgd = fpat.idga = fpat.idgn = fpat.idgx = 0;
  fpat.nthp = 91;
  fpat.nphp = 1;
  fpat.thst = 0.0;
  fpat.phst = 0.0;
  fpat.thinc = 1.0;
  fpat.phinc = 0.0;
  if (c.i[1] == 2) fpat.phst = 90.0;
  if (c.i[1] == 3) {
    fpat.nphp = 2;
    fpat.phinc = 90.0;
  }
  return true;
}

void card_ne_nh(const ControlCard& c) {
  fpat.inrh = c.is("NH") ? 1 : 0;
  if (req.iflow == 8 && req.nfrq != 1)
    report("(///,10X,'WHEN MULTIPLE FREQUENCIES ARE REQUESTED, ONLY ON','E NEAR FIELD CARD CAN"
           " BE USED -',/,10X,'LAST CARD READ IS USED')");
  fpat.inear = c.i[1];
  fpat.nnx = c.i[2];
  fpat.nny = c.i[3];
  fpat.nnz = c.i[4];
  fpat.xnf = c.f[1];
  fpat.ynf = c.f[2];
  fpat.znf = c.f[3];
  fpat.dxnf = c.f[4];
  fpat.dynf = c.f[5];
  fpat.dznf = c.f[6];
  req.iflow = 8;
}

void card_rp(const ControlCard& c) {
  gnd.ifarp = c.i[1];
  fpat.nthp = c.i[2] == 0 ? 1 : c.i[2];
  fpat.nphp = c.i[3] == 0 ? 1 : c.i[3];
  // I4 holds the digits XNDA.
  const int i4 = c.i[4];
  fpat.idgx = i4 / 1000 != 0 ? 1 : 0;
  fpat.idgn = (i4 / 100) % 10;
  fpat.idgd = (i4 / 10) % 10 != 0 ? 1 : 0;
  fpat.idga = i4 % 10;
  if (fpat.nthp < 2 || fpat.nphp < 2 || c.i[1] == 1) fpat.idga = 0;
  fpat.thst = c.f[1];
  fpat.phst = c.f[2];
  fpat.thinc = c.f[3];
  fpat.phinc = c.f[4];
  fpat.rdist = c.f[5];
  fpat.gnorm = c.f[6];
  req.iflow = 10;
}

void select_print(const ControlCard& c, int& flag, int& tag, int& first, int& last) {
  flag = c.i[1];
  tag = c.i[2];
  first = c.i[3];
  last = c.i[4] == 0 ? c.i[3] : c.i[4];
  if (c.i[3] == 0 && c.i[1] != -1) flag = -2;
}

void card_cp(const ControlCard& c) {
  if (req.iflow != 2) yparm.ncpl = 0;
  yparm.icpl = 0;
  req.iflow = 2;
  for (int k = 0; k < 2; ++k) {
    const int tag = c.i[1 + 2 * k], pos = c.i[2 + 2 * k];
    if (pos == 0) break;
    ++yparm.ncpl;
    if (yparm.ncpl > 5)
      fatal("(/,62H NUMBER OF SEGMENTS IN COUPLING CALCULATION (CP) EXCEEDS LIMIT)");
    yparm.icptag[yparm.ncpl] = tag;
    yparm.icpseg[yparm.ncpl] = pos;
  }
}

void card_wg() {
  req.iflow = 12;
  if (matpar.icasx != 0) fatal("(48H ERROR - N.G.F. IN USE.  CANNOT WRITE NEW N.G.F.)");
  req.irngf = int(iresrv() / 2);
  compute(Runner::write_ngf);
}

}  // namespace

void request_defaults() {
  plot.iplt1 = plot.iplt2 = plot.iplt3 = plot.iplt4 = 0;
  req.igo = 1;
  req.nfrq = 1;
  req.rkh = 1.0;
  req.iexk = 0;
  fpat.iextyp = 0;
  zload.nldcrd = 0;
  netcx.nnet = 0;
  fpat.inear = -1;
  req.iptflg = -2;
  req.iptflq = -1;
  gnd.ifarp = -1;
  gnd.zsurf = 1.0;
  req.iped = 0;
  req.irngf = 0;
  yparm.ncpl = 0;
  yparm.icpl = 0;
  req.llneg = 0;
  if (matpar.icasx == 0) {
    save.fmhz = cvel;
    zload.nldngf = 0;
    gnd.ignd = 1;
    gnd.nscrw = 0;
    gnd.igtyp = 0;
  }
}

CardResult control_card(const ControlCard& c) {
  if (c.is("FR")) {
    card_fr(c);
  } else if (c.is("LD")) {
    card_ld(c);
  } else if (c.is("GN")) {
    card_gn(c);
  } else if (c.is("EX")) {
    card_ex(c);
  } else if (c.is("NT") || c.is("TL")) {
    card_nt_tl(c);
  } else if (c.is("XQ")) {
    if (card_xq(c)) compute(Runner::execute);
  } else if (c.is("NE") || c.is("NH")) {
    card_ne_nh(c);
    if (req.nfrq == 1) compute(Runner::near_field);
  } else if (c.is("GD")) {
    fpat.epsm2 = c.f[1];
    fpat.sigm2 = c.f[2];
    fpat.cldist = c.f[3];
    fpat.clht = c.f[4];
    req.iflow = 9;
  } else if (c.is("RP")) {
    card_rp(c);
    compute(Runner::execute);
  } else if (c.is("KH")) {
    req.rkh = c.f[1];
    lower_igo(2);
    req.iflow = 1;
  } else if (c.is("EK")) {
    req.iexk = c.i[1] == -1 ? 0 : 1;
    lower_igo(2);
    req.iflow = 1;
  } else if (c.is("PT")) {
    select_print(c, req.iptflg, req.iptag, req.iptagf, req.iptagt);
  } else if (c.is("PQ")) {
    select_print(c, req.iptflq, req.iptaq, req.iptaqf, req.iptaqt);
  } else if (c.is("NX")) {
    return CardResult::next_structure;
  } else if (c.is("WG")) {
    card_wg();
  } else if (c.is("CP")) {
    card_cp(c);
  } else if (c.is("PL")) {
    plot.iplt1 = c.i[1];
    plot.iplt2 = c.i[2];
    plot.iplt3 = c.i[3];
    plot.iplt4 = c.i[4];
    plot_open();
  } else if (c.is("EN")) {
    report("(/,11H RUN TIME =,F10.3)", {cpu_seconds() - extim});
    stop_run();
  } else {
    fatal("(///,10X,'FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION')");
  }
  return CardResult::next_card;
}

}  // namespace orv
