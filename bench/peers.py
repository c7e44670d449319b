#!/usr/bin/python3
"""Runs our kernels and the peers on the same pixels in one run, and writes
docs/performance.md (a table) and docs/performance.png (ns per pixel against
image size), with the machine it ran on.

    cmake --preset bench && cmake --build --preset bench -j
    /usr/bin/python3 bench/peers.py [--max-pixels N] [--min-time S]

Needs Debian's python3-matplotlib, python3-numpy and python3-skimage (for
/usr/bin/python3), octave with octave-image, liblcms2-dev, libopencv-dev and
libbenchmark-dev (`scripts/install-deps.sh bench` installs them). The pixels come from build/bench/bench/dump_pixels (uniform
sRGB, and their L*a*b* from the reference kernel); kernels_bench and
peers_bench (Google Benchmark) read the same file. scikit-image and Octave
are timed with their own clocks (best of several calls) on the same pixels.
Our paths are those compiled into kernels_bench (its table of paths, one per
instruction set of cmake/InstructionSets.cmake for this processor); a path
this CPU lacks shows no figures.
"""
import argparse
import json
import os
import platform
import subprocess
import sys
import tempfile
import time

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench", "bench")


# The machine is shared: each figure is the median of a few repetitions.
REPETITIONS = 3


def sizes(max_pixels):
    n, out = 1, []
    while n <= max_pixels:
        out.append(n)
        n *= 16
    return out


# The small calls of kernels_bench (kSmallCallSizes there), besides 1, 16 and 256.
SMALL_CALLS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 64, 256]


def compiled_paths(binary):
    """The names of the paths compiled into kernels_bench, plainest first, as
    its table of paths orders them: it registers one BM_Divide/<path> per row,
    whether this CPU has the path or not (such a run is skipped)."""
    out = subprocess.run([binary, "--benchmark_list_tests"], check=True, capture_output=True,
                         text=True).stdout
    paths = [line.split("/", 1)[1] for line in out.splitlines() if line.startswith("BM_Divide/")]
    if not paths:
        sys.exit("%s lists no BM_Divide/<path> benchmarks" % binary)
    return paths


# How the document writes the names of the instruction sets; any other path
# appears under its own name.
PATH_LABELS = {"avx2": "AVX2", "avx512": "AVX-512", "neon": "NEON"}


def path_label(path):
    return PATH_LABELS.get(path, path)


