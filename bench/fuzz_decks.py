#!/usr/bin/env python3
"""Bad-input sweep: mutate decks and run each through an orvsolve program;
flag crashes, sanitiser reports, timeouts, exit statuses other than 0 and 2,
NaN/Inf in the report, and runs that wrote nothing.

  python3 bench/fuzz_decks.py PROGRAM COUNT [SEED [OUTDIR]]

PROGRAM is best a sanitiser build, e.g.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer"
The base decks are examples/*.deck and tests/*/decks/* (or the glob in
$BASES; bench/fuzz_bases/*.deck are bases for the Sommerfeld ground swept
over frequency, near fields and finite-range fields at odd points, a
stored numerical Green's function written and continued, and coupling
lists in odd orders:
  BASES='bench/fuzz_bases/*.deck' python3 bench/fuzz_decks.py ...).
JOBS (4) runs in parallel, TMO (10) seconds each. Every flagged deck
is kept in OUTDIR with a .info file (flags, stderr, report tail). Timeouts of
decks that ask for huge counts are flagged "timeout-big": long legitimate
computations, usually.
"""
import glob, os, random, re, subprocess, sys, tempfile, shutil, concurrent.futures as cf

PROG = os.path.abspath(sys.argv[1])  # each run has its own working directory
N = int(sys.argv[2])
SEED = int(sys.argv[3]) if len(sys.argv) > 3 else 1
OUT = sys.argv[4] if len(sys.argv) > 4 else os.path.join(tempfile.gettempdir(), 'orv-fuzz-found')
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNDIR = os.path.join(tempfile.gettempdir(), 'orv-fuzz-run')
JOBS = int(os.environ.get('JOBS', '4'))
TMO = float(os.environ.get('TMO', '10'))
os.makedirs(OUT, exist_ok=True)

bases = []
if os.environ.get('BASES'):
    for p in sorted(glob.glob(os.environ['BASES'])):
        bases.append(open(p, errors='replace').read().splitlines())
for p in ([] if os.environ.get('BASES') else sorted(glob.glob(ROOT + '/examples/*.deck') +
                                                     glob.glob(ROOT + '/tests/*/decks/*'))):
    if 'outcore_2000' in p: continue
    bases.append(open(p, errors='replace').read().splitlines())

VALS = ['1E-300', '1E-30', '1E-10', '-1E-300', '2147483647', '-2147483648', '-2147483647', '0', '-1', '-5', '1E30', '1E308', '-1E308', '1E-308', 'NAN', 'INF', '1.2.3', 'E', '-', '.',
        '99999999999', '2147483648', '100000', '10001', '9999', '501', '-99999', '1E400', '0.0', '3',
        '1E5', '-0', '+', '1E', '1.E-45', '12345678901234567890123']
