// The last phase of the non-integer powers: the lanes whose result the
// phases before it cannot prove correctly rounded (their rounding tests
// failed) get it here, by deciding on which side of each nearby midpoint
// between two doubles the exact power lies.
//
// With y = Y / 2^k (Y odd; every double exponent is of this form) and M a
// midpoint, x^y > M exactly when x^Y > M^(2^k): both sides are powers of
// doubles, computed here with truncated multi-word products, whose error is
// one-sided and bounded, so that a comparison is either proven or
// repeated with twice the words. No positive double x but 1 has a power
// x^y equal to a midpoint (x^Y = M^(2^k) would need x = 2^a with 2^k
// dividing a), so the comparison is decided at some precision: at two
// words unless x^y lies within about 2^-(70 + k) of M relative to it, which
// no argument met in testing comes near. The precision stops doubling at
// kMaxLimbs words (2048 bits), which decide every x^y farther than 2^-2000
// from M; none is known to come closer, but that none does is not proven.
// Plain integer arithmetic: the same bits on every path.
#ifndef POWERS_MIDPOINT_PHASE_H
#define POWERS_MIDPOINT_PHASE_H

namespace fixed_powers {

// The words of the widest comparison.
constexpr int kMaxLimbs = 32;

// x^y rounded to nearest, for x a positive finite double (normal or
// subnormal), y > 0 a double that is not an integer (one of the powers'
// exponents) and `candidate` any double in [0, +inf]: starting from the
// candidate, the result moves by one double until the midpoints on either
// side enclose x^y. A candidate within an ulp of the result, as the phases
// before give, costs two comparisons. `first_limbs` (a power of two, at most
// kMaxLimbs) sets the first comparisons' words: 2 but in tests of the
// escalation.
double RoundByMidpoints(double x, double y, double candidate, int first_limbs = 2);

}  // namespace fixed_powers

#endif  // POWERS_MIDPOINT_PHASE_H
