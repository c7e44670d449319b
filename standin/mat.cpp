// The stand-in data-file library (libmat). The plug-ins call nothing of it
// but list it among their needed libraries, as host plug-ins do; the loader
// calls the one function here so that the library is loaded before any
// plug-in is.
#include "standin/export.h"

extern "C" STANDIN_API int standin_DataFileLibraryVersion(void) { return 1; }
