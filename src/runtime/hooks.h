// What runs the program gives its runtime: how the program is ended, where
// the fatal error's report goes, and the clock. The console sets them all
// when it is attached (the report into its grid); the commands send the
// report to standard error instead.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/runtime.h"

struct RuntimeHooks {
  // Ends the program as EndProgram says; does not return.
  void (*end)(int code, EndKind kind, const std::string& farewell);
  // The clock: monotonic milliseconds, and a sleep during which keys typed
  // stay queued and Ctrl-Break is noticed.
  std::int64_t (*milliseconds)();
  void (*sleep)(std::int64_t ms);
};

// Until the hooks are set, EndProgram only exits, and nothing may read the
// clock or sleep.
void SetRuntimeHooks(const RuntimeHooks& hooks);

// Shows one line of the fatal error's report: code page 437, without its
// line end. None set: the report is shown nowhere.
using ReportLine = void (*)(const std::string& line);
void SetFatalErrorReport(ReportLine report);