CTRL = [
 'FR 0 100000 0 0 299.8 1', 'FR 1 3 0 0 0 0', 'FR 0 2 0 0 -10 5', 'FR 1 2 0 0 1E30 1E30', 'FR 0 1 0 0 1E-30',
 'FR 1 3 0 0 100 0', 'FR 1 3 0 0 100 -1', 'FR 0 3 0 0 100 -50',
 'RP 0 0 0 0 0 0 0 0', 'RP 0 100000 100000 1000 0 0 1 1', 'RP 0 -5 -5 0 0 0 0 0', 'RP 7 10 10 0 0 0 1 1',
 'RP 6 10 10 0 0 0 1 1', 'RP 1 10 10 0 0 0 1 1 100', 'RP 4 10 10 1000 0 0 1 1 0 -3', 'RP 5 5 5 1001 0 0 1 1 0 0',
 'RP 0 19 37 1301 0 0 10 10 0 5', 'RP 0 5 5 9999 0 0 10 10 1E30 1E30', 'RP 2 5 5 0 0 0 10 10', 'RP 3 5 5 0 0 0 10 10',
 'RP -1 5 5 0 0 0 10 10', 'RP 0 5 5 -1000 0 0 10 10', 'RP 0 2 2 1000 NAN 0 10 10',
 'NE 0 100000 100000 100000 0 0 0 1 1 1', 'NE 0 0 0 0 0 0 0 0 0 0', 'NE 1 5 5 5 0 0 0 1 1 1', 'NE 1 3 3 3 0 0 0 0 0 0',
 'NH 0 -3 2 2 0 0 0 1 1 1', 'NE 5 2 2 2 0 0 0 1 1 1', 'NH 1 2 2 2 1E30 0 0 1 1 1', 'NE 0 1 1 1 0 0 0.25 0 0 0',
 'NH 0 1 1 1 0 0 0 0 0 0', 'NE 2 2 2 2 0 0 0 1 1 1', 'NE -1 2 2 2 0 0 0 1 1 1',
 'LD 0 0 0 0 50 1E-6 1E-12', 'LD 0 0 -5 99999 50', 'LD 0 99 1 1 50', 'LD 4 0 1 100000 0 0', 'LD 5 0 0 0 0', 'LD 5 0 0 0 -1',
 'LD 6 0 0 0 1 1 1', 'LD 7 0 0 0 1 1 1', 'LD -2 0 0 0 1', 'LD 1 0 0 0 0 0 0', 'LD 2 0 0 0 0 0 0', 'LD 3 0 0 0 0 0 0',
 'LD 0 0 0 0 0 0 0', 'LD 1 0 0 0 1E308 1E308 1E308', 'LD 0 1 5 3 1', 'LD 5 0 0 0 1E308', 'LD 4 0 0 0 NAN',
 'LD -1 0 0 0', 'LD 2 0 0 0 1 1E30 1E-30', 'LD 0 0 10001 10001 1',
 'EX 0 1 0 0 1', 'EX 0 0 0 0 1', 'EX 0 99 1 0 1', 'EX 0 1 99999 0 1', 'EX 0 0 99999 0 1', 'EX 0 0 -3 0 1',
 'EX 1 0 0 0 0 0 0 0 0 0', 'EX 1 100000 100000 0 0 0 0 1 1', 'EX 1 -3 -3 0 0 0 0', 'EX 2 3 3 0 90 0 0 10 10 0', 'EX 3 2 2 0 0 0 0 5 5 1E30',
 'EX 4 0 0 0 0 0 0 0 0 0', 'EX 4 0 0 0 0 0 0.25 0 0 1', 'EX 4 0 0 0 0 0 0 0 0 1E30', 'EX 6 1 1 0 1', 'EX 9 1 1 0 1', 'EX -7 1 1 0 1',
 'EX 5 1 1 0 1', 'EX 0 1 1 11 1 0 50', 'EX 0 1 1 99 1 0 -50', 'EX 0 1 1 -11 1', 'EX 0 1 1 1 1 0 1E30', 'EX 0 1 1 0 1E308 1E308',
 'EX 1 1 1 0 NAN 0 0', 'EX 0 1 1 1 1E-30 0 0',
 'NT 1 1 1 1 0 1 0 0 0 0', 'NT 1 1 1 2 0 0 0 0 0 0', 'NT 99 1 1 1 1', 'NT 1 99999 1 1 1', 'NT -1 -1 0 0', 'NT 0 1 0 2 1 0 0 0 1 0',
 'TL 1 1 1 2 50 0 0 0 0 0', 'TL 1 1 1 2 -50 1 0 0 0 0', 'TL 1 1 1 1 50 1 0 0 0 0', 'TL 1 1 1 2 0 1 0 0 0 0', 'TL 1 1 1 2 1E30 1E30',
 'TL 1 1 1 2 50 -1', 'TL 0 1 0 3 1E-30 0.5', 'TL 1 1 99 1 50 1',
 'PT 0 0 0 0', 'PT 0 99 1 1', 'PT 0 0 99999 99999', 'PT 1 0 5 1', 'PT 2 0 1 5', 'PT 3 0 1 1', 'PT -1 0 0 0', 'PT 5 0 1 1', 'PT 0 1 -3 2', 'PT 0 0 0 -1',
 'PQ 0 0 1 99999', 'PQ 0 99 1 1', 'PQ 0 0 5 1', 'PQ 3 0 1 1', 'PQ -1 0 0 0', 'PQ 0 0 -3 -1', 'PQ 9 0 1 2',
 'KH 0 0 0 0 0', 'KH 0 0 0 0 -1', 'KH 0 0 0 0 1E30', 'KH 0 0 0 0 1E-30', 'KH 0 0 0 0 NAN', 'EK 0', 'EK -1', 'EK 5',
 'GN 1', 'GN 0 0 0 0 0 0', 'GN 0 0 0 0 -1 -1', 'GN 0 0 0 0 1 0', 'GN 0 0 0 0 1E30 1E30', 'GN 0 0 0 0 0 -5',
 'GN 0 4 0 0 13 0.005 0 0.001', 'GN 0 4 0 0 13 0.005 0 0', 'GN 0 -4 0 0 13 0.005 10 0.001', 'GN 0 100000 0 0 13 0.005 10 0.001',
 'GN 0 0 0 0 13 0.005 13 0.005 10 1', 'GN 0 0 0 0 13 0.005 0 0 -10 -1', 'GN 3 0 0 0 13 0.005', 'GN -5 0 0 0 13 0.005',
 'GN 2 4 0 0 13 0.005', 'GN 0 0 0 0 NAN NAN', 'GN 0 0 0 0 1 1E-30', 'GN -1',
 'GD 0 0 0 0 0 0 0 0', 'GD 0 0 0 0 13 0.005 1E30 1E30', 'GD 0 0 0 0 -1 -1 -1 -1', 'GD 0 0 0 0 1 0 0.5 0',
 'PL 1 0 0 0', 'PL 2 1 1 1', 'PL 3 2 2 2', 'PL 9 9 9 9', 'PL -1 -1 -1 -1', 'PL 1 1 1 1',
 'XQ 0', 'XQ 1', 'XQ 2', 'XQ 3', 'XQ 4', 'XQ -1', 'NX', 'EN', 'CP 1 1 1 2', 'CP 1 1 1 1', 'CP 0 0 0 0',
 'WG', 'WG OTHER.NGF', 'GN 2 0 0 0 13 -0.005', 'GN 2 0 0 0 1 0', 'GN 2 0 0 0 80 4', 'RP 1 3 3 0 -5 0 5 90 1E5',
 'RP 1 2 2 0 0 0 0 0 0', 'CP 1 1 2 1', 'CP 2 1 1 1', 'CP 1 1 0 0', 'NE 0 3 1 3 0 0 -1 0 0 0.5', 'NH 0 1 1 3 0 0 -0.1 0 0 0.1',
 'CM oops', 'CE', 'GE 0', 'GW 1 1 0 0 0 0 0 1 0.001', 'ZZ 1 2 3',
]
GEOM = [
 'GW 1 0 0 0 0 0 0 1 0.001', 'GW 1 -3 0 0 0 0 0 1 0.001', 'GW 1 1 0 0 0 0 0 0 0.001', 'GW 1 5 0 0 0 0 0 1 0',
 'GW 1 5 0 0 0 0 0 1 -0.001', 'GW 1 100000 0 0 0 0 0 1 0.001', 'GW 1 600 0 0 0 0 0 1 0.001', 'GW 1 5 0 0 0 0 0 1E30 0.001',
 'GW 1 5 0 0 0 0 0 1 1E30', 'GW 1 5 NAN 0 0 0 0 1 0.001', 'GW 0 5 0 0 0 0 0 1 0', 'GC 0 0 0.5 0.001 0.01',
 'GC 0 0 0 0 0', 'GC 0 0 -1 1 1', 'GA 1 0 1 0 0 0.001', 'GA 1 10 1 0 360 0.001', 'GA 1 10 0 0 90 0.001', 'GA 1 -1 1 0 90 0.001',
 'GA 1 10 1 90 0 0.001', 'GH 1 0 0.1 1 0.1 0.1 0.1 0.1 0.001', 'GH 1 10 0 0 0.1 0.1 0.1 0.1 0.001', 'GH 1 10 0.1 0 0 0 0 0 0.001',
 'GH 1 10 0.1 1 0.1 0.1 0.1 0.1 0', 'GH 1 10 -0.1 -1 0.1 0.1 0.1 0.1 0.001', 'GH 1 10000 0.1 1 0.1 0.1 0.1 0.1 0.001',
 'SP 0 0 0 0 0 0 0 1', 'SP 0 0 0 0 0 0 0 0', 'SP 0 5 0 0 0 1 0 0', 'SP 0 1 0 0 0 0 0 0', 'SP 0 3 0 0 0 0 0 0', 'SP 0 -1 0 0 0 0 0 1',
 'SP 0 1 0 0 0 1 0 0\nSC 0 0 1 1 0 1 1 0', 'SP 0 3 0 0 0 1 0 0\nSC 0 0 1 1 0 1 1 0\nSC 0 0 0 0 0 0 0 0',
 'SM 2 2 0 0 0 1 0 0\nSC 0 0 1 1 0 0 0 0', 'SM 0 0 0 0 0 1 0 0\nSC 0 0 1 1 0 0 0 0', 'SM 100 100 0 0 0 1 0 0\nSC 0 0 1 1 0 0 0 0',
 'SM -2 2 0 0 0 1 0 0\nSC 0 0 1 1 0 0 0 0', 'SC 0 0 1 1 0 0 0 0', 'SP 0 2 0 0 0 0 0 0\nSC 0 0 1 1 0 0 0 0',
 'GS 0 0 0', 'GS 0 0 -1', 'GS 0 0 1E30', 'GS 0 0 1E-300', 'GS 0 0 NAN',
 'GM 0 0 0 0 0 0 0 0 0', 'GM 1 1000 0 0 10 0 0 0.01 0', 'GM 1 100000 0 0 0 0 0 0.1 0', 'GM 1 -1 0 0 0 0 0 0.1 0', 'GM 1 1 0 0 0 0 0 0 1',
 'GM 1 1 0 0 0 1E30 0 0 0', 'GM 0 1 0 0 0 0 0 0 0', 'GM 5 2 0 0 0 0 0 0.1 0 99', 'GM 0 2 0 0 0 0 0 0.1 0 1.5',
 'GX 1 100', 'GX 1 111', 'GX 0 0', 'GX 1 -1', 'GX 1 7', 'GX 1 1', 'GX 1 10', 'GX 1 110', 'GX 1 101', 'GX 1 999', 'GX 100000 111',
 'GR 0 0', 'GR 0 1', 'GR 0 -1', 'GR 1 4', 'GR 0 100', 'GR 0 100000', 'GR 1 2', 'GR 100000 3',
 'GE 1', 'GE -1', 'GE 5', 'GE 1 0', 'GF 0', 'GF 0 0 foo', 'GF 0 MISSING.NGF', 'GF 1', 'ZZ', 'GX 1 011',
]

