#!/usr/bin/env bash
# Fill and factor speed through one whole program: wire grids of 500, 1000,
# 2000 and 4000 segments run by orvsolve-5000; the FILL and FACTOR times are
# read from each report's MATRIX TIMING line. Prints the fill time per
# matrix element, its growth per doubling of N (4 is flat per element), and
# the factor rate in GFLOP/s (8/3 N^3) against a bare zgetrf call on a
# random complex matrix of the same N in the same run.
#
# usage: bench/fill_factor.sh [build-dir]      (default: build-bench)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_BENCH=ON -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target orvsolve-5000 fill_factor_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# n/50 half-wave wires of 50 segments, 0.3 wavelengths apart in rows of 10,
# at 299.8 MHz (one metre per wavelength), fed at the centre of wire 1.
deck() {
  local n=$1 w
  echo "CM fill and factor benchmark, $n segments"
  echo "CE"
  for ((w = 0; w < n / 50; w++)); do
    awk -v t=$((w + 1)) -v x="$(awk -v w=$w 'BEGIN{print 0.3*(w%10)}')" \
        -v y="$(awk -v w=$w 'BEGIN{print 0.3*int(w/10)}')" \
        'BEGIN{printf "GW %d 50 %g %g -0.25 %g %g 0.25 0.001\n", t, x, y, x, y}'
  done
  echo "GE 0"
  echo "FR 0 1 0 0 299.8"
  echo "EX 0 1 25 0 1"
  echo "XQ"
  echo "EN"
}

printf '%6s %10s %10s %14s %8s %10s %10s %8s\n' N FILL_s FACTOR_s fill_ns/elem growth \
  GFLOP/s bare_GF/s ratio
prev=""
for n in 500 1000 2000 4000; do
  deck $n > d$n.deck
  "$build/orvsolve-5000" d$n.deck d$n.out > /dev/null
  line=$(grep 'FILL=' d$n.out | head -1)
  fill=$(sed -E 's/.*FILL= *([0-9.]+) SEC.*/\1/' <<<"$line")
  fact=$(sed -E 's/.*FACTOR= *([0-9.]+) SEC.*/\1/' <<<"$line")
  bare=$("$build/bench/fill_factor_bench" --benchmark_filter="BM_BareZgetrf/$n/" \
           --benchmark_format=csv 2>/dev/null | awk -F, '/BM_BareZgetrf/{print $3/1000}')
  awk -v n=$n -v f=$fill -v c=$fact -v b=$bare -v p="$prev" 'BEGIN{
    fl = 8.0/3.0*n*n*n;
    g = (p == "" || p == 0) ? "-" : sprintf("%.2f", f/p);
    printf "%6d %10.3f %10.3f %14.1f %8s %10.2f %10.2f %8.3f\n", n, f, c, f/(n*n)*1e9, g,
           (c > 0 ? fl/c*1e-9 : 0), fl/b*1e-9, (c > 0 ? b/c : 0)
  }'
  prev=$fill
done
echo "goals: growth about 4 per doubling; FILL < FACTOR from N = 4000; ratio (bare/FACTOR) >= 0.9"
