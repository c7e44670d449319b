/*
 * Keeps a per-thread record of the open plug-in call, so that arrays it leaves behind can be
 * freed. standin_BeginCall opens the record, NoteCreated and NoteDestroyed keep its list current,
 * and standin_EndCall closes it. standin_FailCall only jumps, so the code at the exit must call
 * standin_EndCall itself.
 */
#include "standin/call_record.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "standin/mx.h"

namespace {

struct CallRecord {
  jmp_buf* failure_exit = nullptr;
  std::vector<mxArray*> created;
  int created_in_last_call = 0;
  std::string last_error;
};

thread_local CallRecord tls_call;

}  // namespace

namespace standin {

bool CallIsOpen() { return tls_call.failure_exit != nullptr; }

void NoteCreated(mxArray* array) {
  if (CallIsOpen()) tls_call.created.push_back(array);
}

void NoteDestroyed(mxArray* array) {
  if (!CallIsOpen()) return;
  auto& created = tls_call.created;
  created.erase(std::remove(created.begin(), created.end(), array), created.end());
}

}  // namespace standin

void standin_BeginCall(void* failure_exit) {
  tls_call.failure_exit = static_cast<jmp_buf*>(failure_exit);
  tls_call.created.clear();
  tls_call.last_error.clear();
}

void standin_EndCall(int failed, mxArray** plhs, int slots) {
  CallRecord& call = tls_call;
  // Closed before the loop below, so that NoteDestroyed, reached through mxDestroyArray, returns
  // at once instead of searching a list.
  call.failure_exit = nullptr;
  call.created_in_last_call = static_cast<int>(call.created.size());
  std::vector<mxArray*> created;
  created.swap(call.created);
  for (mxArray* array : created) {
    // With A and B created and only A in plhs, B is destroyed; after a failure both are, hence the
    // slots nulled below.
    const bool returned = !failed && std::find(plhs, plhs + slots, array) != plhs + slots;
    if (!returned) mxDestroyArray(array);
  }
  if (failed) std::fill(plhs, plhs + slots, nullptr);
}

void standin_FailCall(const char* message) {
  // Copied before the jump, since the text may lie in a stack frame that longjmp abandons.
  tls_call.last_error = message;
  if (tls_call.failure_exit == nullptr) {
    // No call is open, so there is no caller to hand the message to.
    fprintf(stderr, "host error outside a plug-in call: %s", message);
    abort();
  }
  longjmp(*tls_call.failure_exit, 1);
}

const char* standin_LastErrorMessage(void) { return tls_call.last_error.c_str(); }

mxArray* standin_OpenCallArray(int index) {
  const auto& created = tls_call.created;
  if (!standin::CallIsOpen() || index < 0 || size_t(index) >= created.size()) return nullptr;
  return created[size_t(index)];
}

int standin_ArraysCreatedInLastCall(void) { return tls_call.created_in_last_call; }
