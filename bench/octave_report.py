#!/usr/bin/env python3
"""Writes the results of bench/octave_bench.m (its comma-separated file:
what, pixels, best and median ns per pixel) into docs/performance.md, as
its section "In GNU Octave" (in place of the one there, or before the
section on Vorlisk), and the plot docs/performance-octave.png. Run by
bench/octave_bench.sh; bench/peers.py keeps the section when it rewrites
the file. Needs Debian's python3-matplotlib."""

import argparse
import datetime
import os
import re
import subprocess
import sys

HEADING = "## In GNU Octave"
SIZES_LABEL = {1: "1", 4096: "64²", 262144: "512²", 4194304: "2048²", 16777216: "4096²"}


def octave_section(text):
    """The section of text that this script writes, or ''."""
    match = re.search(r"^%s\b.*?(?=^## |\Z)" % re.escape(HEADING), text, re.M | re.S)
    return match.group(0) if match else ""


def with_octave_section(text, section):
    """text with its Octave section replaced by section, or section put
    before the section on Vorlisk when there is none."""
    old = octave_section(text)
    if old:
        return text.replace(old, section)
    anchor = text.find("## Vorlisk")
    if anchor < 0:
        return text.rstrip("\n") + "\n\n" + section
    return text[:anchor] + section + text[anchor:]


def read_results(path):
    results = {}
    with open(path) as f:
        for line in f:
            what, pixels, best, median = line.strip().split(",")
            results[(what, int(pixels))] = (float(best), float(median))
    return results


def octave_version():
    out = subprocess.run(["octave-cli", "--version"], capture_output=True, text=True).stdout
    return out.splitlines()[0] if out else "GNU Octave"


def cell(results, what, n):
    best, median = results[(what, n)]
    return "%.2f (+%.0f%%)" % (best, 100 * (median / best - 1))


def ratio(results, plugin, n):
    return results[(plugin + " .oct", n)][0] / results[(plugin + " .mex", n)][0]


def section_lines(results, sizes, machine, command, core, rounds):
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    lines = [
        HEADING + ": the .oct and the .mex files",
        "",
        "Measured by `%s` on %s, %s, %s: one octave-cli process pinned to core %d"
        " (`taskset`), the variants in turn, best of %d rounds; its time is Octave's"
        " `tic`/`toc` (the system's monotonic clock) around a batch of calls (one call"
        " from 2048² up), divided by the calls and the pixels. Each image is"
        " N×N×3 random sRGB (`Tamberin` takes `Vorlisk`'s result of it), and each"
        " call's result replaces the previous one in a variable, as in a user's"
        " script. `img * 1.5` is Octave's own operation on the same image, the"
        " least a call that returns a new array of that size costs in this host."
        % (command, machine, octave_version(), now, core, rounds),
        "",
        "ns per pixel, best of the rounds (in brackets the median's excess over it),"
        " and the .oct file's time over the .mex file's:",
        "",
        "| pixels | Vorlisk .oct | Vorlisk .mex | .oct / .mex | Tamberin .oct | Tamberin .mex"
        " | .oct / .mex | `img * 1.5` |",
        "|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for n in sizes:
        lines.append("| %s | %s | %s | %.2f | %s | %s | %.2f | %s |" % (
            SIZES_LABEL.get(n, str(n)), cell(results, "Vorlisk .oct", n),
            cell(results, "Vorlisk .mex", n), ratio(results, "Vorlisk", n),
            cell(results, "Tamberin .oct", n), cell(results, "Tamberin .mex", n),
            ratio(results, "Tamberin", n), cell(results, "img * 1.5", n)))
    lines += [
        "",
        "Through the mex interface Octave zeroes every new result and converts it to an"
        " Octave value when the call returns, and a result above glibc's mmap threshold"
        " (32 MiB, about 1.4 Mpixel of three planes) comes as fresh pages, each of which"
        " faults on its first write. The .oct files write into the array they return,"
        " not constructed beforehand, with transparent huge pages advised on its whole"
        " 2 MiB pages (where Linux offers them to memory that asks: `madvise` in"
        " `/sys/kernel/mm/transparent_hugepage/enabled`).",
        "",
        "A large spread at the largest sizes comes from the rounds whose result lands on"
        " memory that the system has to provide anew (on a virtual machine, guest memory"
        " that its host backs again at the first touch); the best of the rounds is the"
        " call on memory as a process that keeps converting images has it.",
        "",
        "![ns per pixel in GNU Octave against image size](performance-octave.png)",
        "",
    ]
    return lines


def plot(results, sizes, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import matplotlib.ticker

    fig, axes = plt.subplots(1, 2, figsize=(12, 4.8), sharey=True)
    for axis, plugin in zip(axes, ["Vorlisk", "Tamberin"]):
        for what, style in [(plugin + " .oct", "o-"), (plugin + " .mex", "s-"),
                            ("img * 1.5", "^--")]:
            axis.plot(sizes, [results[(what, n)][0] for n in sizes], style, label=what)
        axis.set_xscale("log")
        axis.set_yscale("log")
        axis.set_xticks(sizes)
        axis.set_xticklabels([SIZES_LABEL.get(n, str(n)) for n in sizes], fontsize=8)
        axis.xaxis.set_minor_locator(matplotlib.ticker.NullLocator())
        axis.set_xlabel("image size (pixels, N×N×3)")
        axis.set_title(plugin + " in GNU Octave, one core")
        axis.grid(True, which="both", alpha=0.3)
        axis.legend()
    axes[0].set_ylabel("ns per pixel (best of the rounds)")
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("results")
    parser.add_argument("docs")
    parser.add_argument("--core", type=int, required=True)
    parser.add_argument("--rounds", type=int, required=True)
    parser.add_argument("--command", required=True)
    args = parser.parse_args()
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from peers import machine_description

    results = read_results(args.results)
    sizes = sorted({n for (_, n) in results})
    report = os.path.join(args.docs, "performance.md")
    with open(report) as f:
        text = f.read()
    section = "\n".join(section_lines(results, sizes, machine_description(), args.command,
                                      args.core, args.rounds)) + "\n"
    with open(report, "w") as f:
        f.write(with_octave_section(text, section))
    plot(results, sizes, os.path.join(args.docs, "performance-octave.png"))
    print("wrote the section %r of %s and performance-octave.png" % (HEADING, report))


if __name__ == "__main__":
    main()
