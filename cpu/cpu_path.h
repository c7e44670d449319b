// The paths of the fast kernels and powers, one per instruction set of the
// list in cmake/InstructionSets.cmake (that list compiles each path's code;
// this enumeration numbers the paths for the tables of paths), and which of
// them this CPU supports. All paths compute the same bits; the choice only
// changes speed.
#ifndef CPU_CPU_PATH_H
#define CPU_CPU_PATH_H

namespace cpu_path {

// A path's number is its place in the tables of paths, from the plainest to
// the fastest: a CPU that supports a path supports every path before it
// (each path's instruction sets include those of the paths before it). So
// the CPU's paths are those up to one, BestPathForThisCpu(): the path choice
// takes it (or an earlier one: fast_kernels' lone pixel), and the tests and
// benchmarks run the paths up to it and skip the others. A new path goes
// after every path whose instructions it may use, and the CPU query asks
// for its instructions only once the ones before have been found.
#if defined(__x86_64__) || defined(_M_X64)
enum class Path {
  kScalar,  // any x86-64 CPU
  kAvx2,    // AVX2 and FMA, with the YMM state enabled by the OS
  kAvx512,  // AVX-512 F, DQ, and the ZMM and mask state enabled by the OS
  kCount,
};
#elif defined(__aarch64__) || defined(_M_ARM64)
enum class Path {
  kScalar,  // any 64-bit Arm CPU
  kNeon,    // Advanced SIMD, part of every 64-bit Arm CPU
  kCount,
};
#else
#error "cpu_path.h knows x86-64 and 64-bit Arm"
#endif

constexpr int kPathCount = static_cast<int>(Path::kCount);

// The fastest path this CPU and OS support: on x86-64 one CPUID round
// (which a virtual machine may trap) and XGETBV, asked afresh on each call
// (the kernels keep the first answer: fast_kernels::ChooseKernelPath); on
// 64-bit Arm always the last path.
Path BestPathForThisCpu();

// Every path's number as a template argument pack, for tables with a row
// per path: PathIndexes<0, 1, ..., kPathCount - 1>.
template <int... kIndexes>
struct PathIndexes {};
template <int kCount, int... kIndexes>
struct EveryPathIndex : EveryPathIndex<kCount - 1, kCount - 1, kIndexes...> {};
template <int... kIndexes>
struct EveryPathIndex<0, kIndexes...> {
  using type = PathIndexes<kIndexes...>;
};
using AllPathIndexes = EveryPathIndex<kPathCount>::type;

// A table with a row per path, indexed by Path: the rows' addresses only,
// so that a table is constant data (no initialiser runs when a plug-in
// loads).
template <class Row>
struct PathTable {
  const Row* rows[kPathCount];
};

// The table of RowOf<path>::row for every path, each row defined where the
// units compiled for its path instantiate it explicitly (clang asks for a
// declaration of each such instantiation where the table takes its
// address; none is needed).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-var-template"
#endif
template <template <Path> class RowOf, class Row, int... kIndexes>
constexpr PathTable<Row> TableOfRows(PathIndexes<kIndexes...>) {
  return PathTable<Row>{{&RowOf<static_cast<Path>(kIndexes)>::row...}};
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

}  // namespace cpu_path

#endif  // CPU_CPU_PATH_H
