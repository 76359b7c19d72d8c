#!/usr/bin/env bash
# Out-of-core against in-core factorisation of one 4000-unknown structure:
# orvsolve-3000 (store of 9e6 elements: four column blocks on scratch files,
# storage case 3) and orvsolve-5000 (the whole matrix in core, LAPACK). The
# FACTOR times come from each report's MATRIX TIMING line; the out-of-core
# run also reports the CPU time spent in the block eliminations alone.
# Each program runs twice in its own directory: the first (cold) run creates
# the scratch files, so the system allocates their pages while it factors;
# the second (warm) run rewrites the files left in place, as every later
# frequency of a sweep does. Prints both ratios; the goal is at most 2.
#
# usage: bench/outcore_bench.sh [build-dir]      (default: build-bench)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target orvsolve-3000 orvsolve-5000 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A straight wire of 20 wavelengths in 4000 segments, fed at its centre.
cat > d4000.deck <<'EOF'
CM out-of-core factorisation benchmark, 4000 segments
CE
GW 1 4000 0 0 -10 0 0 10 0.0005
GE 0
EX 0 1 2000 0 1.0 0.0
FR 0 1 0 0 299.8 0
XQ
EN
EOF

factor_time() {  # report -> FACTOR seconds
  grep 'FACTOR=' "$1" | head -1 | sed -E 's/.*FACTOR= *([0-9.]+) SEC.*/\1/'
}

for p in 3000 5000; do
  mkdir -p run$p
  (cd run$p && "$build/orvsolve-$p" ../d4000.deck cold.txt > /dev/null &&
     "$build/orvsolve-$p" ../d4000.deck warm.txt > /dev/null)
done
grep -q 'MATRIX FILE STORAGE' run3000/cold.txt || { echo "orvsolve-3000 did not go out of core"; exit 1; }
if grep -q 'MATRIX FILE STORAGE' run5000/cold.txt; then echo "orvsolve-5000 did not stay in core"; exit 1; fi

for run in cold warm; do
  out=$(factor_time run3000/$run.txt)
  in=$(factor_time run5000/$run.txt)
  elim=$(grep 'CP TIME TAKEN FOR FACTORIZATION' run3000/$run.txt | sed -E 's/.*= *//')
  awk -v r=$run -v o="$out" -v i="$in" -v e="$elim" 'BEGIN{
    printf "N = 4000, %s: out of core (orvsolve-3000) FACTOR = %.3f s (eliminations %.3f s)\n", r, o, e;
    printf "                 in core (orvsolve-5000) FACTOR = %.3f s   ratio out/in = %.2f (goal <= 2)\n",
           i, (i > 0 ? o / i : 0)
  }'
done
