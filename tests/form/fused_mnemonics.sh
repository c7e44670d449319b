# Sourced by the fused multiply-add checks: FUSED_MNEMONICS, an extended
# regular expression matching the mnemonic of every fused multiply-add
# instruction as GNU objdump and llvm-objdump print it, to be framed by
# white space.
# - x86-64: FMA3 and AVX-512 (vfmadd132sd, vfnmsub231pd, vfmaddsub213pd,
#   vfmsubadd231ps, ...) and FMA4 (vfmaddpd, vfnmsubsd, ...);
# - 64-bit Arm: scalar fmadd, fmsub, fnmadd, fnmsub; Advanced SIMD fmla and
#   fmls (vector and by element, "fmla v0.2d, ..."), the widening fmlal,
#   fmlal2, fmlsl, fmlsl2 and bfmlalb, bfmlalt; SVE fmla, fmls, fnmla, fnmls,
#   fmad, fmsb, fnmad, fnmsb, fmlalb, fmlalt, fmlslb, fmlslt; the complex
#   fcmla and the matrix fmmla, bfmmla, and bfdot.
# No other instruction of either set has such a mnemonic (the x87 ones are
# fadd, fmul, fsub, ..., never fmadd).
FUSED_MNEMONICS='(vfn?m(add|sub)[0-9a-z]*|fn?m(add|sub)|fn?ml[as]|fml[as]l(2|[bt])?|fn?mad|fn?msb|fcmla|bfmlal[bt]|b?fmmla|bfdot)'
