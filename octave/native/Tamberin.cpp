// Tamberin as an Octave-native plug-in (Tamberin.oct): Octave calls this entry
// with its own values, and the host adapter runs the plug-in's mexFunction
// (plugins/Tamberin.cpp) over them. The help text is help/Tamberin.m's, which
// the package's Makefile turns into Tamberin_help.h.
#include <octave/defun-dld.h>

#include "Tamberin_help.h"
#include "octave/native/host_adapter.h"

DEFUN_DLD(Tamberin, args, nargout, kPluginHelp) {
  return octave_native::RunPlugin(args, nargout, "Tamberin", mexFunction);
}
