#!/usr/bin/env python3
"""Whole-process benchmark of tessel-import against the parse floor and wsdl2h.

For each case: tessel-import (reproducible output to /dev/null), the floor
program (reads and parses every file the import reads, taken from
`tessel-import -v`) and, when installed, gSOAP's wsdl2h, run in turn RUNS
times; prints medians of wall and CPU time, ratios, peak memory and the
instructions tessel-import and the floor execute (`perf stat` where the
machine counts them, else valgrind) as a Markdown table, then the goals met
or missed.

    bench/bench.py [--build DIR] [--runs N] [--cases a,b,...] [--no-synthetic]
                   [--no-sequence] [--no-instructions]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.environ.get("TESSEL_CORPUS", os.path.join(ROOT, "..", "shared", "corpus"))
SYNTHETIC_SIZES = (1000, 4000, 16000)
# Above this many ms per MB read, the floor is slowed by the machine (see below).
SLOW_FLOOR_MS_PER_MB = 8
LOADED = re.compile(r"^tessel-import: (.*) \((\d+) bytes, [0-9.]+ ms\)$")


LAUNCH = None  # the launcher program, built by main()


def run(argv, cwd, timeout=300):
    """Runs argv through the launcher; returns (exit status, wall s, cpu s, peak KiB)."""
    report = os.path.join(tempfile.gettempdir(), "tessel-bench-%d.report" % os.getpid())
    with open(os.devnull, "wb") as null:
        try:
            subprocess.run([LAUNCH, report] + argv, cwd=cwd, stdout=null, stderr=null,
                           env=dict(os.environ, SOURCE_DATE_EPOCH="0"), timeout=timeout)
        except subprocess.TimeoutExpired:
            return 124, float(timeout), float(timeout), 0
    with open(report) as f:
        code, wall, cpu, peak = f.read().split()
    os.unlink(report)
    return int(code), float(wall), float(cpu), int(peak)


def build_launcher(out_dir):
    exe = os.path.join(out_dir, "launch")
    subprocess.run(["c++", "-std=c++20", "-O2", "-o", exe, os.path.join(HERE, "launch.cpp")],
                   check=True)
    return exe


def build_floor(out_dir):
    """The floor links pugixml as tessel-import does: the static library when there is one."""
    exe = os.path.join(out_dir, "floor")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "pugixml"],
                           capture_output=True, text=True).stdout.split() or ["-lpugixml"]
    libdirs = [f[2:] for f in flags if f.startswith("-L")] + ["/usr/lib/x86_64-linux-gnu", "/usr/lib"]
    static = next((os.path.join(d, "libpugixml.a") for d in libdirs
                   if os.path.isfile(os.path.join(d, "libpugixml.a"))), None)
    if static:
        flags = [f for f in flags if not f.startswith("-l")] + [static]
    subprocess.run(["c++", "-std=c++20", "-O2", "-o", exe, os.path.join(HERE, "floor.cpp")] + flags,
                   check=True)
    return exe


INSTRUCTIONS = None  # how instructions are counted: "perf", "valgrind" or None


def instruction_counter():
    """perf when the machine exposes the counter (virtual machines often do not), else valgrind."""
    if shutil.which("perf"):
        p = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "true"],
                           capture_output=True, text=True)
        if p.returncode == 0 and re.match(r"^\d+,", p.stderr.strip().splitlines()[-1]):
            return "perf"
    if shutil.which("valgrind"):
        return "valgrind"
    return None


def count_instructions(argv, cwd):
    """Instructions the program executes in user space (all its threads); None if not counted."""
    log = os.path.join(tempfile.gettempdir(), "tessel-bench-%d.count" % os.getpid())
    if INSTRUCTIONS == "perf":
        wrap = ["perf", "stat", "-x,", "-e", "instructions:u", "-o", log, "--"]
        pattern = re.compile(r"^(\d+),[^,]*,instructions")
    else:
        wrap = ["valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null",
                "--log-file=" + log]
        pattern = re.compile(r"I\s+refs:\s+([\d,]+)")
    with open(os.devnull, "wb") as null:
        subprocess.run(wrap + argv, cwd=cwd, stdout=null, stderr=null,
                       env=dict(os.environ, SOURCE_DATE_EPOCH="0"), timeout=1800)
    count = None
    with open(log) as f:
        for line in f:
            m = pattern.search(line)
            if m:
                count = int(m.group(1).replace(",", ""))
    os.unlink(log)
    return count


def files_read(tessel, case_dir, entry):
    """The files one import reads, from its -v lines; None when it fails."""
    p = subprocess.run([tessel, "-v", "--reproducible", "--timeout", "5", "-o", os.devnull, entry],
                       cwd=case_dir, capture_output=True, text=True,
                       env=dict(os.environ, SOURCE_DATE_EPOCH="0"), timeout=300)
    if p.returncode != 0:
        return None
    files = []
    for line in p.stderr.splitlines():
        m = LOADED.match(line)
        if m:
            if "://" in m.group(1):
                return None  # not an offline case
            files.append(m.group(1))
    return files


def corpus_cases():
    cases = []
    with open(os.path.join(CORPUS, "MANIFEST.tsv"), encoding="utf-8") as f:
        for line in f.read().splitlines()[1:]:
            fields = line.split("\t")
            if len(fields) >= 2 and os.path.isfile(os.path.join(CORPUS, fields[0], fields[1])):
                cases.append((fields[0], os.path.join(CORPUS, fields[0]), fields[1]))
    return cases


def measure(tools, runs, counted=()):
    """tools: name -> list of (argv, cwd); each run runs the whole list in sequence.
    The tools named in counted also get their instructions counted, once."""
    results = {name: [] for name in tools}
    for _ in range(runs):
        for name, steps in tools.items():
            wall = cpu = 0.0
            peak = 0
            ok = True
            for argv, cwd in steps:
                rc, w, c, m = run(argv, cwd)
                wall, cpu, peak = wall + w, cpu + c, max(peak, m)
                ok = ok and rc == 0
            results[name].append((wall, cpu, peak, ok))
    summary = {}
    for name, rows in results.items():
        summary[name] = dict(wall=statistics.median(r[0] for r in rows),
                             cpu=statistics.median(r[1] for r in rows),
                             peak=max(r[2] for r in rows), ok=all(r[3] for r in rows),
                             instructions=None)
        if name in counted and INSTRUCTIONS:
            counts = [count_instructions(argv, cwd) for argv, cwd in tools[name]]
            if all(c is not None for c in counts):
                summary[name]["instructions"] = sum(counts)
    return summary


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"),
                    help="build folder holding cli/tessel-import (a Release build)")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--cases", help="comma-separated corpus cases (default: all over 1 MB)")
    ap.add_argument("--no-synthetic", action="store_true")
    ap.add_argument("--no-sequence", action="store_true", help="skip the whole-corpus sequence")
    ap.add_argument("--no-instructions", action="store_true", help="count no instructions")
    args = ap.parse_args()
    global INSTRUCTIONS
    INSTRUCTIONS = None if args.no_instructions else instruction_counter()
    counted = ("tessel", "floor")

    tessel = os.path.abspath(os.path.join(args.build, "cli", "tessel-import"))
    if not os.access(tessel, os.X_OK):
        sys.exit("no %s; build it first" % tessel)
    wsdl2h = shutil.which("wsdl2h")
    work = tempfile.mkdtemp(prefix="tessel-bench-")
    floor = build_floor(work)
    global LAUNCH
    LAUNCH = build_launcher(work)

    def tools_for(cases):
        """cases: list of (dir, entry, files)."""
        tools = {"tessel": [([tessel, "--reproducible", "-o", os.devnull, e], d) for d, e, _ in cases],
                 "floor": [([floor] + fs, d) for d, _, fs in cases]}
        if wsdl2h:
            out = os.path.join(work, "wsdl2h.h")
            tools["wsdl2h"] = [([wsdl2h, "-o", out, e], d) for d, e, _ in cases]
        return tools

    rows = []
    offline = []
    selected = set(args.cases.split(",")) if args.cases else None
    for name, case_dir, entry in corpus_cases():
        files = files_read(tessel, case_dir, entry)
        if files is None:
            continue
        size = sum(os.path.getsize(f) for f in files)
        offline.append((case_dir, entry, files))
        if (selected is None and size > 1_000_000) or (selected and name in selected):
            rows.append((name, len(files), size, measure(tools_for([(case_dir, entry, files)]),
                                                          args.runs, counted)))
    if not args.no_sequence:
        size = sum(sum(os.path.getsize(f) for f in fs) for _, _, fs in offline)
        rows.append(("whole corpus, %d cases in sequence" % len(offline),
                     sum(len(fs) for _, _, fs in offline), size,
                     measure(tools_for(offline), max(1, args.runs // 2), counted)))
    synthetic = {}
    if not args.no_synthetic:
        for n in SYNTHETIC_SIZES:
            path = os.path.join(work, "synthetic%d.wsdl" % n)
            subprocess.run([sys.executable, os.path.join(HERE, "synth.py"), str(n), path], check=True)
            r = measure(tools_for([(work, os.path.basename(path), [path])]), args.runs, counted)
            synthetic[n] = r
            rows.append(("synthetic, %d complex types" % n, 1, os.path.getsize(path), r))

    if INSTRUCTIONS:
        print("Instructions counted with %s (user space, all threads, one run each).\n" % INSTRUCTIONS)
    print("| case | files | input MB | tessel ms | floor ms | wsdl2h ms | tessel/floor | "
          "wsdl2h/tessel | tessel CPU ms | floor CPU ms | wsdl2h CPU ms | tessel Minstr | "
          "floor Minstr | instr tessel/floor | tessel peak MB | floor peak MB | peak/input |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    failures = []
    for name, nfiles, size, r in rows:
        t, f, w = r["tessel"], r["floor"], r.get("wsdl2h")
        peak_mb = t["peak"] / 1024
        cells = [name, str(nfiles), "%.2f" % (size / 1e6), "%.0f" % (t["wall"] * 1e3),
                 "%.0f" % (f["wall"] * 1e3), "%.0f" % (w["wall"] * 1e3) if w else "-",
                 "%.2f" % (t["wall"] / f["wall"]), "%.1f" % (w["wall"] / t["wall"]) if w else "-",
                 "%.0f" % (t["cpu"] * 1e3), "%.0f" % (f["cpu"] * 1e3),
                 "%.0f" % (w["cpu"] * 1e3) if w else "-",
                 "%.0f" % (t["instructions"] / 1e6) if t["instructions"] else "-",
                 "%.0f" % (f["instructions"] / 1e6) if f["instructions"] else "-",
                 "%.2f" % (t["instructions"] / f["instructions"])
                 if t["instructions"] and f["instructions"] else "-",
                 "%.1f" % peak_mb, "%.1f" % (f["peak"] / 1024), "%.1f" % (t["peak"] * 1024 / size)]
        print("| " + " | ".join(cells) + " |")
        if not t["ok"]:
            failures.append("%s: tessel-import failed" % name)
        if name.startswith("synthetic"):
            continue
        if t["wall"] > 2 * f["wall"]:
            failures.append("%s: wall time %.2f x the floor (goal: at most 2)" % (name, t["wall"] / f["wall"]))
        if w and w["wall"] < 5 * t["wall"]:
            failures.append("%s: only %.1f x faster than wsdl2h (goal: 5)" % (name, w["wall"] / t["wall"]))
        if t["peak"] * 1024 > 10 * size:
            failures.append("%s: peak memory %.1f x the input (goal: at most 10)" %
                            (name, t["peak"] * 1024 / size))
    if synthetic:
        lo, hi = synthetic[SYNTHETIC_SIZES[0]]["tessel"], synthetic[SYNTHETIC_SIZES[-1]]["tessel"]
        growth = (hi["wall"] / lo["wall"], hi["cpu"] / lo["cpu"], hi["peak"] / lo["peak"])
        print()
        print("Synthetic growth from %d to %d complex types: wall time x%.1f, CPU time x%.1f, "
              "peak memory x%.1f (goal: at most 20 each)" % ((SYNTHETIC_SIZES[0], SYNTHETIC_SIZES[-1]) + growth))
        if growth[0] > 20 or growth[2] > 20:
            failures.append("synthetic growth beyond 20 x")
    # The floor's heap is on 4 KB pages and tessel-import's on 2 MB pages: while
    # first touches of memory are expensive on the machine, the floor (and
    # wsdl2h) pay for it and tessel-import hardly does, and the ratios flatter it.
    per_mb = [r["floor"]["wall"] * 1e3 / (size / 1e6) for name, _, size, r in rows
              if not name.startswith(("synthetic", "whole")) and size > 1e6]
    floor_ms_per_mb = statistics.median(per_mb) if per_mb else 0
    if floor_ms_per_mb > SLOW_FLOOR_MS_PER_MB:
        print()
        print("Warning: the floor took %.1f ms per MB read (median; 2 to 4 on a quiet machine): "
              "the machine is busy, or first touches of memory are expensive on it now, and then "
              "the wall-time ratios flatter tessel-import, whose heap is on large pages. Take the "
              "table again later; the instruction counts hold." % floor_ms_per_mb)
    print()
    print("Goals missed:" if failures else "All goals met.")
    for f in failures:
        print("- " + f)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
