// The runtime errors' words.
#include "text/dos_numbers.h"

// Builds the sentences an operator reads when something fails, from an error number and a place or
// user name passed in. Each function returns a fresh string and keeps no state. The plain report
// has no line end; the terminal report reuses it and adds one, while the report of missing screen
// memory words its own line.
std::string RuntimeErrorReport(int number, const std::string& place) {
  return "Runtime error " + std::to_string(number) + " at " + place + ".";
}

// Gives "Runtime error 101 at terminal output." and the line end.
std::string TerminalOutputFailedReport() { return RuntimeErrorReport(DosDiskFull, "terminal output") + "\n"; }

std::string NoKeysReport() { return "glixcfg: no keys and no terminal; try glixcfg install, uninstall or status.\n"; }

// Before any screen there is no place to name, only what was missing.
std::string ScreenMemoryMissingReport() {
  return "Runtime error " + std::to_string(DosHeapOverflow) + ": not enough memory for the screen.\n";
}
