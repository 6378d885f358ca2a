#!/usr/bin/env python3
"""Any commands side by side: each runs in turn RUNS times in FOLDER
(interleaved, so that the load of the machine falls on all alike); prints the
median wall and CPU (user + system) time of each, in ms.

    bench/interleave.py FOLDER RUNS NAME=COMMAND [NAME=COMMAND ...]

A COMMAND may start with VAR=VALUE settings for its environment, e.g.

    bench/interleave.py ../shared/corpus/netsuite 30 \\
        "glibc=$PWD/build-release/cli/tessel-import -q -o /dev/null netsuite.wsdl" \\
        "mimalloc=LD_PRELOAD=/usr/lib/x86_64-linux-gnu/libmimalloc.so.2 \\
                  $PWD/build-notune/cli/tessel-import -q -o /dev/null netsuite.wsdl"

Standard output and error of the commands are dropped; a command that fails
stops the run.
"""
import os
import shlex
import statistics
import sys
import time


def parse(spec):
    name, _, command = spec.partition("=")
    argv = shlex.split(command)
    env = dict(os.environ)
    while argv and "=" in argv[0] and not argv[0].startswith(("/", ".")):
        var, _, value = argv.pop(0).partition("=")
        env[var] = value
    if not name or not argv:
        sys.exit("not NAME=COMMAND: %s" % spec)
    return name, argv, env


def run(folder, argv, env):
    devnull = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            os.chdir(folder)
            os.dup2(devnull, 1)
            os.dup2(devnull, 2)
            os.execvpe(argv[0], argv, env)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(devnull)
    if status != 0:
        sys.exit("%s failed (status %d)" % (" ".join(argv), status))
    return wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    folder, runs = sys.argv[1], int(sys.argv[2])
    commands = [parse(a) for a in sys.argv[3:]]
    times = {name: ([], []) for name, _, _ in commands}
    for _ in range(runs):
        for name, argv, env in commands:
            wall, cpu = run(folder, argv, env)
            times[name][0].append(wall)
            times[name][1].append(cpu)
    print("| command | wall ms | CPU ms |")
    print("|---|---:|---:|")
    for name, _, _ in commands:
        wall, cpu = times[name]
        print("| %s | %.1f | %.1f |" % (name, statistics.median(wall), statistics.median(cpu)))


if __name__ == "__main__":
    main()