def run_google_benchmark(binary, pixel_file, min_time, max_pixels):
    env = dict(os.environ, COLOUR_BENCH_PIXELS=pixel_file)
    allowed = "|".join("/%d$" % n for n in sorted(set(sizes(max_pixels) + SMALL_CALLS)))
    out = subprocess.run(
        [binary, "--benchmark_format=json", "--benchmark_min_time=%g" % min_time,
         "--benchmark_repetitions=%d" % REPETITIONS, "--benchmark_report_aggregates_only=true",
         "--benchmark_filter=" + allowed],
        env=env, check=True, capture_output=True, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if "ns_per_pixel" not in b or b.get("aggregate_name") != "median":
            continue
        name, n = b["run_name"].rsplit("/", 1)  # BM_Ruvello/avx512, 4096
        # The counter is an inverted rate: seconds per pixel.
        results[(name, int(n))] = b["ns_per_pixel"] * 1e9
    return results


def run_breakdown(binary, min_time):
    """Powers alone, the platform's pow, divisions, the CPU query and the clock probe."""
    out = subprocess.run(
        [binary, "--benchmark_format=json", "--benchmark_min_time=%g" % min_time,
         "--benchmark_repetitions=%d" % REPETITIONS, "--benchmark_report_aggregates_only=true",
         "--benchmark_filter=BM_Power/|BM_PlatformPow|BM_Divide/|BM_AskTheCpu|BM_DependentFmas"],
        check=True, capture_output=True, text=True).stdout
    values = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        for counter in ("ns_per_value", "ns_per_fma"):
            if counter in b:
                values[b["run_name"]] = b[counter] * 1e9
        if b["run_name"] == "BM_AskTheCpu":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            values["BM_AskTheCpu"] = b["real_time"] * scale
    return values


def run_plugin_bench(binary, pixel_file, min_time):
    """The plug-in files through the stand-in host at 4 Mpixel (plugin_bench)."""
    env = dict(os.environ, COLOUR_BENCH_PIXELS=pixel_file)
    out = subprocess.run(
        [binary, "--benchmark_format=json", "--benchmark_min_time=%g" % max(min_time, 1.0),
         "--benchmark_repetitions=%d" % REPETITIONS, "--benchmark_report_aggregates_only=true"],
        env=env, check=True, capture_output=True, text=True).stdout
    return {b["run_name"]: b["ns_per_pixel"] * 1e9 for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median" and "ns_per_pixel" in b}


def arm_estimate():
    """The markdown section of bench/arm_estimate.py (llvm-mca's estimate of the
    64-bit Arm paths), or None where its tools are missing."""
    script = os.path.join(ROOT, "bench", "arm_estimate.py")
    if not os.path.exists(script):
        return None
    done = subprocess.run([sys.executable, script], capture_output=True, text=True)
    return done.stdout if done.returncode == 0 else None


def load_pixels(pixel_file):
    with open(pixel_file, "rb") as f:
        n = int(np.fromfile(f, dtype=np.int64, count=1)[0])
        srgb = np.fromfile(f, dtype=np.float64, count=3 * n).reshape(3, n)
        lab = np.fromfile(f, dtype=np.float64, count=3 * n).reshape(3, n)
    return n, srgb, lab


def best_time(call, n):
    """Best of several calls (at least 3, or 0.2 s in all), in ns per pixel."""
    best, spent, calls = float("inf"), 0.0, 0
    while calls < 3 or (spent < 0.2 and calls < 1000):
        start = time.perf_counter()
        call()
        elapsed = time.perf_counter() - start
        best = min(best, elapsed)
        spent += elapsed
        calls += 1
        if elapsed > 2.0:
            break
    return best * 1e9 / n


def run_skimage(srgb, lab, max_pixels):
    from skimage import color
    results = {}
    for n in sizes(max_pixels):
        rgb_image = np.ascontiguousarray(srgb[:, :n].T.reshape(n, 1, 3))
        lab_image = np.ascontiguousarray(lab[:, :n].T.reshape(n, 1, 3))
        results[("skimage/Ruvello_peer", n)] = best_time(lambda: color.rgb2lab(rgb_image), n)
        results[("skimage/Strandol_peer", n)] = best_time(lambda: color.lab2rgb(lab_image), n)
    return results


OCTAVE_SCRIPT = r"""
pkg load image
f = fopen('%(file)s', 'r'); n = fread(f, 1, 'int64');
srgb = reshape(fread(f, 3 * n, 'double'), n, 3);
lab = reshape(fread(f, 3 * n, 'double'), n, 3); fclose(f);
for m = [%(sizes)s]
  img = reshape(srgb(1:m, :), m, 1, 3); limg = reshape(lab(1:m, :), m, 1, 3);
  for k = 1:2
    best = inf; spent = 0; calls = 0;
    while calls < 3 || (spent < 0.2 && calls < 1000)
      t = tic; if k == 1, out = rgb2lab(img); else, out = lab2rgb(limg); end; e = toc(t);
      best = min(best, e); spent = spent + e; calls = calls + 1;
      if e > 2, break; end
    end
    printf('%%d %%d %%.6g\n', k, m, best * 1e9 / m);
  end
end
"""


def run_octave(pixel_file, max_pixels):
    script = OCTAVE_SCRIPT % {"file": pixel_file,
                              "sizes": " ".join(str(n) for n in sizes(max_pixels))}
    out = subprocess.run(["octave-cli", "--no-gui", "--quiet", "--eval", script],
                         check=True, capture_output=True, text=True).stdout
    results = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] in ("1", "2"):
            name = "octave/Ruvello_peer" if parts[0] == "1" else "octave/Strandol_peer"
            results[(name, int(parts[1]))] = float(parts[2])
    return results


def machine_description():
    # A virtual machine's CPU may name only its maker ("AMD EPYC"): the
    # family and model numbers tell its generation.
    fields = {}
    with open("/proc/cpuinfo") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields.setdefault(key.strip(), value.strip())
    model = fields.get("model name", "unknown CPU")
    if "cpu family" in fields and "model" in fields:
        model += " (family %s, model %s)" % (fields["cpu family"], fields["model"])
    cores = os.cpu_count()
    compiler = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    virtual = "virtual machine" if "hypervisor" in open("/proc/cpuinfo").read() else "bare metal"
    return "%s, %d logical CPUs (%s), %s, %s, compiler %s" % (
        model, cores, virtual, platform.system(), platform.release(), compiler)


def series(paths):
    """The columns of the size tables and the plot's lines: (label, key prefix),
    our paths from the fastest."""
    return [("ours, %s" % path_label(p), "BM_{k}/%s" % p) for p in reversed(paths)] + [
        ("ours, chosen per call", "BM_{k}/chosen"),
        ("reference (platform pow)", "BM_{k}/reference"),
        ("OpenCV float32, 1 thread", "BM_OpenCv/{k}_peer"),
        ("LittleCMS 2, double planar", "BM_LittleCms/{k}_peer"),
        ("scikit-image", "skimage/{k}_peer"),
        ("Octave image package", "octave/{k}_peer"),
    ]


def nominal_ghz():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name") and "GHz" in line:
                try:
                    return float(line.rsplit("@", 1)[1].strip().replace("GHz", ""))
                except (IndexError, ValueError):
                    return None
    return None


def breakdown_lines(results, breakdown, paths):
    fma_ns = breakdown.get("BM_DependentFmas")
    nominal = nominal_ghz()
    ghz = nominal or (4.0 / fma_ns if fma_ns else None)
    lines = ["## Where the time goes", ""]
    if nominal:
        lines += ["Cycles below are at the CPU's nominal %.2f GHz. A chain of dependent fused"
                  " multiply-adds (4 cycles each) ran at %s ns each in this run, which would mean"
                  " %s GHz: a virtual machine's clock under other load varies, so the cycle figures"
                  " are estimates; the ns are measured." % (
                      nominal, "%.2f" % fma_ns if fma_ns else "?",
                      "%.2f" % (4.0 / fma_ns) if fma_ns else "?"), ""]
    elif ghz:
        lines += ["The CPU does not name its clock: cycles below are at %.2f GHz, the rate that a"
                  " chain of dependent fused multiply-adds (4 cycles each) implies, at %.2f ns"
                  " each in this run. A virtual machine's clock under other load varies, so the"
                  " cycle figures are estimates; the ns are measured." % (ghz, fma_ns), ""]
    ask = breakdown.get("BM_AskTheCpu")
    if ask:
        lines += ["Asking the CPU for the path (CPUID and XGETBV) costs %.0f ns here (a virtual"
                  " machine traps CPUID): the kernels ask on a process's first call and keep the"
                  " answer." % ask, ""]
    lines += ["Each power alone, per value (65536 values of its kernel domain, in cache), and the"
              " platform's `pow` for comparison:", "",
              "| power | %s | cycles, fastest path |" % " | ".join(
                  "%s ns" % path_label(p) for p in paths),
              "|---|" + "---:|" * (len(paths) + 1)]
    names = [("linearise", "pow(x, 2.4)"), ("compand", "pow(t, 0.3333333333333333)"),
             ("decompand", "pow(s, 3)"), ("encode", "pow(v, 0.4166666666666667)"),
             ("decompand_out_of_gamut", "pow(s, 3), out of gamut"),
             ("encode_out_of_gamut", "pow(v, 0.4166666666666667), out of gamut")]
    for key, label in names:
        v = [breakdown.get("BM_Power/%s_%s" % (key, p)) for p in paths]
        fastest = min((x for x in v if x), default=None)
        cyc = "%.1f" % (fastest * ghz) if (fastest and ghz) else "-"
        lines.append("| %s | %s | %s |" % (label, " | ".join("%.1f" % x if x else "-" for x in v), cyc))
    for key, label in (("pow2_4", "platform pow(x, 2.4)"), ("cube", "platform pow(s, 3)")):
        v = breakdown.get("BM_PlatformPow/%s" % key)
        if v:
            cells = ["%.1f" % v] + ["-"] * (len(paths) - 1)  # the other paths' columns
            lines.append("| %s | %s | %s |" % (label, " | ".join(cells),
                                               "%.1f" % (v * ghz) if ghz else "-"))
    v = [breakdown.get("BM_Divide/%s" % p) for p in paths]
    if any(v):
        fastest = min((x for x in v if x), default=None)
        cyc = "%.1f" % (fastest * ghz) if (fastest and ghz) else "-"
        lines.append("| IEEE division | %s | %s |" % (" | ".join("%.1f" % x if x else "-" for x in v), cyc))
    lines.append("")
    lines += ["The kernels divide as their formulas do: Ruvello 5 to 8 times per pixel (the"
              " linear branch's division only in registers where a lane takes it), Strandol 3 to"
              " 6 times. A vector division costs about as much per value as a scalar one, so"
              " the divisions alone take a fixed share off any speed-up.", ""]
    n = 65536
    # The fastest of the paths beyond the plainest that ran.
    vector = paths[1:] or paths
    path = next((p for p in reversed(vector) if ("BM_Ruvello/%s" % p, n) in results), vector[0])
    lines += ["Per pixel at %d pixels, %s path: three of each of the kernel's two powers, and"
              " the rest (loads, range check, the linear steps and matrix, selects, NaN check,"
              " stores) as the difference to the measured kernel:" % (n, path_label(path)), "",
              "| kernel | measured ns | powers ns | rest ns | measured cycles | powers cycles | rest cycles |",
              "|---|---:|---:|---:|---:|---:|---:|"]
    for kernel, first, second in (("Ruvello", "linearise", "compand"),
                                  ("Strandol", "decompand", "encode")):
        total = results.get(("BM_%s/%s" % (kernel, path), n))
        p1 = breakdown.get("BM_Power/%s_%s" % (first, path))
        p2 = breakdown.get("BM_Power/%s_%s" % (second, path))
        if total and p1 and p2 and ghz:
            powers = 3 * p1 + 3 * p2
            lines.append("| %s | %.1f | %.1f | %.1f | %.0f | %.0f | %.0f |" % (
                kernel, total, powers, total - powers, total * ghz, powers * ghz,
                (total - powers) * ghz))
    lines.append("")
    return lines


def small_call_lines(results):
    """Our kernels as the plug-ins call them against the reference kernel, per call size."""
    lines = ["## Small calls", "",
             "ns per pixel of our kernels as the plug-ins call them (the path chosen once per"
             " process) and of the reference kernel, and the reference's time divided by ours"
             " (above 1: ours is faster):", "",
             "| pixels | Vorlisk ours | Vorlisk reference | ratio | Tamberin ours | Tamberin reference | ratio |",
             "|---:|---:|---:|---:|---:|---:|---:|"]
    for n in SMALL_CALLS:
        row = []
        for kernel in ("Ruvello", "Strandol"):
            ours = results.get(("BM_%s/chosen" % kernel, n))
            ref = results.get(("BM_%s/reference" % kernel, n))
            row += ["%.1f" % ours if ours else "-", "%.1f" % ref if ref else "-",
                    "%.2f" % (ref / ours) if ours and ref else "-"]
        lines.append("| %d | %s |" % (n, " | ".join(row)))
    lines.append("")
    return lines


def path_rows(paths):
    """Our paths from the fastest, as the rows of the tables below: (label, path)."""
    return [("ours, %s" % path_label(p), p) for p in reversed(paths)]


def against_reference_rows(results, benchmark, paths, uniform=None):
    """A row per path that ran `benchmark`: at 65536 and 1048576 pixels, ns per
    pixel, the reference kernel's time divided by the path's, and with `uniform`
    the path's time in that benchmark divided by its time here."""
    lines = []
    for label, path in path_rows(paths) + [("reference (platform pow)", "reference")]:
        row, ran = [], False
        for n in (65536, 1 << 20):
            ours = results.get(("%s/%s" % (benchmark, path), n))
            ref = results.get(("%s/reference" % benchmark, n))
            ran = ran or bool(ours)
            row += ["%.1f" % ours if ours else "-", "%.2f" % (ref / ours) if ours and ref else "-"]
            if uniform:
                other = results.get(("%s/%s" % (uniform, path), n))
                row.append("%.2f" % (other / ours) if ours and other else "-")
        if ran:
            lines.append("| %s | %s |" % (label, " | ".join(row)))
    return lines


def out_of_gamut_lines(results, paths):
    """Tamberin on uniform L*a*b* (mostly out of gamut) against the reference kernel."""
    lines = ["## Tamberin on out-of-gamut L*a*b*", "",
             "The tables above convert the L*a*b* values of in-gamut sRGB pixels. Here L* is"
             " uniform in [0, 100] and a*, b* in [-100, 100]: about 79% of these pixels lie"
             " outside the sRGB gamut and 16% have a linear component above 1.41, so more"
             " values take the powers' slower phases. ns per pixel, and the reference kernel's"
             " time divided by ours:", "",
             "| path | 65536 pixels | ratio | 1048576 pixels | ratio |", "|---|---:|---:|---:|---:|"]
    lines += against_reference_rows(results, "BM_StrandolOutOfGamut", paths)
    lines.append("")
    return lines


def eight_bit_lines(results, paths):
    """Vorlisk on 8-bit pixels (the table of linearised components) against the
    reference kernel on the same pixels and against the same path on uniform sRGB."""
    lines = ["## Vorlisk on 8-bit images", "",
             "Pixels as read from 8-bit files: every component k / 255 with k uniform in"
             " 0 .. 255. Our kernels take these components' linearised values from a table of"
             " 256 (the same bits as the powers), the reference kernel computes them. ns per"
             " pixel, the reference kernel's time on the same pixels divided by ours, and the"
             " same path's time on the uniform sRGB pixels above divided by its time here:", "",
             "| path | 65536 pixels | against the reference | against uniform sRGB"
             " | 1048576 pixels | against the reference | against uniform sRGB |",
             "|---|---:|---:|---:|---:|---:|---:|"]
    lines += against_reference_rows(results, "BM_Ruvello8Bit", paths, uniform="BM_Ruvello")
    lines.append("")
    return lines


def fastest_path(results, benchmark, n, paths):
    """The fastest of our paths that ran `benchmark` at n pixels: (label, ns)."""
    ran = [(results[("%s/%s" % (benchmark, path), n)], label) for label, path in path_rows(paths)
           if ("%s/%s" % (benchmark, path), n) in results]
    return (min(ran)[1], min(ran)[0]) if ran else (None, None)


def summary_lines(results, plugins, paths):
    """Our fastest path against the reference kernel and OpenCV at 65536 pixels,
    and the plug-in files against the reference build's at 4 Mpixel."""
    n = 65536
    lines = ["## In short", "",
             "At %d pixels (in cache), our fastest path against the reference kernel (the"
             " same steps with the platform's `pow`) and against OpenCV's `cvtColor` in float32"
             " on one thread, on the same pixels:" % n, "",
             "| conversion | our fastest path | ns per pixel | reference ns | times as fast"
             " | OpenCV float32 ns | ours / OpenCV |", "|---|---|---:|---:|---:|---:|---:|"]
    for label, benchmark, cv in (("Vorlisk", "BM_Ruvello", "BM_OpenCv/Ruvello_peer"),
                                 ("Tamberin", "BM_Strandol", "BM_OpenCv/Strandol_peer"),
                                 ("Vorlisk, 8-bit pixels", "BM_Ruvello8Bit", None)):
        path, ours = fastest_path(results, benchmark, n, paths)
        ref = results.get(("%s/reference" % benchmark, n))
        opencv = results.get((cv, n)) if cv else None
        if ours and ref:
            lines.append("| %s | %s | %.2f | %.1f | %.1f | %s | %s |" % (
                label, path, ours, ref, ref / ours, "%.2f" % opencv if opencv else "-",
                "%.2f" % (ours / opencv) if opencv else "-"))
    lines.append("")
    if plugins:
        lines += ["Through the plug-in files themselves (`bench/plugin_bench`: the stand-in host"
                  " calls the deliverable, gateway and floating-point environment included, on a"
                  " 2048x2048x3 image of the same pixels, into a result block the call before"
                  " touched, zeroed again as a new array is), against the reference build's"
                  " files:", "",
                  "| plug-in | ns per pixel | reference build ns | times as fast |",
                  "|---|---:|---:|---:|"]
        for name in ("Vorlisk", "Tamberin"):
            ours = plugins.get("BM_Plugin/%s_deliverable" % name)
            ref = plugins.get("BM_Plugin/%s_reference" % name)
            if ours and ref:
                lines.append("| %s | %.2f | %.1f | %.1f |" % (name, ours, ref, ref / ours))
        lines += ["", "At this size the planes no longer fit in the caches: every call reads 96 MB"
                  " and writes 96 MB (and the host zeroes the new result first), so memory takes a"
                  " share of the time that the in-cache figures above do not show.", ""]
    return lines


def write_report(results, breakdown, paths, max_pixels, machine, command, docs, plugins=None,
                 arm=None):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    ns = sizes(max_pixels)
    columns = series(paths)
    fig, axes = plt.subplots(1, 2, figsize=(13, 5.2), sharey=True)
    lines = ["# Performance", "",
             "Measured in one run by `%s` on %s, %s." % (command, machine,
                                                         time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())),
             "The machine is shared and noisy: compare within one run only.", ""]
    for axis, kernel, title in ((axes[0], "Ruvello", "Vorlisk (sRGB to L*a*b*)"),
                                (axes[1], "Strandol", "Tamberin (L*a*b* to sRGB)")):
        lines += ["## %s" % title, "", "ns per pixel:", "",
                  "| image size (pixels) | " + " | ".join(label for label, _ in columns) + " |",
                  "|---:|" + "---:|" * len(columns)]
        for n in ns:
            row = []
            for _, key in columns:
                value = results.get((key.format(k=kernel), n))
                row.append("%.1f" % value if value is not None else "-")
            lines.append("| %d | %s |" % (n, " | ".join(row)))
        lines.append("")
        big = ns[-1]
        ref = results.get(("BM_%s/reference" % kernel, big))
        cv = results.get(("BM_OpenCv/%s_peer" % kernel, big))
        for label, key in columns[:len(paths) - 1]:  # the paths beyond the plainest
            ours = results.get((key.format(k=kernel), big))
            if ours and ref:
                lines.append("- %s at %d pixels: %.1f times as fast as the reference kernel%s." % (
                    label, big, ref / ours,
                    "; %.2f times OpenCV's time per pixel" % (ours / cv) if cv else ""))
        lines.append("")
        for label, key in columns:
            xs = [n for n in ns if (key.format(k=kernel), n) in results]
            if xs:
                axis.plot(xs, [results[(key.format(k=kernel), n)] for n in xs], marker="o", label=label)
        axis.set_xscale("log")
        axis.set_yscale("log")
        axis.set_xlabel("image size (pixels)")
        axis.set_title(title)
        axis.grid(True, which="both", alpha=0.3)
    axes[0].set_ylabel("ns per pixel (lower is faster)")
    axes[1].legend(fontsize=8, loc="upper right")
    fig.suptitle(machine, fontsize=8)
    fig.tight_layout()
    os.makedirs(docs, exist_ok=True)
    fig.savefig(os.path.join(docs, "performance.png"), dpi=110)
    lines += ["![ns per pixel against image size](performance.png)", ""]
    lines[5:5] = summary_lines(results, plugins or {}, paths)
    lines += small_call_lines(results)
    lines += out_of_gamut_lines(results, paths)
    lines += eight_bit_lines(results, paths)
    lines += breakdown_lines(results, breakdown, paths)
    if arm:
        lines += arm.rstrip("\n").split("\n") + [""]
    lines += ["The measurements that led to this design, each side by side with the code before"
              " it, are in [performance-history.md](performance-history.md).", ""]
    report = os.path.join(docs, "performance.md")
    text = "\n".join(lines)
    # The section of bench/octave_bench.sh stays as that script wrote it.
    if os.path.exists(report):
        from octave_report import octave_section, with_octave_section
        with open(report) as f:
            kept = octave_section(f.read())
        if kept:
            text = with_octave_section(text, kept)
    with open(report, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--max-pixels", type=int, default=1 << 24)
    parser.add_argument("--min-time", type=float, default=0.3)
    parser.add_argument("--docs", default=os.path.join(ROOT, "docs"))
    args = parser.parse_args()
    command = "/usr/bin/python3 bench/peers.py" + (
        " --max-pixels %d" % args.max_pixels if args.max_pixels != 1 << 24 else "")
    with tempfile.TemporaryDirectory() as tmp:
        pixel_file = os.path.join(tmp, "pixels.bin")
        subprocess.run([os.path.join(BUILD, "dump_pixels"), pixel_file, str(args.max_pixels)],
                       check=True)
        paths = compiled_paths(os.path.join(BUILD, "kernels_bench"))
        results = {}
        print("running the breakdown", file=sys.stderr)
        breakdown = run_breakdown(os.path.join(BUILD, "kernels_bench"), args.min_time)
        for binary in ("kernels_bench", "peers_bench"):
            print("running", binary, file=sys.stderr)
            results.update(run_google_benchmark(os.path.join(BUILD, binary), pixel_file,
                                                args.min_time, args.max_pixels))
        print("running scikit-image", file=sys.stderr)
        n, srgb, lab = load_pixels(pixel_file)
        results.update(run_skimage(srgb, lab, args.max_pixels))
        del srgb, lab
        print("running octave", file=sys.stderr)
        results.update(run_octave(pixel_file, args.max_pixels))
        plugins = {}
        if os.path.exists(os.path.join(BUILD, "plugin_bench")):
            print("running plugin_bench", file=sys.stderr)
            plugins = run_plugin_bench(os.path.join(BUILD, "plugin_bench"), pixel_file,
                                       args.min_time)
    print("running the Arm estimate", file=sys.stderr)
    write_report(results, breakdown, paths, args.max_pixels, machine_description(), command,
                 args.docs, plugins, arm_estimate())
    print("wrote", os.path.join(args.docs, "performance.md"), file=sys.stderr)


if __name__ == "__main__":
    main()