def fields(line):
    return line.split()

def mutate(deck, rng):
    d = list(deck)
    kinds = rng.choice(['field', 'field', 'field', 'ctrl', 'ctrl', 'ctrl', 'geom', 'geom', 'drop', 'swap', 'trunc',
                        'truncchar', 'long', 'noge', 'dupe', 'multi', 'multi'])
    desc = kinds
    card_idx = [i for i, l in enumerate(d) if l[:2].upper() not in ('CM', 'CE') and l.strip()]
    ge = [i for i, l in enumerate(d) if l[:2].upper() == 'GE']
    def fieldmut(n=1):
        for _ in range(n):
            if not card_idx: return
            i = rng.choice(card_idx)
            f = d[i].split()
            if len(f) < 2: continue
            j = rng.randrange(1, len(f) + 2)
            v = rng.choice(VALS)
            if j >= len(f):
                f += ['0'] * (j - len(f) + 1)
            f[j] = v
            d[i] = ' '.join(f)
    if kinds == 'field':
        fieldmut(rng.randint(1, 3))
    elif kinds in ('ctrl', 'multi'):
        ncard = 1 if kinds == 'ctrl' else rng.randint(2, 5)
        for _ in range(ncard):
            c = rng.choice(CTRL)
            if ge:
                pos = rng.randint(ge[-1] + 1, len(d))
            else:
                pos = len(d)
            # keep it before a final EN mostly
            if pos == len(d) and d and d[-1][:2] == 'EN' and rng.random() < 0.8:
                pos -= 1
            d.insert(pos, c)
            if rng.random() < 0.7:
                d.insert(pos + 1, rng.choice(['XQ', 'RP 0 5 5 1000 0 0 10 10', 'XQ 1', 'NE 0 2 2 2 0 0 0 0.1 0.1 0.1']))
        if kinds == 'multi' and rng.random() < 0.5:
            fieldmut(1)
    elif kinds == 'geom':
        c = rng.choice(GEOM)
        pos = ge[0] if ge else len(d)
        if rng.random() < 0.5 and card_idx:
            pos = rng.choice([i for i in card_idx if not ge or i <= ge[0]] or [pos])
        d[pos:pos] = c.split('\n')
    elif kinds == 'drop' and card_idx:
        del d[rng.choice(card_idx)]
    elif kinds == 'swap' and len(card_idx) > 1:
        a, b = rng.sample(card_idx, 2)
        d[a], d[b] = d[b], d[a]
    elif kinds == 'trunc':
        d = d[:rng.randrange(0, len(d) + 1)]
    elif kinds == 'truncchar':
        t = '\n'.join(d)
        t = t[:rng.randrange(0, len(t) + 1)]
        return t, desc
    elif kinds == 'long' and d:
        i = rng.randrange(len(d))
        d[i] = d[i] + ' ' * rng.randint(0, 80) + ' '.join(rng.choice(VALS) for _ in range(rng.randint(1, 30)))
        d[i] = d[i][:200]
    elif kinds == 'noge':
        for i in reversed(ge): del d[i]
    elif kinds == 'dupe' and card_idx:
        i = rng.choice(card_idx)
        d.insert(i, d[i])
    text = '\n'.join(d) + ('\n' if rng.random() < 0.9 else '')
    if rng.random() < 0.1:
        text = text.replace('\n', '\r\n'); desc += '+crlf'
    if rng.random() < 0.05:
        text = text.lower(); desc += '+lower'
    if rng.random() < 0.05:
        text = text.replace(' ', ','); desc += '+comma'
    if rng.random() < 0.05:
        text = text.replace(' ', '\t'); desc += '+tab'
    return text, desc

