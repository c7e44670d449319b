// old = set_mxcsr (new): sets the SSE control and status register of the
// Octave process and returns its previous value; set_mxcsr () only reads
// it. A helper of float_environment_check.m, not a deliverable.
#include <xmmintrin.h>

#include "mex.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  const unsigned previous = _mm_getcsr();
  if (nrhs == 1) _mm_setcsr(static_cast<unsigned>(mxGetScalar(prhs[0])));
  plhs[0] = mxCreateDoubleScalar(previous);
}
