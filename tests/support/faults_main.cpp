// glixcfg as the file-fault runs drive it: a fault and a trace of every file
// operation may be armed from the environment before the program starts,
// and a shell command (GLIX_FILE_RUN) to run at an operation ("N:run"), as
// another process would act at that moment. The arguments are taken as the
// program takes them: the menu, or a command for scripts.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/menu.h"
#include "attachments/streams_console.h"
#include "attachments/terminal.h"
#include "console/attachment.h"
#include "files/faults.h"
#include "system/streams.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Arguments parsed = ArgumentsOf(arguments);
  const Request request = parsed.request;
  if (request != Request::Menu) TakeBrokenPipesAsErrors();
  if (request != Request::Menu && request != Request::Command) return AnswerRequest(parsed);
  if (const char* trace = std::getenv("GLIX_FILE_TRACE")) TraceFileOperations(trace);
  const char* run = std::getenv("GLIX_FILE_RUN");
  if (const char* fault = std::getenv("GLIX_FILE_FAULT")) ArmFileFault(fault, run ? run : "");
  if (request == Request::Command) {
    AttachConsole(StreamsConsole);
    return AnsweredExit(RunCommand(parsed.command));
  }
  AttachConsole(TerminalConsole);
  RunProgram();
}
