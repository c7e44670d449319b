// For tests run once per path of kernels/kernel_paths.h: the path's name as
// the test's name and as the printed parameter.
#ifndef TESTS_SUPPORT_EACH_PATH_H
#define TESTS_SUPPORT_EACH_PATH_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kernel_paths.h"

namespace fast_kernels {
inline void PrintTo(const KernelPath& path, std::ostream* os) { *os << path.name; }
}  // namespace fast_kernels

// Every path of the table, each test named after its path.
#define INSTANTIATE_FOR_EACH_PATH(suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(AllPaths, suite, ::testing::ValuesIn(fast_kernels::kKernelPaths), \
                           [](const ::testing::TestParamInfo<fast_kernels::KernelPath>& info) { \
                             return std::string(info.param.name);                          \
                           })

#endif  // TESTS_SUPPORT_EACH_PATH_H
