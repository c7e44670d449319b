/*
 * Builds at compile time the table that leads to each path's row.
 */
#include "lanes/tests/lane_contract.h"

namespace lane_contract {

constexpr cpu_path::PathTable<LaneContractPath> kLaneContractPaths =
    cpu_path::TableOfRows<LaneContractRow, LaneContractPath>(cpu_path::AllPathIndexes{});

}  // namespace lane_contract
