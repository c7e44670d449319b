#!/usr/bin/python3
"""Estimates, without an Arm CPU, how much faster the NEON path of the fast
kernels and powers is than the scalar path on 64-bit Arm: cycles per pixel
(per value for the array power) from llvm-mca's static model of the
instructions that one iteration of the hot loop executes.

    /usr/bin/python3 bench/arm_estimate.py [--output FILE] [--work-dir DIR]

1. Builds the Arm code as the macOS Apple-silicon bundles are built (the
   compile commands of the release-macos-arm64 preset, for an aarch64 Linux
   target so that it runs under qemu), with bench/arm_trace_driver.cpp.
2. Runs the driver under qemu-aarch64 with a trace of every executed
   instruction's address, per path and per kernel, and cuts the trace at
   each visit of the hot loop's back-edge target: each piece is one
   iteration (a block of 16 registers of pixels for Ruvello, two registers
   for Strandol, or three registers of the array power) on the path its
   data took, calls included.
3. Runs llvm-mca on each distinct iteration for each CPU model, averages
   over the iterations, and prints a markdown section with cycles per pixel
   and the NEON/scalar ratio.

Needs Debian's clang, lld and llvm (clang++ and llvm-mca 14), qemu-user and
g++-aarch64-linux-gnu (the target's C library and start files), which
`scripts/install-deps.sh test` installs. qemu's own timings mean nothing
here: only the executed addresses are used.
"""
import argparse
import bisect
import collections
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SYSROOT = "/usr/aarch64-linux-gnu"
CPU_MODELS = ("apple-m1", "neoverse-n1")
PATHS = ("scalar", "neon")
MCA_ITERATIONS = 100

# The library's units get the compile options of the release-macos-arm64
# preset (CMake's Release -O3 -DNDEBUG, -fPIC, the project's options, the
# freestanding headers of the SDK-less macOS build); only the target
# differs, with the CPU that clang picks for arm64-apple-macos (apple-m1),
# so that the instructions are those of the shipped bundles.
LIBRARY_FLAGS = [
    "--target=aarch64-linux-gnu", "-mcpu=apple-m1", "-O3", "-DNDEBUG", "-fPIC",
    "-std=c++17", "-ffp-contract=off", "-fno-fast-math", "-fno-exceptions", "-fno-rtti",
    "-Wall", "-Wextra", "-Werror",
    "-nostdlibinc", "-nostdinc++", "-ffreestanding",
    "-isystem", os.path.join(ROOT, "cmake", "macos", "include"), "-I" + ROOT,
]
# The driver is ordinary hosted code; it only calls through the tables.
DRIVER_FLAGS = [
    "--target=aarch64-linux-gnu", "-O2", "-std=c++17", "-ffp-contract=off",
    "-fno-exceptions", "-fno-rtti", "-Wall", "-Wextra", "-Werror", "-I" + ROOT,
]


# What is estimated: a label, the driver's argument, how many values it is
# given, and how many registers of values one loop iteration takes (on the
# Arm paths Ruvello a block of 16, kernels/kernel_loops_isa.h's
# kRuvelloBlockRegisters, and Strandol a pair; the array power a group of
# three).
Workload = collections.namedtuple("Workload", "label argument count registers")
WORKLOADS = (
    Workload("Ruvello (sRGB to L*a*b*)", "ruvello", 512, 16),
    Workload("Strandol (L*a*b* to sRGB, limited)", "strandol", 512, 2),
    Workload("x^2.4 over an array (per value)", "linearise", 600, 3),
)


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def arm_instruction_sets():
    """(name, enumerator, flags) of each list entry that 64-bit Arm builds."""
    text = open(os.path.join(ROOT, "cmake", "InstructionSets.cmake")).read()
    block = re.search(r"set\(COLOUR_INSTRUCTION_SETS(.*?)\)", text, re.S).group(1)
    sets = []
    for entry in re.findall(r'"([^"]*)"', block):
        name, enumerator, processor, *flags = entry.split()
        if processor in ("any", "arm64"):
            sets.append((name, enumerator, flags))
    return sets


def library_sources(cmake_file, library):
    """The .cpp files listed in add_library(<library> STATIC ...)."""
    text = open(os.path.join(ROOT, cmake_file)).read()
    block = re.search(r"add_library\(%s STATIC(.*?)\)" % library, text, re.S).group(1)
    folder = os.path.dirname(cmake_file)
    return [os.path.join(folder, name) for name in block.split()]