BADRE = re.compile(r'\b(NaN|NAN|nan|Inf|INF|inf)\b')
def check(job):
    k, text, desc = job
    wd = tempfile.mkdtemp(prefix='run', dir=RUNDIR)
    try:
        with open(os.path.join(wd, 'in.deck'), 'w') as f: f.write(text)
        env = dict(os.environ, ASAN_OPTIONS='detect_leaks=0:abort_on_error=0:exitcode=97',
                   UBSAN_OPTIONS='print_stacktrace=1:halt_on_error=1:exitcode=98')
        try:
            p = subprocess.run([PROG, 'in.deck', 'out.txt'], cwd=wd, stdin=subprocess.DEVNULL, capture_output=True,
                               timeout=TMO, env=env)
            rc = p.returncode; err = p.stderr.decode(errors='replace'); out = p.stdout.decode(errors='replace')
        except subprocess.TimeoutExpired as e:
            rc = 'timeout'; err = (e.stderr or b'').decode(errors='replace'); out = ''
        rep = ''
        rp = os.path.join(wd, 'out.txt')
        if os.path.exists(rp):
            rep = open(rp, errors='replace').read()
        flags = []
        if rc == 'timeout': flags.append('timeout-big' if re.search(r'\b(100000|10000|SM 100 100|1E30|1E308|99999999999|2147483648|12345678901234567890123|1E400|1E5|99999)\b', text) else 'timeout')
        elif rc not in (0, 2): flags.append('rc=%s' % rc)
        if 'runtime error' in err or 'AddressSanitizer' in err or 'Sanitizer' in err: flags.append('sanitizer')
        # NaN/Inf in report lines (not in echo of the deck's own comments)
        for l in rep.splitlines():
            if BADRE.search(l) and 'DATA CARD' not in l and 'TEXT -->' not in l and not l.startswith('                         '):
                flags.append('naninf'); break
        if rc == 0 and not rep.strip(): flags.append('empty')
        if rc == 2 and 'end of the deck' not in err.lower() and 'comment' not in err.lower():
            flags.append('rc2:' + err.strip()[:80])
        if flags:
            name = os.path.join(OUT, '%05d.deck' % k)
            with open(name, 'w') as f: f.write(text)
            with open(name + '.info', 'w') as f:
                f.write('%s %s\n--stderr--\n%s\n--stdout-tail--\n%s\n--report-tail--\n%s\n' % (flags, desc, err[-4000:], out[-500:], rep[-2000:]))
        return k, flags, desc
    finally:
        shutil.rmtree(wd, ignore_errors=True)

rng = random.Random(SEED)
os.makedirs(RUNDIR, exist_ok=True)
jobs = []
for k in range(N):
    b = rng.choice(bases)
    t, desc = mutate(b, rng)
    jobs.append((SEED * 100000 + k, t, desc))
cnt = {}
with cf.ThreadPoolExecutor(JOBS) as ex:
    for k, flags, desc in ex.map(check, jobs):
        for fl in flags:
            key = fl.split(':')[0] if not fl.startswith('rc2') else 'rc2'
            cnt[key] = cnt.get(key, 0) + 1
        if flags: print(k, flags, desc, flush=True)
print('DONE', N, cnt)
