// The stand-in host's plug-in library (libmex): the error operation and the
// call machinery that runs one plug-in call the way the host does.
#ifndef STANDIN_MEX_H
#define STANDIN_MEX_H

#include "hostapi/host_api.h"
#include "standin/export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*MexFunctionPtr)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// Runs one call of a plug-in's entry point. plhs must have max(nlhs, 1)
// slots; they are cleared first. Returns 0 when the plug-in returned and 1
// when it ended the call through mexErrMsgTxt; the message is then
// available from standin_LastErrorMessage (libmx) and every array the call created
// has been disposed of.
STANDIN_API int standin_CallMexFunction(MexFunctionPtr entry, int nlhs, mxArray** plhs, int nrhs,
                                        const mxArray** prhs);

#ifdef __cplusplus
}
#endif

#endif  // STANDIN_MEX_H
