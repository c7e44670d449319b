/*
 * Opens a plug-in as a dynamic library, finds its mexFunction and runs calls of it through libmex,
 * packing the results or the failure message into a CallOutcome. The library stays open for the
 * life of the Plugin. Call hands entry_ on unchecked, so loaded() must be true first.
 */
#include "standin/loader.h"

#include <algorithm>

#include "standin/mx.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

extern "C" int standin_DataFileLibraryVersion(void);

namespace standin {

namespace {

#if defined(_WIN32)
void* OpenLibrary(const std::string& path) { return LoadLibraryA(path.c_str()); }
void* FindSymbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void CloseLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
std::string LastLoadError() {
  return "LoadLibrary failed, error " + std::to_string(GetLastError());
}
#else
// RTLD_NOW makes an unresolved function fail here rather than in mid-call; RTLD_LOCAL keeps one
// plug-in's symbols from resolving another's.
void* OpenLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
void* FindSymbol(void* handle, const char* name) { return dlsym(handle, name); }
void CloseLibrary(void* handle) { dlclose(handle); }
std::string LastLoadError() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown loader error";
}
#endif

}  // namespace

Plugin::Plugin(const std::string& path) {
  // The host's own libraries are loaded before any plug-in, so a plug-in's
  // needed libmx, libmex and libmat resolve to them.
  (void)standin_DataFileLibraryVersion();
  handle_ = OpenLibrary(path);
  if (handle_ == nullptr) {
    error_ = path + ": " + LastLoadError();
    return;
  }
  entry_ = reinterpret_cast<MexFunctionPtr>(FindSymbol(handle_, "mexFunction"));
  // handle_ stays set here, so the destructor still closes the library.
  if (entry_ == nullptr) error_ = path + ": no mexFunction";
}

Plugin::~Plugin() {
  if (handle_ != nullptr) CloseLibrary(handle_);
}

CallOutcome Plugin::Call(int nlhs, const std::vector<const mxArray*>& args) const {
  CallOutcome outcome;
  // With nlhs 0 there is still one slot, so a plug-in may set plhs[0] regardless.
  outcome.results.assign(size_t(std::max(nlhs, 1)), nullptr);
  std::vector<const mxArray*> prhs(args);
  outcome.failed =
      standin_CallMexFunction(entry_, nlhs, outcome.results.data(), static_cast<int>(prhs.size()),
                              prhs.empty() ? nullptr : prhs.data()) != 0;
  // Copied now because the next standin_BeginCall on this thread clears the text.
  if (outcome.failed) outcome.message = standin_LastErrorMessage();
  outcome.arrays_created = standin_ArraysCreatedInLastCall();
  return outcome;
}

}  // namespace standin
