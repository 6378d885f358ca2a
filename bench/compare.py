#!/usr/bin/env python3
"""Two builds of tessel-import side by side: A and B run in turn RUNS times on
each corpus case over 1 MB (or the named ones); prints median wall and CPU
time, peak memory, the instructions each executes and B's ratios to A.

    bench/compare.py BUILD_A BUILD_B [--runs N] [--cases a,b,...] [--no-instructions]

A build is a folder holding cli/tessel-import. Use it to decide whether a
change pays: the load of the machine falls on both alike, and instruction
counts do not move with it.
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("a")
    ap.add_argument("b")
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--cases", help="comma-separated corpus cases (default: all over 1 MB)")
    ap.add_argument("--no-instructions", action="store_true")
    args = ap.parse_args()
    exes = []
    for build in (args.a, args.b):
        exe = os.path.abspath(os.path.join(build, "cli", "tessel-import"))
        if not os.access(exe, os.X_OK):
            sys.exit("no %s; build it first" % exe)
        exes.append(exe)
    bench.LAUNCH = bench.build_launcher(tempfile.mkdtemp(prefix="tessel-compare-"))
    bench.INSTRUCTIONS = None if args.no_instructions else bench.instruction_counter()
    selected = set(args.cases.split(",")) if args.cases else None

    print("| case | A ms | B ms | B/A wall | A CPU ms | B CPU ms | B/A CPU | A Minstr | B Minstr | "
          "B/A instr | A peak MB | B peak MB |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for name, case_dir, entry in bench.corpus_cases():
        if selected is not None and name not in selected:
            continue
        files = bench.files_read(exes[0], case_dir, entry)
        if files is None:
            continue
        if selected is None and sum(os.path.getsize(f) for f in files) <= 1_000_000:
            continue
        tools = {key: [([exe, "--reproducible", "-o", os.devnull, entry], case_dir)]
                 for key, exe in zip("AB", exes)}
        r = bench.measure(tools, args.runs, counted=("A", "B"))
        a, b = r["A"], r["B"]
        ia, ib = a["instructions"], b["instructions"]
        print("| " + " | ".join([
            name, "%.0f" % (a["wall"] * 1e3), "%.0f" % (b["wall"] * 1e3), "%.2f" % (b["wall"] / a["wall"]),
            "%.0f" % (a["cpu"] * 1e3), "%.0f" % (b["cpu"] * 1e3), "%.2f" % (b["cpu"] / a["cpu"]),
            "%.0f" % (ia / 1e6) if ia else "-", "%.0f" % (ib / 1e6) if ib else "-",
            "%.3f" % (ib / ia) if ia and ib else "-",
            "%.1f" % (a["peak"] / 1024), "%.1f" % (b["peak"] / 1024)]) + " |")
        if not (a["ok"] and b["ok"]):
            print("  (a run of %s failed)" % name)


if __name__ == "__main__":
    main()
