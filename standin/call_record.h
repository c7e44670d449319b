// What libmx records of the plug-in call open on this thread.
#ifndef STANDIN_CALL_RECORD_H
#define STANDIN_CALL_RECORD_H

#include "hostapi/host_api.h"

namespace standin {

// True while a plug-in call is open on this thread.
bool CallIsOpen();

// Arrays made and destroyed while a call is open.
void NoteCreated(mxArray* array);
void NoteDestroyed(mxArray* array);

}  // namespace standin

#endif  // STANDIN_CALL_RECORD_H
