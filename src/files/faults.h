// The file layer's fault seam. Every call the file layer makes to the
// system is one file operation of a kind: "opendir", "list", "stat", "open",
// "create", "read", "write", "size", "truncate", "chmod", "sync", "close",
// "delete", "rename", "syncdir", "lock". A probe is an "open". The system's
// halves of the file layer ask the seam before every call; the tests and the
// fault program arm it. Nothing of this acts unless a fault is injected.
//
// The test build of the whole program (glixcfg_faults) arms a fault from
// GLIX_FILE_FAULT="[KIND:]N:ACTION" (the Nth operation of that kind, or of
// any kind, counted from the start; ACTION an errno number, "short", "kill"
// or "run", which runs the shell command GLIX_FILE_RUN; "NUMBER*TIMES"
// fails that many operations of the kind in a row) and traces to GLIX_FILE_TRACE=FILE, which gets "N KIND PATH" for
// every operation. The program itself reads no environment.
#pragma once

#include <functional>
#include <string>

enum class FileFaultAction {
  None,
  Fail,        // the operation fails with the given errno number
  FailSystem,  // the operation fails with the system's own number (Windows's GetLastError; errno elsewhere)
  ShortWrite,  // a write stores only half of what it was given
  Kill,        // the process is killed before the operation
  Run,         // an action runs before the operation, which then goes on
};

struct FileFault {
  FileFaultAction action = FileFaultAction::None;
  int osError = 0;
};

// Arms one fault: the nth operation of kind (any kind when empty), counted
// from this call, does what action says, and so do the times - 1 operations
// of that kind after it (another program holding a file for a while).
void InjectFileFault(const std::string& kind, int nth, FileFaultAction action, int osError = 0, int times = 1);
// Arms an action (what another process would do meanwhile) to run just
// before the nth operation of kind, which then goes on as usual.
void InjectFileAction(const std::string& kind, int nth, const std::function<void()>& action);
void ClearFileFaults();
// Arms a fault from its text form "[KIND:]N:ACTION", as GLIX_FILE_FAULT
// gives it, "run" running the shell command given; false (and nothing
// armed) when the text is not of that form.
bool ArmFileFault(const std::string& text, const std::string& command = "");
// Appends "N KIND PATH" to the file at path for every operation from now on.
void TraceFileOperations(const std::string& path);
// Called by the system side before every operation.
FileFault CheckFileFault(const char* kind, const std::string& path);
