// glixcfg as the file-fault runs drive it: a fault and a trace of every file
// operation may be armed from the environment before the program starts,
// and a shell command (GLIX_FILE_RUN) to run at an operation ("N:run"), as
// another process would act at that moment.
#include <cstdlib>

#include "app/menu.h"
#include "attachments/terminal.h"
#include "console/attachment.h"
#include "files/faults.h"

int main() {
  if (const char* trace = std::getenv("GLIX_FILE_TRACE")) TraceFileOperations(trace);
  const char* run = std::getenv("GLIX_FILE_RUN");
  if (const char* fault = std::getenv("GLIX_FILE_FAULT")) ArmFileFault(fault, run ? run : "");
  AttachConsole(TerminalConsole);
  RunProgram();
}
