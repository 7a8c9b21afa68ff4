// Running a file operation the way the program meets its failures: in the
// in-memory console, free of armed faults before and after.
#pragma once

#include <functional>
#include <string>

#include "platform/files.h"
#include "support/memory_console.h"

// Runs f in the in-memory console; returns its exit code (-1 when it
// returned) and leaves the report on the screen.
inline int RunFiles(const std::function<void()>& f) {
  StartMemoryConsole();
  ClearFileFaults();
  int code = ExitCodeOf(f);
  ClearFileFaults();
  return code;
}

// The fatal error's report, as it stands on the screen.
inline std::string Report(int number, const std::string& place) {
  return "Runtime error " + std::to_string(number) + " at " + place + ".";
}
