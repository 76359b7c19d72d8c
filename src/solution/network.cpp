// Network and transmission-line solution. The NT/TL cards join port
// segments; the voltages of the ports without an applied-field source are
// the unknowns of a small port system that couples the structure's response
// at the ports to the cards' two-port admittances. The system is built and
// factored when netok is 0 and kept between excitations while it is set.
#include "solution/network.h"

#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/finite.h"
#include "common/lapack.h"
#include "common/report.h"
#include "solution/coefficients.h"
#include "solution/partitioned.h"

namespace orv {
namespace {

constexpr int ndimn = 256;       // ports (equation and source together)
const cplx cj(0.0, 1.0);

const char* const kDimsMsg = "(1X,44HERROR - - NETWORK ARRAY DIMENSIONS TOO SMALL)";
const char* const kRowFmt = "(2(1X,I5),1P,9E12.5)";
const char* const kColHead =
    "(/,3X,3HTAG,3X,4HSEG.,4X,15HVOLTAGE (VOLTS),9X,14HCURRENT (AMPS),9X,"
    "16HIMPEDANCE (OHMS),8X,17HADMITTANCE (MHOS),6X,5HPOWER,/,3X,3HNO.,3X,"
    "3HNO.,4X,4HREAL,8X,5HIMAG.,3(7X,4HREAL,8X,5HIMAG.),5X,7H(WATTS))";

// The kept port system. Equation port i uses row/column i; source port m
// uses column ndimn+1-m of cmn and element ndimn+1-m of rhnx, so the two
// kinds fill the arrays from opposite ends.
struct PortState {
  int nteq = 0;
  int ntsc = 0;
  int nteqa[ndimn + 1] = {};
  int ntsca[ndimn + 1] = {};
  cplx vsrc[ndimn + 1] = {};
  cplx rhnx[ndimn + 1] = {};
  int ipnt[ndimn + 1] = {};
  cplx cmn[ndimn * ndimn + 1] = {};  // cmn(i, j) at i + (j-1)*ndimn
  cplx& m(int i, int j) { return cmn[i + std::int64_t(j - 1) * ndimn]; }
};
PortState ps;

// Work vector of one solution (3*maxSEG: the patch components need room).
cplx rhs[3 * maxSEG + 1];

struct FactoredMatrix {
  cplx *cm, *cb, *cc, *cd;
  int* ipiv;
};

void solve_factored(cplx* b, bool with_sources, void* ctx) {
  const auto& f = *static_cast<const FactoredMatrix*>(ctx);
  solgf(f.cm, f.cb, f.cc, f.cd, b, f.ipiv, data.nsegc, data.nsegg, data.nseg, data.npatc,
        data.npatg, data.npat, netcx.neq, netcx.neq2);
  cabc(b, with_sources);
}

struct SolveArgs {
  NetworkSolver fn;
  void* ctx;
};

// One solution of the matrix equation in place, then the coefficients.
// Unit solutions leave the slope-source currents out (with_sources false).
void solve(const SolveArgs& a, cplx* b, bool with_sources) { a.fn(b, with_sources, a.ctx); }

// A solution the tables and the fields depend on must be finite numbers.
void check_solved(const cplx* ecur, int n) {
  for (int k = 1; k <= n; ++k)
    if (!is_finite(ecur[k]))
      stop_not_finite("THE SOLVED CURRENT OF EQUATION " + std::to_string(k),
                      "THE SOLUTION OF THE MATRIX EQUATION");
}

void unit_solve(const SolveArgs& a, int s) {
  const int neqt = netcx.neq + netcx.neq2;
  for (int k = 1; k <= neqt; ++k) rhs[k] = 0.0;
  rhs[s] = 1.0;
  solve(a, rhs, false);
}

int first_source(int s) {
  for (int k = 1; k <= vsorc.naf; ++k)
    if (vsorc.iaf[k] == s) return k;
  return 0;
}

[[noreturn]] void dims_too_small() {
  report(kDimsMsg);
  stop_run();
}

// Driving-point admittance matrix of the ports and sources, and how far it
// departs from symmetry (the structure alone is reciprocal).
void asymmetry_report(const SolveArgs& a) {
  int n = 0;
  auto add = [&n](int s) {
    for (int k = 1; k <= n; ++k)
      if (ps.ipnt[k] == s) return;
    if (n >= ndimn) dims_too_small();  // before any write past the list
    ps.ipnt[++n] = s;
  };
  for (int c = 1; c <= netcx.nnet; ++c) {
    add(netcx.iport1[c]);
    add(netcx.iport2[c]);
  }
  for (int k = 1; k <= vsorc.naf; ++k) add(vsorc.iaf[k]);
  if (n < 2) return;

  for (int i = 1; i <= n; ++i) {
    const int si = ps.ipnt[i];
    unit_solve(a, si);
    for (int j = 1; j <= n; ++j) ps.m(j, i) = rhs[ps.ipnt[j]] / data.seglen[si];
  }
  double sum = 0.0, amax = 0.0;
  int s1 = 0, s2 = 0;
  for (int i = 2; i <= n; ++i) {
    for (int j = 1; j < i; ++j) {
      // Relative to A(i, j); a pair that does not couple at all (A(i, j) = 0,
      // crossed wires by symmetry, say) is measured against A(j, i) instead,
      // and counts as symmetric when both vanish, rather than giving 0/0.
      const cplx aij = ps.m(i, j), aji = ps.m(j, i);
      const cplx ref = aij != 0.0 ? aij : aji;
      const double v = ref != 0.0 ? std::abs((aij - aji) / ref) : 0.0;
      sum += v * v;
      if (v >= amax) {
        amax = v;
        s1 = ps.ipnt[i];
        s2 = ps.ipnt[j];
      }
    }
  }
  const double rms = std::sqrt(2.0 * sum / (double(n) * (n - 1)));
  report("(///,3X,47HMAXIMUM RELATIVE ASYMMETRY OF THE DRIVING POINT,21H ADMITTANCE"
         " MATRIX IS,1P,E10.3,13H FOR SEGMENTS,I5,4H AND,I5,/,3X,25HRMS RELATIVE "
         "ASYMMETRY IS,E10.3)",
         {amax, s1, s2, rms});
}

// Registers port segment s: a source port (it carries an applied-field
// source) or an equation port. Returns its index in cmn/rhnx; v gets the
// source voltage of a source port.
int register_port(int s, bool& source, cplx& v) {
  const int k = first_source(s);
  source = k != 0;
  if (source) {
    for (int m = 1; m <= ps.ntsc; ++m)
      if (ps.ntsca[m] == s) {
        v = ps.vsrc[m];
        return ndimn + 1 - m;
      }
    if (ps.nteq + ps.ntsc >= ndimn) dims_too_small();
    ps.ntsc += 1;
    ps.ntsca[ps.ntsc] = s;
    ps.vsrc[ps.ntsc] = vsorc.vaf[k];
    v = vsorc.vaf[k];
    return ndimn + 1 - ps.ntsc;
  }
  for (int m = 1; m <= ps.nteq; ++m)
    if (ps.nteqa[m] == s) return m;
  if (ps.nteq + ps.ntsc >= ndimn) dims_too_small();
  ps.nteq += 1;
  ps.nteqa[ps.nteq] = s;
  return ps.nteq;
}

void build_ports(const SolveArgs& a) {
  for (int k = 1; k <= ndimn; ++k) ps.rhnx[k] = 0.0;
  for (std::int64_t k = 1; k <= std::int64_t(ndimn) * ndimn; ++k) ps.cmn[k] = 0.0;
  ps.nteq = 0;
  ps.ntsc = 0;
  const double wlam = data.wlam;

  for (int c = 1; c <= netcx.nnet; ++c) {
    const int s1 = netcx.iport1[c], s2 = netcx.iport2[c];
    cplx y11, y12, y22;
    network_admittances(c, y11, y12, y22);
    bool src1, src2;
    cplx v1 = 0.0, v2 = 0.0;
    const int r1 = register_port(s1, src1, v1);
    const int r2 = register_port(s2, src2, v2);
    if (!src1) {
      ps.m(r1, r1) -= y11 * data.seglen[s1];
      ps.m(r1, r2) -= y12 * data.seglen[s1];
    } else {
      ps.rhnx[r1] += y11 * v1 / wlam;
      ps.rhnx[r2] += y12 * v1 / wlam;
    }
    if (!src2) {
      ps.m(r2, r2) -= y22 * data.seglen[s2];
      ps.m(r2, r1) -= y12 * data.seglen[s2];
    } else {
      ps.rhnx[r1] += y12 * v2 / wlam;
      ps.rhnx[r2] += y22 * v2 / wlam;
    }
  }

  // Structure response at the equation ports to a unit field at each.
  for (int i = 1; i <= ps.nteq; ++i) {
    unit_solve(a, ps.nteqa[i]);
    for (int j = 1; j <= ps.nteq; ++j) ps.m(i, j) += rhs[ps.nteqa[j]];
  }

  if (ps.nteq > 0) {
    int info = 0;
    const int n = ps.nteq, ld = ndimn;
    zgetrf_(&n, &n, &ps.cmn[1], &ld, &ps.ipnt[1], &info);
    if (info != 0) {
      report("(1X,'ERROR - - NETWORK PORT MATRIX IS SINGULAR, ZGETRF INFO =',I5)", {info});
      stop_run();
    }
  }
}

struct PortRow {
  cplx v, i, z, y;
  double p;
};

PortRow port_row(cplx v, cplx i) {
  PortRow r;
  r.v = v;
  r.i = i;
  // A port with no voltage or no current (an unexcited port, say) shows 0
  // rather than the 0/0 of its quotients.
  r.y = v != 0.0 ? i / v : 0.0;
  r.z = i != 0.0 ? v / i : 0.0;
  r.p = 0.5 * (v * std::conj(i)).real();
  return r;
}

// The names of the values of a row, for the stop of one that is not finite.
const std::vector<std::string> kRowColumns = {
    "", "", "THE REAL PART OF THE VOLTAGE", "THE IMAGINARY PART OF THE VOLTAGE",
    "THE REAL PART OF THE CURRENT", "THE IMAGINARY PART OF THE CURRENT",
    "THE REAL PART OF THE IMPEDANCE", "THE IMAGINARY PART OF THE IMPEDANCE",
    "THE REAL PART OF THE ADMITTANCE", "THE IMAGINARY PART OF THE ADMITTANCE", "THE POWER"};

void print_row(const char* fmt, int a, int b, const PortRow& r) {
  report(fmt, {a, b, r.v.real(), r.v.imag(), r.i.real(), r.i.imag(), r.z.real(),
               r.z.imag(), r.y.real(), r.y.imag(), r.p});
}

}  // namespace

void network_admittances(int c, cplx& y11, cplx& y12, cplx& y22) {
  if (netcx.ntlk[c] == 1) {
    y11 = cplx(netcx.yn11r[c], netcx.yn11i[c]);
    y12 = cplx(netcx.yn12r[c], netcx.yn12i[c]);
    y22 = cplx(netcx.yn22r[c], netcx.yn22i[c]);
    return;
  }
  const double z0 = netcx.yn11r[c];
  const double bl = tp * netcx.yn11i[c] / data.wlam;
  const double s = std::sin(bl), co = std::cos(bl);
  // A line of zero impedance (a crossed line given F1 = 0) or of no
  // electrical length (ports at one centre) has no admittance form: every
  // admittance would be infinite.
  if (z0 == 0.0) {
    report("(1X,'ERROR - - TRANSMISSION LINE OF NETWORK CARD',I4,' HAS A CHARACTERISTIC IMPEDANCE OF ZERO')",
           {c});
    stop_run();
  }
  if (s == 0.0) {
    report("(1X,'ERROR - - TRANSMISSION LINE OF NETWORK CARD',I4,' HAS NO ELECTRICAL LENGTH')", {c});
    stop_run();
  }
  y12 = cj / (z0 * s);
  if (netcx.ntlk[c] == 3) y12 = -y12;
  const double b = -co / (z0 * s);
  y11 = cplx(netcx.yn12r[c], b + netcx.yn12i[c]);
  y22 = cplx(netcx.yn22r[c], b + netcx.yn22i[c]);
  if (!is_finite(y11) || !is_finite(y12) || !is_finite(y22))
    stop_not_finite("THE ADMITTANCE OF TRANSMISSION LINE CARD " + std::to_string(c),
                    "ITS IMPEDANCE AND LENGTH");
}

PortSystem network_ports() { return {ps.nteq, ps.ntsc, ps.nteqa, ps.ntsca}; }

void netwk(cplx* cm, cplx* cb, cplx* cc, cplx* cd, int* ipiv, cplx* ecur) {
  FactoredMatrix f{cm, cb, cc, cd, ipiv};
  netwk_with(solve_factored, &f, ecur);
}

void netwk_with(NetworkSolver fn, void* ctx, cplx* ecur) {
  const SolveArgs a{fn, ctx};
  const int neqt = netcx.neq + netcx.neq2;
  const double wlam = data.wlam;
  netcx.pwin = 0.0;
  netcx.pwnet = 0.0;

  if (netcx.netok == 0 && netcx.iasym != 0) asymmetry_report(a);
  if (netcx.netok == 0 && netcx.nnet > 0) build_ports(a);

  cplx rhnt[ndimn + 1] = {};
  if (netcx.nnet > 0) {
    for (int k = 1; k <= neqt; ++k) rhs[k] = ecur[k];
    solve(a, rhs, true);
    for (int i = 1; i <= ps.nteq; ++i) rhnt[i] = rhs[ps.nteqa[i]] + ps.rhnx[i];
    if (ps.nteq > 0) {
      int info = 0;
      const int n = ps.nteq, ld = ndimn, one = 1;
      const char tr = 'T';
      zgetrs_(&tr, &n, &one, &ps.cmn[1], &ld, &ps.ipnt[1], &rhnt[1], &ld, &info, 1);
    }
    for (int i = 1; i <= ps.nteq; ++i) ecur[ps.nteqa[i]] -= rhnt[i];
    solve(a, ecur, true);
    check_solved(ecur, neqt);

    ReportTable table("STRUCTURE EXCITATION DATA AT NETWORK CONNECTION POINTS");
    table.columns(kRowColumns);
    if (netcx.netnp == 0) {
      report("(///,27X,66H- - - STRUCTURE EXCITATION DATA AT NETWORK CONNECTION POINTS - - -)");
      report(kColHead);
    }
    for (int k = 1; k <= ps.nteq + ps.ntsc; ++k) {
      const bool eqport = k <= ps.nteq;
      const int s = eqport ? ps.nteqa[k] : ps.ntsca[k - ps.nteq];
      const cplx v = eqport ? rhnt[k] * data.seglen[s] * wlam : ps.vsrc[k - ps.nteq];
      const PortRow r = port_row(v, ecur[s] * wlam);
      netcx.zdrv = r.z;
      netcx.pwnet -= r.p;
      if (netcx.netnp == 0) print_row(kRowFmt, data.itag[s], s, r);
    }
  } else {
    solve(a, ecur, true);
    check_solved(ecur, neqt);
    ps.ntsc = 0;
  }

  if (vsorc.nsl + vsorc.naf <= 0) return;
  ReportTable table("ANTENNA INPUT PARAMETERS");
  table.columns(kRowColumns);
  report("(///,42X,36H- - - ANTENNA INPUT PARAMETERS - - -)");
  report(kColHead);
  for (int i = 1; i <= vsorc.naf; ++i) {
    const int s = vsorc.iaf[i];
    const cplx v = vsorc.vaf[i];
    int port = 0;
    for (int m = 1; m <= ps.ntsc; ++m)
      if (ps.ntsca[m] == s) {
        port = m;
        break;
      }
    cplx cur = ecur[s];
    if (port != 0) {
      const int col = ndimn + 1 - port;
      cplx net = ps.rhnx[col];
      for (int j = 1; j <= ps.nteq; ++j) net -= ps.m(j, col) * rhnt[j];
      cur += net;
    }
    const PortRow r = port_row(v, cur * wlam);
    netcx.zdrv = r.z;
    netcx.pwin += r.p;
    if (port != 0) netcx.pwnet += r.p;
    print_row(kRowFmt, data.itag[s], s, r);
  }
  for (int i = 1; i <= vsorc.nsl; ++i) {
    const int s = vsorc.isl[i];
    const double x = tp * data.seglen[s] * 0.5;
    const cplx ca(crnt.car[s], crnt.cai[s]);
    const cplx cb2(crnt.cbr[s], crnt.cbi[s]);
    const cplx cc2(crnt.ccr[s], crnt.cci[s]);
    const PortRow r = port_row(vsorc.vsl[i], wlam * (ca - cb2 * std::sin(x) + cc2 * std::cos(x)));
    netcx.zdrv = r.z;
    netcx.pwin += r.p;
    print_row("(1X,I5,2H *,I4,1P,9E12.5)", data.itag[s], s, r);
  }
}

}  // namespace orv
