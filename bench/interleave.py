#!/usr/bin/env python3
"""Any commands side by side: each runs in turn RUNS times in FOLDER
(interleaved, so that the load of the machine falls on all alike), through
the benchmark's launcher; prints the median wall and CPU (user + system) time
of each, in ms, and its peak memory.

    bench/interleave.py FOLDER RUNS NAME=COMMAND [NAME=COMMAND ...]

A COMMAND may start with VAR=VALUE settings for its environment (every
command runs through env(1), so that all pay the same), e.g.

    bench/interleave.py ../shared/corpus/netsuite 30 \\
        "glibc=$PWD/build-release/cli/tessel-import -q -o /dev/null netsuite.wsdl" \\
        "mimalloc=LD_PRELOAD=/usr/lib/x86_64-linux-gnu/libmimalloc.so.2 \\
                  $PWD/build-notune/cli/tessel-import -q -o /dev/null netsuite.wsdl"
"""
import os
import shlex
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    folder, runs = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    tools = {}
    for spec in sys.argv[3:]:
        name, _, command = spec.partition("=")
        if not name or not command.strip():
            sys.exit("not NAME=COMMAND: %s" % spec)
        tools[name] = [(["env"] + shlex.split(command), folder)]
    bench.LAUNCH = bench.build_launcher(tempfile.mkdtemp(prefix="tessel-interleave-"))
    summary = bench.measure(tools, runs)
    print("| command | wall ms | CPU ms | peak MB |")
    print("|---|---:|---:|---:|")
    for name, s in summary.items():
        print("| %s | %.1f | %.1f | %.1f |%s" % (name, s["wall"] * 1e3, s["cpu"] * 1e3,
                                              s["peak"] / 1024, "" if s["ok"] else " failed"))


if __name__ == "__main__":
    main()
