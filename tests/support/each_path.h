// For tests run once per path of a table of paths (kernels/kernel_paths.h,
// powers/power_paths.h, lanes/tests/lane_contract.h): each test named after
// its path.
#ifndef TESTS_SUPPORT_EACH_PATH_H
#define TESTS_SUPPORT_EACH_PATH_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A row's name where gtest prints a test's parameter, for the tables the
// test has included (include them before this header).
#ifdef KERNELS_KERNEL_PATHS_H
namespace fast_kernels {
inline void PrintTo(const KernelPath& row, std::ostream* os) { *os << row.name; }
}  // namespace fast_kernels
#endif
#ifdef POWERS_POWER_PATHS_H
namespace fixed_powers {
inline void PrintTo(const PowerPath& row, std::ostream* os) { *os << row.name; }
}  // namespace fixed_powers
#endif
#ifdef LANES_TESTS_LANE_CONTRACT_H
namespace lane_contract {
inline void PrintTo(const LaneContractPath& row, std::ostream* os) { *os << row.name; }
}  // namespace lane_contract
#endif

namespace each_path {

// The rows of a table of paths, as the tests' parameters.
template <class Row, int kCount>
std::vector<Row> Rows(const Row* const (&rows)[kCount]) {
  std::vector<Row> out;
  for (const Row* row : rows) out.push_back(*row);
  return out;
}

}  // namespace each_path

// Every path of the table, each test named after its path.
#define INSTANTIATE_FOR_EACH_PATH(suite, table)                                               \
  INSTANTIATE_TEST_SUITE_P(AllPaths, suite, ::testing::ValuesIn(each_path::Rows(table.rows)), \
                           [](const auto& info) { return std::string(info.param.name); })

#endif  // TESTS_SUPPORT_EACH_PATH_H
