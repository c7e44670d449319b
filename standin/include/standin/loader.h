// Loads a plug-in file as the host does and runs calls of its entry point
// through the stand-in host's call machinery.
#ifndef STANDIN_LOADER_H
#define STANDIN_LOADER_H

#include <string>
#include <vector>

#include "standin/mex.h"

namespace standin {

// The outcome of one call: either results (owned by the caller now) or the
// message the plug-in ended the call with.
struct CallOutcome {
  bool failed = false;
  std::string message;
  std::vector<mxArray*> results;  // max(nlhs, 1) slots
  int arrays_created = 0;
};

class Plugin {
 public:
  // Opens the plug-in file; on failure `error` says why and the plug-in is
  // not usable.
  explicit Plugin(const std::string& path);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  bool loaded() const { return entry_ != nullptr; }
  const std::string& error() const { return error_; }

  CallOutcome Call(int nlhs, const std::vector<const mxArray*>& args) const;

 private:
  void* handle_ = nullptr;
  MexFunctionPtr entry_ = nullptr;
  std::string error_;
};

}  // namespace standin

#endif  // STANDIN_LOADER_H
