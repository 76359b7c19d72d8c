#!/usr/bin/env bash
# Out-of-core against in-core factorisation of the same structures, as a user
# with a large structure sees it: a straight wire of N segments (N = 4000 and
# 8000 by default) run by orvsolve-1500 and orvsolve-3000, whose stores are
# too small so the matrix is factored in column blocks on scratch files
# (storage case 3), and by the smallest program that holds it in core
# (orvsolve-5000 for 4000, orvsolve-8000 for 8000; LAPACK).
#
# Each program runs RUNS times (default 3) in a directory of its own, the
# programs taking turns so that a change in the machine's load falls on all
# of them alike. The first run of an out-of-core program creates its scratch
# files; the later ones rewrite the files left in place, as every later
# frequency of a sweep does. Per run it prints the FACTOR time of the MATRIX
# TIMING line (CPU seconds), the CPU time of the block eliminations alone
# (CP TIME TAKEN FOR FACTORIZATION) and the wall time of the whole run; then
# the medians and the ratios out of core / in core of the median FACTOR and
# wall times (goal: FACTOR at most 1.3, wall at most 1.4). It also checks
# that every run prints the same results (input parameters, currents, power
# budget, to the printed digits) as the in-core run, and counts the lines
# that differ.
# The load average is printed before and after, since the machine may be
# shared.
#
# Scratch space: about 4 N^2 * 16 bytes per out-of-core program (4 GB each
# at N = 8000), in a temporary directory removed at the end.
#
# usage: bench/outcore_bench.sh [build-dir [N ...]]   (default: build-bench 4000 8000)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(4000 8000)
runs=${RUNS:-3}
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >/dev/null
cmake --build "$build" -j6 --target orvsolve-1500 orvsolve-3000 orvsolve-5000 orvsolve-8000 \
  orvsolve-10900 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A straight wire of N/200 wavelengths in N segments (0.005 wavelengths each,
# radius 0.0005), fed at its centre, at 299.8 MHz.
deck() {
  local n=$1
  awk -v n="$n" 'BEGIN{
    printf "CM out-of-core factorisation benchmark, %d segments\nCE\n", n;
    printf "GW 1 %d 0 0 %g 0 0 %g 0.0005\nGE 0\n", n, -n / 400, n / 400;
    printf "EX 0 1 %d 0 1.0 0.0\nFR 0 1 0 0 299.8 0\nXQ\nEN\n", n / 2 }'
}

factor_time() { grep 'FACTOR=' "$1" | head -1 | sed -E 's/.*FACTOR= *([0-9.]+) SEC.*/\1/'; }
elim_time() {
  grep 'CP TIME TAKEN FOR FACTORIZATION' "$1" | head -1 | sed -E 's/.*= *//' ||
    echo "-"
}
# What a run reports from the input parameters on (every line but those with
# a time in them).
results() { awk '/ANTENNA INPUT PARAMETERS/{f = 1} f && !/TIME/' "$1"; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END{print v[int((NR + 1) / 2)]}'; }

echo "load before: $(uptime)"
df -h "$work" | tail -1 | awk '{print "scratch space free: " $4}'
for n in "${sizes[@]}"; do
  incore=""
  for p in 5000 8000 10900; do
    if [ "$p" -ge "$n" ]; then incore=$p; break; fi
  done
  [ -n "$incore" ] || { echo "N = $n is too large for every in-core program"; exit 1; }
  progs=(1500 3000 "$incore")
  deck "$n" > "d$n.deck"
  for p in "${progs[@]}"; do mkdir -p "n$n-p$p"; done
  for ((r = 1; r <= runs; r++)); do
    for p in "${progs[@]}"; do
      d="n$n-p$p"
      t0=$(date +%s.%N)
      (cd "$d" && "$build/orvsolve-$p" "../d$n.deck" "run$r.txt" > /dev/null)
      t1=$(date +%s.%N)
      awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f\n", b - a}' > "$d/wall$r"
      out=$(factor_time "$d/run$r.txt")
      echo "N = $n  orvsolve-$p  run $r: FACTOR = $out s  eliminations = $(elim_time "$d/run$r.txt") s  wall = $(cat "$d/wall$r") s"
    done
  done
  grep -q 'MATRIX FILE STORAGE' "n$n-p$incore/run1.txt" &&
    { echo "orvsolve-$incore did not keep N = $n in core"; exit 1; }
  results "n$n-p$incore/run1.txt" > "ref$n.txt"
  declare -A fmed wmed
  for p in "${progs[@]}"; do
    d="n$n-p$p"
    if [ "$p" != "$incore" ]; then
      grep -q 'MATRIX FILE STORAGE' "$d/run1.txt" || { echo "orvsolve-$p did not go out of core"; exit 1; }
      echo "orvsolve-$p: $(grep 'MATRIX FILE STORAGE' "$d/run1.txt" | sed 's/^ *//')"
    fi
    for ((r = 1; r <= runs; r++)); do
      results "$d/run$r.txt" > "res.txt"
      diffs=$(diff "ref$n.txt" res.txt | grep -c '^>' || true)
      [ "$diffs" = 0 ] ||
        echo "orvsolve-$p run $r: $diffs result lines differ from orvsolve-$incore run 1"
    done
    f=(); w=()
    for ((r = 1; r <= runs; r++)); do
      f+=("$(factor_time "$d/run$r.txt")")
      w+=("$(cat "$d/wall$r")")
    done
    fmed[$p]=$(median "${f[@]}")
    wmed[$p]=$(median "${w[@]}")
    rm -f "$d"/SCRT*.ORV
  done
  for p in 1500 3000; do
    awk -v n="$n" -v p="$p" -v q="$incore" -v fo="${fmed[$p]}" -v fi="${fmed[$incore]}" \
        -v wo="${wmed[$p]}" -v wi="${wmed[$incore]}" 'BEGIN{
      printf "N = %d, medians: orvsolve-%d FACTOR %.2f s, wall %.2f s; orvsolve-%d FACTOR %.2f s, wall %.2f s\n",
             n, p, fo, wo, q, fi, wi;
      printf "         ratio out/in: FACTOR %.2f (goal <= 1.3), wall %.2f (goal <= 1.4)\n",
             fo / fi, wo / wi }'
  done
  unset fmed wmed
done
echo "load after: $(uptime)"
