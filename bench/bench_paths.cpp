/*
 * Turns a run-time path into a function pointer: the index pack expands into an array in
 * enumeration order, which the path's number indexes.
 */
#include "bench/bench_paths.h"

namespace bench_paths {
namespace {

template <int... kIndexes>
DivideAll DivideAllAt(int index, cpu_path::PathIndexes<kIndexes...>) {
  const DivideAll all[] = {DivideAllOnPath<static_cast<cpu_path::Path>(kIndexes)>...};
  return all[index];
}

}  // namespace

DivideAll DivideAllOf(cpu_path::Path path) {
  return DivideAllAt(static_cast<int>(path), cpu_path::AllPathIndexes{});
}

}  // namespace bench_paths
