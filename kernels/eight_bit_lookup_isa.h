// Ruvello's linearised components of a register of 8-bit pixels, from the
// table of 8-bit components (eight_bit_table.h) instead of three powers, with
// the same bits.
#ifndef KERNELS_EIGHT_BIT_LOOKUP_ISA_H
#define KERNELS_EIGHT_BIT_LOOKUP_ISA_H

#include "kernels/tables/eight_bit_table.h"
#include "lanes/inlining.h"

namespace fast_kernels {
namespace {

// The linearised values of c from the table, when every lane of c is one
// of the 256 components; false otherwise (*linear is then of no use). Three
// is the lane type of the three channels (lanes_triple.h).
//
// Each lane's level is k = round(255 c): adding 2^52 to 255 c leaves the
// integer nearest it in the low bits of the sum, for 0 <= 255 c < 2^51. For
// c = k / 255.0, 255 c is within k 2^-53 of k, and rounded within 2^-44 of
// it (for these 256 it is in fact exactly k; the bound does not rely on
// that): a register with a lane farther from an integer fails at once, before
// any load (almost every register of an image not read from 8-bit files,
// and a NaN lane). The others gather their levels' pairs, the low 8 bits of
// k kept so that no index leaves the table, and pass only if every lane's
// c is exactly its level's component.
//
// -0.0 compares equal to 0 and takes 0's entry, +0 where c / 12.92 gives
// -0. In the matrix's sums either zero leaves a nonzero sum as it is, and
// can change only the sign of a zero X, Y or Z; the companding's linear
// branch turns either zero into the same offset, so the results keep their
// bits.
template <class Three>
COLOUR_INLINE bool LinearisedFromEightBitTable(typename Three::D c, typename Three::D* linear) {
  using D = typename Three::D;
  const D shifter = Three::Splat(0x1p52);
  const D scaled = c * Three::Splat(255.0);
  const D shifted = scaled + shifter;
  const D off = scaled - (shifted - shifter);
  if (!All((off <= Three::Splat(0x1p-44)) & (off >= Three::Splat(-0x1p-44)))) return false;
  const typename Three::B k =
      (AsBits(shifted) - AsBits(shifter)) & Three::SplatBits(kEightBitLevels - 1);
  D component;
  GatherPair(kEightBitLinearised, k, &component, linear);
  return All(c == component);
}

}  // namespace
}  // namespace fast_kernels

#endif  // KERNELS_EIGHT_BIT_LOOKUP_ISA_H
