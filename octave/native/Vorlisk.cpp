// Vorlisk as an Octave-native plug-in (Vorlisk.oct): Octave calls this entry
// with its own values, and the host adapter runs the plug-in's mexFunction
// (plugins/Vorlisk.cpp) over them. The help text is help/Vorlisk.m's, which
// the package's Makefile turns into Vorlisk_help.h.
#include <octave/defun-dld.h>

#include "Vorlisk_help.h"
#include "octave/native/host_adapter.h"

DEFUN_DLD(Vorlisk, args, nargout, kPluginHelp) {
  return octave_native::RunPlugin(args, nargout, "Vorlisk", mexFunction);
}
