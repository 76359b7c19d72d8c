#!/usr/bin/env bash
# Partitioned solution against a stored numerical Green's function: a
# stored model of 2000 unknowns (a parasitic array of 20 wires of 100
# segments) continued by a new driven element of 20 segments, against the
# whole structure of 2020 unknowns filled and factored from scratch. Both
# with orvsolve-3000, everything in core (the stored matrix written under
# WG's reserve; the new sections in storage case 1). Times are the FILL and
# FACTOR of each report's MATRIX TIMING line (CPU seconds) and the wall time
# of each run; the currents of the two runs are compared as a check.
# Prints the ratio partitioned / whole; the goal is a small fraction.
#
# usage: bench/ngf_partitioned.sh [build-dir]      (default: build-bench)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$src/build-bench}")
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target orvsolve-3000 >/dev/null
prog=$build/orvsolve-3000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

array=""
for k in $(seq 0 19); do
  x=$(awk -v k=$k 'BEGIN{printf "%.4f", 0.25 * k}')
  array+="GW $((k + 1)) 100 $x 0 -1 $x 0 1 0.001"$'\n'
done
driven="GW 30 20 -0.5 0 -0.25 -0.5 0 0.25 0.001"$'\n'

printf 'CM stored array\nCE\n%sGE 0\nFR 0 1 0 0 299.8\nWG\nEN\n' "$array" > stored.deck
printf 'CM new element\nCE\nGF 0\n%sGE 0\nEX 0 30 10 0 1\nPL 1 1 0 0\nXQ\nEN\n' "$driven" > part.deck
printf 'CM whole\nCE\n%s%sGE 0\nFR 0 1 0 0 299.8\nEX 0 30 10 0 1\nPL 1 1 0 0\nXQ\nEN\n' \
  "$array" "$driven" > whole.deck

"$prog" stored.deck stored.txt > /dev/null
wall() {  # deck report -> wall seconds
  local t0 t1
  t0=$(date +%s.%N); "$prog" "$1" "$2" > /dev/null; t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f", b - a}'
}
timing() {  # report -> "fill factor"
  grep 'FILL=' "$1" | head -1 | sed -E 's/.*FILL= *([0-9.]+) SEC.,  FACTOR= *([0-9.]+) SEC.*/\1 \2/'
}
wp=$(wall part.deck part.txt); cp PLTDAT.ORV part.plt
ww=$(wall whole.deck whole.txt); cp PLTDAT.ORV whole.plt
grep -q 'N.G.F. - NUMBER OF NEW UNKNOWNS IS  20' part.txt || { echo "not 20 new unknowns"; exit 1; }
read -r pf pfa <<< "$(timing part.txt)"
read -r wf wfa <<< "$(timing whole.txt)"
# The drive-point current of both runs (segment 2010 of 2020 in either).
cur() { sed -n '2010p' "$1" | tr -d '()' | tr ',' ' '; }
awk -v pf="$pf" -v pfa="$pfa" -v wf="$wf" -v wfa="$wfa" -v wp="$wp" -v ww="$ww" \
    -v c1="$(cur part.plt)" -v c2="$(cur whole.plt)" 'BEGIN{
  printf "stored 2000 + new 20, partitioned: FILL %.3f s  FACTOR %.3f s  (run %.3f s wall)\n", pf, pfa, wp;
  printf "whole 2020 from scratch:           FILL %.3f s  FACTOR %.3f s  (run %.3f s wall)\n", wf, wfa, ww;
  printf "ratio partitioned/whole: fill+factor %.4f, run %.3f\n", (pf + pfa) / (wf + wfa), wp / ww;
  split(c1, a, " "); split(c2, b, " ");
  printf "drive-point current: partitioned (%s, %s)  whole (%s, %s)\n", a[1], a[2], b[1], b[2];
}'
