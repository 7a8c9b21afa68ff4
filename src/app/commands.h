// The commands for scripts: install, uninstall and status without the
// screen, answering in plain lines on standard output (errors on standard
// error), each outcome with an exit code of its own.
#pragma once

#include <optional>
#include <string>

#include "app/exit_codes.h"

enum class CommandKind { Install, Uninstall, Status };

struct Command {
  CommandKind kind = CommandKind::Status;
  std::optional<std::string> lordDir;  // --lord DIR, relative to the working directory
  bool announce = false;               // --announce (install)
  bool deleteFiles = false;            // --delete-files (uninstall)
  bool dryRun = false;                 // --dry-run (install, uninstall)
  bool json = false;                   // --json (status)
};

// The exit codes of the commands' outcomes are in app/exit_codes.h; the
// runtime errors keep theirs.

// Runs the command on a console that shows nothing (the program attaches
// StreamsConsole first); returns its exit code.
int RunCommand(const Command& command);

// The commands' part of --help.
std::string CommandsHelpText();