def build_driver(work):
    """Compiles and links the driver with the fast kernels and powers."""
    objects = []

    def compile_unit(source, flags, name):
        obj = os.path.join(work, name + ".o")
        run(["clang++", *flags, "-c", os.path.join(ROOT, source), "-o", obj])
        objects.append(obj)

    for name, enumerator, flags in arm_instruction_sets():
        isa = ["-DCOLOUR_ISA=" + name, "-DCOLOUR_PATH=" + enumerator, *flags]
        compile_unit("powers/powers_isa.cpp", LIBRARY_FLAGS + isa, "powers_isa_" + name)
        compile_unit("kernels/kernels_isa.cpp", LIBRARY_FLAGS + isa, "kernels_isa_" + name)
    shared = (library_sources("kernels/CMakeLists.txt", "fast_kernels")
              + library_sources("powers/CMakeLists.txt", "fixed_powers")
              + ["cpu/cpu_path_arm64.cpp"])
    for source in shared:
        compile_unit(source, LIBRARY_FLAGS, os.path.splitext(os.path.basename(source))[0])
    compile_unit("bench/arm_trace_driver.cpp", DRIVER_FLAGS, "arm_trace_driver")
    binary = os.path.join(work, "arm_trace_driver")
    # Not position-independent: the traced addresses are the file's own.
    run(["clang++", "--target=aarch64-linux-gnu", "-no-pie", "-fuse-ld=lld", *objects,
         "-o", binary])
    return binary


def traced_run(binary, path, workload, work):
    """The driver's register width and the address of every instruction it
    executed, in order."""
    log = os.path.join(work, "trace-%s-%s.log" % (path, workload.argument))
    # -singlestep makes each translated block one instruction, and nochain
    # logs every execution of a block, not only its translation.
    out = run(["qemu-aarch64", "-L", SYSROOT, "-singlestep", "-d", "exec,nochain", "-D", log,
               binary, path, workload.argument, str(workload.count)])
    fields = out.split()
    width = int(fields[fields.index("width") + 1])
    # "Trace 0: 0x<host> [<tb flags>/<pc>/<flags>/<cflags>] <symbol>"
    with open(log) as f:
        pcs = [int(m.group(1), 16) for m in re.finditer(r"\[[0-9a-f]+/([0-9a-f]+)/", f.read())]
    os.remove(log)  # large, and its content is in pcs
    return width, pcs


def function_sizes(binary):
    """{address: size} of the binary's functions."""
    sizes = {}
    for line in run(["llvm-nm", "-S", "--defined-only", binary]).splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTW":
            sizes[int(parts[0], 16)] = int(parts[1], 16)
    return sizes


def disassembly(binary):
    """{address: "mnemonic operands"} of every instruction of the binary."""
    text = run(["llvm-objdump", "-d", "--no-show-raw-insn", "--mcpu=apple-m1", binary])
    lines = {}
    for m in re.finditer(r"^\s*([0-9a-f]+):\s+(\S.*)$", text, re.M):
        lines[int(m.group(1), 16)] = m.group(2).strip()
    return lines


def loop_iterations(pcs, sizes, expected):
    """How often the hot loop's back-edge was taken, and the sequences of
    executed addresses from one visit of its target to the next, each with
    how often it ran, the most frequent first. The hot loop is the one whose
    back-edge (a backward jump within one function) was taken `expected`
    times, or once less when the loop tests at its end; of several, the
    outermost. Calls out of the loop stay in a sequence."""
    starts = sorted(sizes)

    def function_of(pc):
        i = bisect.bisect_right(starts, pc) - 1
        return starts[i] if i >= 0 and pc < starts[i] + sizes[starts[i]] else None

    jumps = collections.Counter((a, b) for a, b in zip(pcs, pcs[1:]) if b <= a)
    loops = [(a - b, b, taken) for (a, b), taken in jumps.items()
             if taken in (expected - 1, expected) and function_of(a) is not None
             and function_of(a) == function_of(b)]
    if not loops:
        sys.exit("no loop whose back-edge was taken %d or %d times" % (expected - 1, expected))
    _, target, taken = max(loops)
    visits = [i for i, pc in enumerate(pcs) if pc == target]
    iterations = collections.Counter(tuple(pcs[i:j]) for i, j in zip(visits, visits[1:]))
    return taken, iterations.most_common()


