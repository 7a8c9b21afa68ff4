// The command line: its words parsed, and the plain-text answers.
#include "app/arguments.h"

#include <optional>

#include "app/exit_codes.h"
#include "system/streams.h"

#ifndef GLIX_VERSION
#error "GLIX_VERSION comes from the build (the project's version)"
#endif
#ifndef GLIX_MACHINE
#error "GLIX_MACHINE comes from the build (the system and processor it is for)"
#endif

namespace {

bool kindOf(const std::string& word, CommandKind& kind) {
  if (word == "install") kind = CommandKind::Install;
  else if (word == "uninstall") kind = CommandKind::Uninstall;
  else if (word == "status") kind = CommandKind::Status;
  else return false;
  return true;
}

// The command the arguments ask for; none when they name no command or are
// not of its form.
std::optional<Command> commandOf(const std::vector<std::string>& arguments) {
  Command command;
  if (arguments.empty() || !kindOf(arguments[0], command.kind)) return std::nullopt;
  bool announceSaid = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    const bool installs = command.kind == CommandKind::Install;
    const bool changes = command.kind != CommandKind::Status;
    if (word == "--lord" && i + 1 < arguments.size() && !command.lordDir) {
      command.lordDir = arguments[++i];
    } else if ((word == "--announce" || word == "--no-announce") && installs && !announceSaid) {
      command.announce = word == "--announce";
      announceSaid = true;
    } else if (word == "--delete-files" && command.kind == CommandKind::Uninstall && !command.deleteFiles) {
      command.deleteFiles = true;
    } else if (word == "--dry-run" && changes && !command.dryRun) {
      command.dryRun = true;
    } else if (word == "--json" && !command.json) {
      command.json = true;
    } else {
      return std::nullopt;
    }
  }
  return command;
}

}  // namespace

Arguments ArgumentsOf(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {Request::Menu, {}};
  if (arguments.size() == 1 && arguments[0] == "--help") return {Request::Help, {}};
  if (arguments.size() == 1 && arguments[0] == "--version") return {Request::Version, {}};
  if (const std::optional<Command> command = commandOf(arguments)) return {Request::Command, *command};
  return {Request::Usage, {}};
}

std::string UsageText() {
  return "usage: glixcfg [--help | --version]\n"
         "       glixcfg install [--lord DIR] [--announce | --no-announce] [--dry-run] [--json]\n"
         "       glixcfg uninstall [--lord DIR] [--delete-files] [--dry-run] [--json]\n"
         "       glixcfg status [--lord DIR] [--json]\n";
}

std::string VersionText() { return "glixcfg " GLIX_VERSION "\n"; }

std::string HelpText() {
  return UsageText() +
         "\n"
         "The configuration program of The Quarn Glix, an add-on module for LORD.\n"
         "Put beside GLIX.EXE and run without arguments, from anywhere, it shows\n"
         "its menu on the whole screen: Install adds the module's entry to\n"
         "LORD's 3RDPARTY.DAT and can announce it in LORD's news and bar; Uninstall\n"
         "removes the entry and can delete the module's files. Keys may be piped in.\n"
         "\n"
         "  --help     print this text and exit\n"
         "  --version  print the version and exit\n"
         "\n" +
         CommandsHelpText() +
         "\n"
         "Exit codes: 0 a normal end; 2, 3, 4, 5, 8, 33, 101, ... a file operation\n"
         "failed (the DOS error number); 254 keys piped in ran out; 255 Ctrl-C.\n"
         "Any other argument: the usage line on standard error, exit code 2.\n"
         "The operator's guide, GLIXCFG.TXT, tells more (on Linux also glixcfg(1)).\n"
         "\n"
         "Built for " GLIX_MACHINE ".\n";
}

int AnswerRequest(Request request) {
  switch (request) {
    case Request::Help:
      return WriteStandardOutput(HelpText()) ? ExitNormal : ExitUnwritten;
    case Request::Version:
      return WriteStandardOutput(VersionText()) ? ExitNormal : ExitUnwritten;
    case Request::Command:
    case Request::Menu:
    case Request::Usage:
      break;
  }
  WriteStandardError(UsageText());
  return ExitUsage;
}
