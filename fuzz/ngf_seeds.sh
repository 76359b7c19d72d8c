#!/bin/bash
# Seed corpus of fuzz/ngf_reader_fuzz.cpp: the stored-model files of small
# round-trip models (in core, with patches and loads, with plane symmetry
# over ground), and from them files of storage cases 3, 4 and 5 of the same
# sizes (block and mode records, pivots a permutation).
#   bash fuzz/ngf_seeds.sh <build dir with orvsolve-500> <corpus dir>
set -euo pipefail
prog=$(realpath "$1")/orvsolve-500
mkdir -p "$2"
out=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
run() {  # name, geometry cards, control cards
  printf 'CM %s\nCE\n%bGE 0\nFR 0 1 0 0 299.8\n%bWG\nEN\n' "$1" "$2" "$3" > deck
  "$prog" deck report > /dev/null
  cp NGF2D.ORV "$out/$1.ngf"
}
run dipoles 'GW 1 11 0 0 -0.25 0 0 0.25 0.001\nGW 2 11 0.3 0 -0.25 0.3 0 0.25 0.001\n' \
  'LD 0 2 6 6 50\nEX 0 1 6 0 1\n'
run plate 'SM 2 2 -0.25 -0.25 0 0.25 -0.25 0\nSC 0 0 0.25 0.25 0\nGW 1 3 0.125 0.125 0 0.125 0.125 0.25 0.001\n' \
  'LD 4 1 2 2 30 -20\nEX 0 1 1 0 1\n'
printf 'CM mirrored\nCE\nGW 1 11 0.2 0 0.1 0.2 0 0.6 0.001\nGX 10 100\nGE 1\nGN 1\nFR 0 1 0 0 299.8\nEX 0 1 6 0 1\nWG\nEN\n' > deck
"$prog" deck report > /dev/null
cp NGF2D.ORV "$out/mirrored.ngf"
python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
def records(b):
    r, at = [], 0
    while at < len(b):
        n = struct.unpack_from('<i', b, at)[0]
        r.append(b[at + 4:at + 4 + n]); at += 8 + n
    return r
def frame(rs):
    return b''.join(struct.pack('<i', len(x)) + x + struct.pack('<i', len(x)) for x in rs)
def variant(src, dst, icasm, nbsub, ncsub, nlsub, imat, nop, q, mats):
    r = records(open(f'{out}/{src}.ngf', 'rb').read())
    i13 = next(k for k, x in enumerate(r) if len(x) == 32)
    plan = list(struct.unpack('<8i', r[i13]))
    plan[0], plan[4], plan[5], plan[6], plan[7] = icasm, nbsub, ncsub, nlsub, imat
    r[i13] = struct.pack('<8i', *plan)
    piv = r[-2]
    ipiv = b''.join(struct.pack('<i', i + 1) for _ in range(nop) for i in range(q))
    r[-2] = ipiv + piv[4 * q * nop:]
    r = r[:-1] + mats(r[-1])
    open(f'{out}/{dst}.ngf', 'wb').write(frame(r))
# dipoles: E = Q = 22, case 3 in two blocks of 11 columns, forward and reversed.
variant('dipoles', 'dipoles_case3', 3, 2, 11, 11, 242, 1, 22,
        lambda m: [m[:22*11*16], m[22*11*16:], m[22*11*16:], m[:22*11*16]])
# mirrored: E = 22, Q = 11, two modes: case 4 (mode records), case 5 (blocks).
variant('mirrored', 'mirrored_case4', 4, 1, 11, 11, 121, 2, 11,
        lambda m: [m[:121*16], m[121*16:]])
variant('mirrored', 'mirrored_case5', 5, 2, 6, 5, 66, 2, 11,
        lambda m: [(m + bytes(66*16*4))[k*66*16:(k+1)*66*16] for k in range(4)] * 2)
PY
ls -l "$out"