def mca_source(sequence, instructions, split_divisions):
    """The sequence as llvm-mca input: one straight-line block. With
    split_divisions, each two-lane fdiv is two scalar ones."""
    lines = ["mca_block:"]
    for pc in sequence:
        text = re.sub(r"\s*(<[^>]*>|//.*)$", "", instructions[pc])
        mnemonic, _, operands = text.partition("\t")
        # objdump writes pc-relative operands as absolute addresses, which
        # the assembler cannot encode here; the target does not change
        # llvm-mca's timing.
        operands = re.sub(r"(?<![#\w])0x[0-9a-f]+", "mca_block", operands)
        # llvm-mca gives a call an arbitrary 100-cycle latency (its result,
        # the link register, then holds up the callee's return). The callee's
        # instructions follow in the trace, so the call is a plain branch.
        mnemonic = {"bl": "b", "blr": "br"}.get(mnemonic, mnemonic)
        # LLVM 14's apple-m1 model times a two-lane fdiv as a simple vector
        # operation (2 cycles, a scalar fdiv 17): the other variant charges
        # it what two scalar divisions cost.
        if split_divisions and mnemonic == "fdiv" and ".2d" in operands:
            scalar = "\tfdiv\t" + re.sub(r"v(\d+)\.2d", r"d\1", operands)
            lines += [scalar, scalar]
        else:
            lines.append("\t%s\t%s" % (mnemonic, operands))
    return "\n".join(lines) + "\n"


def mca_cycles(source_file, cpu):
    """llvm-mca's Total Cycles per iteration of the block, and its Block
    RThroughput (the bound from the execution resources alone)."""
    out = run(["llvm-mca", "-mtriple=aarch64", "-mcpu=" + cpu,
               "-iterations=%d" % MCA_ITERATIONS, source_file])
    total = int(re.search(r"Total Cycles:\s+(\d+)", out).group(1))
    throughput = float(re.search(r"Block RThroughput:\s+([\d.]+)", out).group(1))
    return total / MCA_ITERATIONS, throughput


