// The runtime errors' words.
#include "text/dos_numbers.h"

std::string RuntimeErrorReport(int number, const std::string& place) {
  return "Runtime error " + std::to_string(number) + " at " + place + ".";
}

std::string TerminalOutputFailedReport() { return RuntimeErrorReport(DosDiskFull, "terminal output") + "\n"; }

// Before any screen there is no place to name, only what was missing.
std::string ScreenMemoryMissingReport() {
  return "Runtime error " + std::to_string(DosHeapOverflow) + ": not enough memory for the screen.\n";
}
