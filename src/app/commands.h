// The commands for scripts: install, uninstall and status without the
// screen, answering in plain lines on standard output (errors on standard
// error), each outcome with an exit code of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class CommandKind { Install, Uninstall, Status };

struct Command {
  CommandKind kind = CommandKind::Status;
  std::optional<std::string> lordDir;  // --lord DIR, relative to the working directory
  bool announce = false;               // --announce (install)
  bool deleteFiles = false;            // --delete-files (uninstall)
  bool dryRun = false;                 // --dry-run (install, uninstall)
  bool json = false;                   // --json (status)
};

// The command the arguments ask for; none when they name no command or are
// not of its form.
std::optional<Command> CommandOf(const std::vector<std::string>& arguments);

// The exit codes of the commands' outcomes; the runtime errors keep theirs.
constexpr int ExitAlreadyInstalled = 40;
constexpr int ExitNotInstalled = 41;
constexpr int ExitNoLord = 42;          // LORD.EXE not found
constexpr int ExitNoRegistry = 43;      // no 3RDPARTY.DAT
constexpr int ExitRefusedLayout = 44;   // the module's directory no DOS name, or GLIX.EXE missing
constexpr int ExitNoPermission = 45;    // the running user may not write what a step changes
constexpr int ExitConfigDoubted = 46;   // GLIXCFG.CFG another user's, and no --lord given
constexpr int ExitEntryLost = 47;       // another program replaced 3RDPARTY.DAT during the append

// Runs the command on a console that shows nothing (the program attaches
// StreamsConsole first); returns its exit code.
int RunCommand(const Command& command);

// The commands' part of --help.
std::string CommandsHelpText();