def estimate(binary, work):
    """{(workload, path): what one iteration does and costs}. cycles[cpu,
    split] is the mean over the traced iterations of llvm-mca's cycles for
    each one's sequence (so a branch that a fifth of the registers take
    counts for a fifth), with each two-lane fdiv as two scalar ones if
    split; the other facts are those of the most frequent sequence, its
    own cycles and Block RThroughput in common[cpu]."""
    sizes = function_sizes(binary)
    instructions = disassembly(binary)
    results = {}
    for workload in WORKLOADS:
        for path in PATHS:
            width, pcs = traced_run(binary, path, workload, work)
            values = width * workload.registers
            # One iteration takes one register (group, block) of values: the
            # loop ran count / values times.
            taken, sequences = loop_iterations(pcs, sizes, workload.count // values)
            total = sum(times for _, times in sequences)
            cycles = collections.defaultdict(float)
            common = {}
            for rank, (sequence, times) in enumerate(sequences):
                for split in (False, True):
                    source_file = os.path.join(work, "iteration-%s-%s-%d%s.s" % (
                        path, workload.argument, rank, "-split" if split else ""))
                    with open(source_file, "w") as f:
                        f.write(mca_source(sequence, instructions, split))
                    for cpu in CPU_MODELS:
                        iteration_cycles, throughput = mca_cycles(source_file, cpu)
                        cycles[cpu, split] += iteration_cycles * times / total
                        if rank == 0 and not split:
                            common[cpu] = (iteration_cycles, throughput)
            sequence, times = sequences[0]
            results[workload, path] = {
                "taken": taken, "values": values,
                "cycles": cycles, "common": common, "sequences": len(sequences),
                "share": times / total, "instructions": len(sequence),
                "fdiv": sum(instructions[pc].startswith("fdiv") for pc in sequence),
            }
    return results


def section(results):
    rows = []
    for workload in WORKLOADS:
        for cpu in CPU_MODELS:
            scalar, neon = (results[workload, path] for path in PATHS)
            per_value = [r["cycles"][cpu, split] / r["values"]
                         for split in (False, True) for r in (scalar, neon)]
            rows.append("| %s | %s | %.1f | %.1f | %.2f | %.2f |" % (
                workload.label, cpu, per_value[0], per_value[1],
                per_value[0] / per_value[1], per_value[2] / per_value[3]))
    checks = []
    for workload in WORKLOADS:
        for path in PATHS:
            r = results[workload, path]

            def per_value(x):
                return "%.1f" % (x / r["values"])
            checks.append("| %s | %s | %d | %d | %d, %.0f%% | %s | %s | %s | %s |" % (
                workload.label, path, r["values"], r["taken"], r["sequences"],
                100 * r["share"], per_value(r["instructions"]), per_value(r["fdiv"]),
                " / ".join(per_value(r["common"][cpu][0]) for cpu in CPU_MODELS),
                " / ".join(per_value(r["common"][cpu][1]) for cpu in CPU_MODELS)))
    counts = (WORKLOADS[0].count, WORKLOADS[2].count, SYSROOT, MCA_ITERATIONS, MCA_ITERATIONS)
    return "\n".join([
        "## 64-bit Arm: an estimate, not a measurement",
        "",
        "| Kernel or power | CPU model | scalar cycles/pixel | NEON cycles/pixel "
        "| NEON speed-up | speed-up, a two-lane fdiv as two scalar ones |",
        "|---|---|---|---|---|---|",
        *rows,
        "",
        "These are llvm-mca's static estimates, not timings: no Arm CPU ran this code. The "
        "sources were built as the Apple-silicon bundles are (clang 14, `-mcpu=apple-m1 -O3 "
        "-DNDEBUG -fPIC -ffp-contract=off`, for an aarch64 Linux target), with a driver "
        "(`bench/arm_trace_driver.cpp`) that runs each kernel through the tables of paths on "
        "%d uniform random sRGB pixels (Strandol on their L\\*a\\*b\\* values, its output "
        "limited to [0, 1] as on macOS) and x^2.4 on %d values in (0.0894, 1]. The driver ran "
        "as `qemu-aarch64 -L %s -singlestep -d exec,nochain -D <log> arm_trace_driver <path> "
        "<kernel> <count>`, which logs the address of every executed instruction. An "
        "iteration of the hot loop is the sequence from one visit of the loop's back-edge "
        "target to the next: a block of 16 registers of pixels for Ruvello (its two passes), "
        "two registers for Strandol, or a group of three registers for the array power "
        "(the loop whose back-edge was taken once per iteration). `llvm-mca -mtriple=aarch64 "
        "-mcpu=<model> -iterations=%d <iteration>.s` ran each distinct sequence as a "
        "straight-line block (calls as plain branches, as the callee follows in the "
        "sequence); a row is its Total Cycles / %d, averaged over the traced iterations and "
        "divided by the pixels (values) of one iteration. `/usr/bin/python3 "
        "bench/arm_estimate.py` does all of it." % counts,
        "",
        "They leave out memory (every load hits the first-level cache), branch mispredictions "
        "and the front end, the clock frequency (cycles, not seconds), and whatever the models "
        "get wrong, which here is much. LLVM 14's `apple-m1` is its Apple A7 (Cyclone) model, "
        "6 wide, and it times a two-lane `fdiv` as a simple vector operation (2 cycles, a "
        "scalar `fdiv` 17), which flatters NEON where the kernels divide: the last column "
        "charges each two-lane `fdiv` two scalar ones instead. Its `neoverse-n1` is its "
        "Cortex-A57 model, 3 wide, which charges a 128-bit floating-point operation twice a "
        "scalar one and so understates NEON on a real Neoverse N1, whose vector pipes are 128 "
        "bits wide.",
        "",
        "One iteration as traced: the values it converts, how often the back-edge was taken "
        "(the loop's count, which confirms the values per iteration), how many distinct "
        "sequences the iterations took and the most frequent one's share, and that sequence's "
        "instructions, divisions, llvm-mca cycles and Block RThroughput per pixel or value "
        "(%s):" % " / ".join(CPU_MODELS),
        "",
        "| Kernel or power | path | values | back-edge taken | sequences, most frequent "
        "| instructions/value | fdiv/value | cycles/value | RThroughput/value |",
        "|---|---|---|---|---|---|---|---|---|",
        *checks,
        "",
    ])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--output", help="also write the section into this file")
    parser.add_argument("--work-dir", default=os.path.join(ROOT, "build", "arm-estimate"),
                        help="objects, the driver and each iteration's .s file")
    args = parser.parse_args()
    os.makedirs(args.work_dir, exist_ok=True)
    binary = build_driver(args.work_dir)
    text = section(estimate(binary, args.work_dir))
    print(text)
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
