// glixcfg: plugs the module into LORD's Other Places, or takes it out again.
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/menu.h"
#include "attachments/streams_console.h"
#include "attachments/terminal.h"
#include "console/attachment.h"
#include "system/streams.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Arguments parsed = ArgumentsOf(arguments);
  const Request request = parsed.request;
  if (request != Request::Menu) TakeBrokenPipesAsErrors();
  if (request == Request::Command) {
    // No screen: the console shows nothing, and a fatal error's report goes
    // to standard error.
    AttachConsole(StreamsConsole);
    return AnsweredExit(RunCommand(parsed.command));
  }
  if (request != Request::Menu) return AnswerRequest(parsed);
  AttachConsole(TerminalConsole);
  RunProgram();
}
