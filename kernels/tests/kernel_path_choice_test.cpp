// The path choice keeps the CPU's first answer: the kernels ask once per
// process and take that path on every later call, even if the CPU would now
// answer otherwise.
//
// The program is linked with the CPU query wrapped (the linker's --wrap, in
// kernels/tests/CMakeLists.txt): the kernels' calls of
// cpu_path::BestPathForThisCpu reach the stand-in below, which counts them,
// gives the CPU's own answer the first time and another path after that.
// Only this program is linked so, and its one test sees the process's first
// call of the kernels.
#include <gtest/gtest.h>

#include <vector>

#include "cpu/cpu_path.h"
#include "kernels/fast_kernels.h"
#include "kernels/kernel_entry.h"

namespace {

int queries = 0;

// A path other than `path`: the scalar one, which every CPU has, or else
// the next.
cpu_path::Path AnotherPath(cpu_path::Path path) {
  return path == cpu_path::Path::kScalar ? static_cast<cpu_path::Path>(1) : cpu_path::Path::kScalar;
}

}  // namespace

// The query itself, and the stand-in the wrapped calls reach (the names the
// linker gives them).
extern "C" cpu_path::Path __real__ZN8cpu_path18BestPathForThisCpuEv();
extern "C" cpu_path::Path __wrap__ZN8cpu_path18BestPathForThisCpuEv() {
  const cpu_path::Path answer = __real__ZN8cpu_path18BestPathForThisCpuEv();
  return ++queries == 1 ? answer : AnotherPath(answer);
}

namespace {

TEST(KernelPathChoice, AsksTheCpuOnceAndKeepsTheAnswer) {
  ASSERT_EQ(queries, 0) << "the CPU was asked before the first call";
  const cpu_path::Path first = fast_kernels::ChooseKernelPath();
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(first, __real__ZN8cpu_path18BestPathForThisCpuEv());
  EXPECT_EQ(fast_kernels::ChooseKernelPath(), first);
  // The plug-ins' calls, of one pixel and of more, ask no more either.
  const std::vector<double> rgb = {0.2, 0.5, 0.0, 0.7, 1.0, 0.03928};
  std::vector<double> out(rgb.size());
  EXPECT_EQ(conversion_kernels::Ruvello(rgb.data(), out.data(), 1, 1), 1);
  EXPECT_EQ(conversion_kernels::Ruvello(rgb.data(), out.data(), 2, 1), 2);
  EXPECT_EQ(conversion_kernels::Strandol(rgb.data(), out.data(), 1, 1, false), 1);
  EXPECT_EQ(conversion_kernels::Strandol(rgb.data(), out.data(), 1, 2, true), 2);
  EXPECT_EQ(fast_kernels::ChooseKernelPath(), first);
  EXPECT_EQ(queries, 1) << "the CPU was asked again";
}

}  // namespace
