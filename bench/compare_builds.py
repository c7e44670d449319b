#!/usr/bin/python3
"""Times the same benchmarks of two builds side by side in one run: the
kernels_bench (or plugin_bench) of an earlier commit and of this one, run
in turns on one core, each round a few repetitions, and prints each
benchmark's median per build and the ratio (below 1: the second is faster),
with the least and the largest ratio of the two builds within one round.

    bench/compare_builds.py OLD_BINARY NEW_BINARY FILTER [--rounds N] [--core C]
                            [--old-env VARIABLE=VALUE ...]

For example, with the earlier commit's bench preset built in a worktree:

    git worktree add ../before <commit> && (cd ../before && cmake --preset bench &&
        cmake --build --preset bench --target kernels_bench)
    bench/compare_builds.py ../before/build/bench/bench/kernels_bench \\
        build/bench/bench/kernels_bench 'BM_(Ruvello|Strandol)/avx512/65536$'

--old-env sets a variable for the old side's runs only: with this commit's
plugin_bench on both sides, COLOUR_PLUGIN_DIR=<the old build's
deliverables/linux> times the old plug-in files (the reference build's
files are the same on both sides).

Taking turns puts both builds under the same load, which a shared machine
changes from minute to minute, and each goes first in every other round;
the figure is the median of every round's median. Use an even number of
rounds.
"""
import argparse
import json
import os
import statistics
import subprocess


def run(binary, filter_, core, min_time, repetitions, env=None):
    """{benchmark name: median ns per pixel or per value} of one run."""
    out = subprocess.run(
        ["taskset", "-c", str(core), binary, "--benchmark_format=json",
         "--benchmark_filter=" + filter_, "--benchmark_min_time=%g" % min_time,
         "--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True, env=env).stdout
    values = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        for counter in ("ns_per_pixel", "ns_per_value"):
            if counter in b:
                values[b["run_name"]] = b[counter] * 1e9  # the counter is in seconds
    return values


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("filter")
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--core", type=int, default=1)
    parser.add_argument("--min-time", type=float, default=0.2)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--old-env", action="append", default=[])
    args = parser.parse_args()
    environments = {"old": dict(os.environ), "new": dict(os.environ)}
    for setting in args.old_env:
        variable, value = setting.split("=", 1)
        environments["old"][variable] = value
    rounds = {"old": [], "new": []}
    for round_number in range(args.rounds):
        # Each build goes first in every other round: on a shared machine the
        # second of two runs in a row was measured up to a quarter slower
        # than the first with one binary on both sides.
        order = ("old", "new") if round_number % 2 == 0 else ("new", "old")
        for side in order:
            rounds[side].append(run(getattr(args, side), args.filter, args.core, args.min_time,
                                    args.repetitions, environments[side]))
    names = [n for n in rounds["new"][0] if n in rounds["old"][0]]
    print("| benchmark | old | new | new / old | per round, least to most |")
    print("|---|---:|---:|---:|---:|")
    for name in names:
        old = statistics.median(r[name] for r in rounds["old"] if name in r)
        new = statistics.median(r[name] for r in rounds["new"] if name in r)
        # The spread: the ratio of the two builds' figures within each round.
        ratios = [n[name] / o[name] for o, n in zip(rounds["old"], rounds["new"])
                  if name in o and name in n]
        print("| %s | %.3f | %.3f | %.3f | %.3f to %.3f |" % (
            name, old, new, new / old, min(ratios), max(ratios)))


if __name__ == "__main__":
    main()
