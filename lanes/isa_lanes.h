// The instruction set a translation unit is compiled for, as a lane type.
//
// The sources that are compiled once per instruction set
// (powers/powers_isa.cpp, kernels/kernels_isa.cpp, bench/bench_isa.cpp) get
// -DCOLOUR_ISA=<name> -DCOLOUR_PATH=<enumerator> and the set's compiler
// flags from the list of instruction sets (cmake/InstructionSets.cmake).
// This header includes lanes/lanes_<name>.h and describes the set as
// IsaOf<its path>: its lane type and its name. Each unit specialises IsaOf
// for its own path only, so that the code written over IsaOf<kPath> is the
// same in every unit while each unit instantiates it for its own set.
#ifndef LANES_ISA_LANES_H
#define LANES_ISA_LANES_H

#if !defined(COLOUR_ISA) || !defined(COLOUR_PATH)
#error "isa_lanes.h is for the units compiled once per instruction set (COLOUR_ISA, COLOUR_PATH)"
#endif

#include "cpu/cpu_path.h"
#include "lanes/lanes.h"

#define COLOUR_ISA_PASTE_(a, b) a##b
#define COLOUR_ISA_PASTE(a, b) COLOUR_ISA_PASTE_(a, b)
#define COLOUR_ISA_STRING_(x) #x
#define COLOUR_ISA_STRING(x) COLOUR_ISA_STRING_(x)

// lanes/lanes_<name>.h (clang-format would put spaces into the path)
// clang-format off
#include COLOUR_ISA_STRING(lanes/COLOUR_ISA_PASTE(lanes_, COLOUR_ISA).h)
// clang-format on

namespace lanes {

template <cpu_path::Path kPath>
struct IsaOf;

// This unit's instruction set.
constexpr cpu_path::Path kIsaPath = cpu_path::Path::COLOUR_PATH;

template <>
struct IsaOf<kIsaPath> {
  using Lanes = COLOUR_ISA_PASTE(lanes_, COLOUR_ISA)::Lanes;
  static constexpr const char* kName = COLOUR_ISA_STRING(COLOUR_ISA);
  static_assert(IsLaneWidth(Lanes::kWidth), "a lane type of 1, 2, 4 or 8 lanes (lanes/lanes.h)");
};

}  // namespace lanes

#endif  // LANES_ISA_LANES_H
