// The stand-in plug-in library: mexErrMsgTxt and the machinery that runs one
// plug-in call. The error operation unwinds to the call machinery with
// longjmp, so it never returns into the plug-in; the plug-ins hold no
// resources on the stack, so nothing is skipped that needed cleaning up.
#include "standin/mex.h"

#include <setjmp.h>

#include <algorithm>

#include "standin/mx.h"

void mexErrMsgTxt(const char* message) { standin_FailCall(message); }

int standin_CallMexFunction(MexFunctionPtr entry, int nlhs, mxArray** plhs, int nrhs,
                            const mxArray** prhs) {
  const int slots = std::max(nlhs, 1);
  std::fill(plhs, plhs + slots, nullptr);
  jmp_buf failure_exit;
  if (setjmp(failure_exit) != 0) {
    standin_EndCall(1, plhs, slots);
    return 1;
  }
  standin_BeginCall(&failure_exit);
  entry(nlhs, plhs, nrhs, prhs);
  standin_EndCall(0, plhs, slots);
  return 0;
}
