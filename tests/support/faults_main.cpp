// glixcfg as the file-fault runs drive it: a fault and a trace of every file
// operation may be armed from the environment before the program starts.
#include <cstdlib>

#include "app/menu.h"
#include "platform/console.h"
#include "platform/files.h"

int main() {
  if (const char* trace = std::getenv("GLIX_FILE_TRACE")) TraceFileOperations(trace);
  if (const char* fault = std::getenv("GLIX_FILE_FAULT")) ArmFileFault(fault);
  RunProgram();
}
