// Segment loading and the wire internal impedance.
#include "structure/loading.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/blocks.h"
#include "common/report.h"

namespace orv {

namespace {

// j*omega*lambda with c = 299.8e6 m/s: J/lambda is j*omega.
const cplx Jw(0.0, 1883698955.0);

// The trailing newline that render may leave is dropped, so the text can stand as one column
// inside a table row.
std::string field(std::string_view desc, FItem v) {
  std::string s = render(desc, {v});
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// It never returns, and card_impedance depends on that: it goes on to divide by the value it has
// just tested.
[[noreturn]] void load_error(std::string_view desc, std::initializer_list<FItem> items) {
  report(desc, items);
  stop_run();
}

// Impedance of one card on segment i (ohms per wavelength of length).
cplx card_impedance(int type, double r, double l, double c, int i, int card) {
  // Segment length s is in wavelengths, so a lumped impedance Z is spread as Z / s: 50 ohms on a
  // segment 0.1 wavelength long becomes 500 ohms per wavelength.
  const double s = data.seglen[i];
  const double lam = data.wlam;
  switch (type) {
    case 1: {  // parallel R, L, C
      // Here y is s times the admittance, which makes 1 / y equal to Z / s. An L or R of magnitude
      // up to 1e-20 counts as absent, since its term would otherwise divide by zero. With R = 100
      // alone and s = 0.1, y is 0.001 and the result 1000.
      cplx y = Jw * c * s / lam;
      if (std::fabs(l) > 1e-20) y += lam * s / (Jw * l);
      if (std::fabs(r) > 1e-20) y += s / r;
      if (y == cplx(0.0))
        load_error("(/,10X,'LOADING DATA CARD ERROR, PARALLEL LOAD WITHOUT R, L OR C ON CARD"
                   " NO.',I5)",
                   {card});
      return 1.0 / y;
    }
    case 2: {  // series, per metre
      // R and L per metre need one factor of the wavelength. The segment's capacitance is c * s *
      // lam farads, and its impedance is divided by s once more, hence s * s.
      cplx z = lam * r + Jw * l;
      if (std::fabs(c) > 1e-20) z += 1.0 / (Jw * c * s * s);
      return z;
    }
    case 3: {  // parallel, per metre
      cplx y = Jw * c * s * s;
      if (std::fabs(l) > 1e-20) y += 1.0 / (Jw * l);
      if (std::fabs(r) > 1e-20) y += 1.0 / (lam * r);
      if (y == cplx(0.0))
        load_error("(/,10X,'LOADING DATA CARD ERROR, PARALLEL LOAD WITHOUT R, L OR C ON CARD"
                   " NO.',I5)",
                   {card});
      return 1.0 / y;
    }
    case 4:  // fixed impedance R + jX
      return cplx(r, l) / s;
    case 5:  // wire of conductivity r
      // The negated comparison also catches a value that is not a number. zint divides by both the
      // conductivity and the radius, so neither may be zero.
      if (!(r > 0.0))
        load_error("(/,10X,'LOADING DATA CARD ERROR, WIRE CONDUCTIVITY MUST BE ABOVE ZERO, "
                   "CARD NO.',I5)",
                   {card});
      if (!(data.segrad[i] > 0.0))
        load_error("(/,10X,'LOADING DATA CARD ERROR, WIRE LOAD ON SEGMENT',I6,"
                   "' OF ZERO RADIUS')",
                   {i});
      return zint(r * lam, data.segrad[i]);
    default: {  // 0 and negative types: series R, L, C
      // C up to 1e-20 in magnitude means no capacitor, not an open circuit, so its term is left
      // out.
      cplx z = r / s + Jw * l / (lam * s);
      if (std::fabs(c) > 1e-20) z += lam / (Jw * c * s);
      return z;
    }
  }
}

const char* type_text(int type) {
  switch (type) {
    case 1: return "PARALLEL";
    case 2: return " SERIES (PER METER) ";
    case 3: return "PARALLEL (PER METER)";
    case 4: return "FIXED IMPEDANCE ";
    case 5: return "  WIRE  ";
    default: return " SERIES ";
  }
}

}  // namespace

// Impedances are built up in zseg card by card from lengths and radii in wavelengths, so the
// result holds only for the current wlam.
void load(const int* ldtyp, const int* ldtag, const int* ldtagf, const int* ldtagt,
          const double* zlr, const double* zli, const double* zlc) {
  report("(//,7X,8HLOCATION,10X,10HRESISTANCE,3X,10HINDUCTANCE,2X,11HCAPACITANCE,7X,"
         "16HIMPEDANCE (OHMS),5X,12HCONDUCTIVITY,4X,4HTYPE,/,4X,4HITAG,10H FROM THRU,10X,"
         "4HOHMS,8X,6HHENRYS,7X,6HFARADS,8X,4HREAL,6X,9HIMAGINARY,4X,10HMHOS/METER)");

  // Segments of a stored numerical Green's function part keep their loads.
  for (int i = data.nsegn; i <= data.nseg; ++i) zload.zseg[i] = 0.0;
  int iwarn = 0;

  for (int istep = 1; istep <= zload.nldcrd; ++istep) {
    const int type = ldtyp[istep];
    const int tag = ldtag[istep];
    const int from = ldtagf[istep];
    const int thru = ldtagt[istep];
    // Negative types pass this test and are handled as series loads by the default cases below.
    if (type > 5) load_error("(/,10X,46HIMPROPER LOAD TYPE CHOOSEN, REQUESTED TYPE IS ,I3)", {type});

    // A card without an explicit range covers the new segments only. The search for a tag starts
    // at nsegn too, so stored segments are neither loaded nor counted.
    int l1 = data.nsegn, l2 = data.nseg;
    if (tag == 0 && (from != 0 || thru != 0)) {
      if (from >= 1 && from <= data.nsegg)
        load_error("(63H ERROR - LOADING MAY NOT BE ADDED TO SEGMENTS IN N.G.F. SECTION)", {});
      // An explicit range must lie within the structure: loads outside
      // 1..nseg would land on entries no later step reads, or past the arrays.
      if (from < 1 || thru > data.nseg)
        load_error("(/,10X,'LOADING DATA CARD ERROR, SEGMENTS',I6,' THRU',I6,"
                   "' ARE NOT ALL IN THE STRUCTURE OF',I6,' SEGMENTS')",
                   {from, thru, data.nseg});
      l1 = from;
      l2 = thru;
    }

    // Stays 0 when the card matches nothing, including a range whose end lies before its start,
    // and then stops the run below.
    int ichk = 0;
    for (int i = l1; i <= l2; ++i) {
      if (tag != 0) {
        if (data.itag[i] != tag) continue;
        // With a tag, from and thru count among the segments of that tag: tag 3, from 2, thru 4
        // loads the second to fourth segments tagged 3. With from 0 the whole tag is loaded and
        // thru is ignored.
        if (from != 0) {
          ++ichk;
          if (ichk < from || ichk > thru) continue;
        } else {
          ichk = 1;
        }
      } else {
        ichk = 1;
      }
      const cplx zt = card_impedance(type, zlr[istep], zli[istep], zlc[istep], i, istep);
      const cplx old = zload.zseg[i];
      // Loads add up as series impedances. The note is printed once after the table, however many
      // segments were loaded twice.
      if (std::fabs(old.real()) + std::fabs(old.imag()) > 1e-20) iwarn = 1;
      zload.zseg[i] = old + zt;
    }
    if (ichk == 0)
      load_error("(/,10X,50HLOADING DATA CARD ERROR, NO SEGMENT HAS AN ITAG = ,I5)", {tag});

    // The meaning of the three reals depends on the type: type 4 holds resistance and reactance,
    // type 5 a conductivity, so they move to other columns of the row.
    const double r = zlr[istep], l = zli[istep], c = zlc[istep];
    if (type == 4)
      prnt(tag, from, thru, 0.0, 0.0, 0.0, r, l, 0.0, type_text(type));
    else if (type == 5)
      prnt(tag, from, thru, 0.0, 0.0, 0.0, 0.0, 0.0, r, type_text(type));
    else
      prnt(tag, from, thru, r, l, c, 0.0, 0.0, 0.0, type_text(type));
  }
  if (iwarn == 1)
    report("(/,10X,74HNOTE, SOME OF THE ABOVE SEGMENTS HAVE BEEN LOADED TWICE - IMPEDANCES ADDED)");

  // Symmetric cells carry the loads of the first cell.
  if (data.nsegg + 2 * data.npatg < 1 && data.nsegc > 0) {
    // With 12 segments in cells of 4, nop is 3 and segments 5 to 8 and 9 to 12 take the values of
    // 1 to 4, replacing whatever the cards gave them.
    const int nop = data.nseg / data.nsegc;
    if (nop != 1) {
      for (int k = 1; k < nop; ++k)
        for (int i = 1; i <= data.nsegc; ++i)
          zload.zseg[i + k * data.nsegc] = zload.zseg[i];
    }
  }
}

void prnt(int in1, int in2, int in3, double fl1, double fl2, double fl3, double fl4,
          double fl5, double fl6, const char* ia) {
  const std::string blank5(5, ' '), blank13(13, ' ');
  std::string ifld[3] = {blank5, blank5, blank5};
  const int ints[3] = {in1, in2, in3};
  if (in1 == 0 && in2 == 0 && in3 == 0) {
    ifld[0] = "  ALL";
  } else {
    // A zero stays blank, so a tag without a range shows the tag alone.
    for (int k = 0; k < 3; ++k)
      if (ints[k] != 0) ifld[k] = field("(I5)", ints[k]);
  }
  const double reals[6] = {fl1, fl2, fl3, fl4, fl5, fl6};
  std::string rfld[6];
  // The blank is 13 characters wide, like the E13.4 field, which keeps the later columns in place.
  for (int k = 0; k < 6; ++k)
    rfld[k] = std::fabs(reals[k]) > double(1e-30f) ? field("(1P,E13.4)", reals[k]) : blank13;
  report("(/,3X,3A,3X,6A,3X,A)", {ifld[0], ifld[1], ifld[2], rfld[0], rfld[1], rfld[2],
                                  rfld[3], rfld[4], rfld[5], std::string(ia)});
}

cplx zint(double cndwl, double radwl) {
  const double tpcmu = 2368.705;  // 2*pi*mu0*c
  const double cmotp = 60.0;      // mu0*c/(2*pi)
  // The wavelength cancels in x, which equals the radius in metres times sqrt(omega * mu0 *
  // conductivity).
  const double x = radwl * std::sqrt(tpcmu * cndwl);
  cplx br1;
  // The ratio has settled at its limit here, and the exponentials of the next branch, which grow
  // with x, are avoided.
  if (x > 110.0) {
    br1 = cplx(0.70710678, -0.70710678);
  } else if (x > 8.0) {
    static const cplx cc[8] = {{0, 0},
                               {6e-07, 1.9e-06},
                               {-3.4e-06, 5.1e-06},
                               {-2.52e-05, 0.0},
                               {-9.06e-05, -9.01e-05},
                               {0.0, -0.0009765},
                               {0.0110486, -0.0110485},
                               {0.0, -0.3926991}};
    static const cplx dd[8] = {{0, 0},
                               {1.6e-06, -3.2e-06},
                               {1.17e-05, -2.4e-06},
                               {3.46e-05, 3.38e-05},
                               {5e-07, 0.0002452},
                               {-0.0013813, 0.0013811},
                               {-0.0625001, -1e-07},
                               {0.7071068, 0.7071068}};
    const cplx fj(0.0, 1.0);
    const cplx cn(0.70710678, 0.70710678);
    // The asymptotic form's own pi / 2, pi and 2 pi, typed to eight digits
    // (not the system's pi and tp).
    const double pot = 1.5707963, pi_asym = 3.1415926, tp_asym = 6.2831853;
    // Horner's scheme: k[1] multiplies the sixth power of t and k[7] is the constant; k[0] is
    // padding.
    auto poly = [](const cplx* k, double t) {
      return (((((k[1] * t + k[2]) * t + k[3]) * t + k[4]) * t + k[5]) * t + k[6]) * t + k[7];
    };
    const double t = 8.0 / x;
    // br2 is the decaying term and e the growing one. Their sum is the function, and the same two
    // terms weighted by dd give its derivative, so br2 must be kept until both are formed.
    cplx br2 = fj * std::exp(poly(cc, -t) - cn * x) * std::sqrt(pot / x) / pi_asym;
    const cplx e = std::exp(poly(cc, t) + cn * x) / std::sqrt(tp_asym * x);
    br1 = br2 + e;
    br2 = e * poly(dd, t) - br2 * poly(dd, -t);
    br1 = br1 / br2;
  } else {
    // The series run in powers of u = (x / 8)^4, which stays within 0 to 1 in this branch; x = 4
    // gives y = 0.25 and u = 0.0625.
    const double y = (x / 8.0) * (x / 8.0);
    const double u = y * y;
    const double ber =
        1.0 + u * (-64.0 + u * (113.77778 + u * (-32.363456 + u * (2.641914 +
              u * (-0.08349609 + u * (0.00122552 - 9.01e-06 * u))))));
    const double bei =
        y * (16.0 + u * (-113.77778 + u * (72.817777 + u * (-10.567658 +
             u * (0.52185615 + u * (-0.01103667 + 0.00011346 * u))))));
    const double berp =
        x * y * (-4.0 + u * (14.222222 + u * (-6.0681481 + u * (0.66047849 +
                 u * (-0.02609253 + u * (0.00045957 - 3.94e-06 * u))))));
    const double beip =
        x * (0.5 + u * (-10.666667 + u * (11.377778 + u * (-2.3116751 +
             u * (0.14677204 + u * (-0.00379386 + 4.609e-05 * u))))));
    // Function over derivative. Both parts of the divisor vanish at x = 0, so x must be positive.
    br1 = cplx(ber, bei) / cplx(berp, beip);
  }
  // For large x the factor j * (1 - j) = 1 + j gives equal resistance and reactance. For small x
  // the ratio tends to -2j / x and the result to 1 / (pi * cndwl * radwl^2), the direct-current
  // resistance.
  return cplx(0.0, 1.0) * std::sqrt(cmotp / cndwl) * br1 / radwl;
}

}  // namespace orv
