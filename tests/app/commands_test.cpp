// Which argument lists are which command, and which are the usage error.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"

namespace {

// A command as one text that names every field set, so that a case shows
// the whole of what was parsed; "usage" when nothing was.
std::string described(const std::optional<Command>& command) {
  if (!command) return "usage";
  std::string text = command->kind == CommandKind::Install     ? "install"
                     : command->kind == CommandKind::Uninstall ? "uninstall"
                                                               : "status";
  if (command->lordDir) text += " lord=[" + *command->lordDir + "]";
  if (command->announce) text += " announce";
  if (command->deleteFiles) text += " delete-files";
  if (command->dryRun) text += " dry-run";
  if (command->json) text += " json";
  return text;
}

TEST(CommandOf, EachArgumentList) {
  struct Case {
    std::vector<std::string> arguments;
    const char* expected;
  } cases[] = {
      // Each command alone asks for nothing more.
      {{"install"}, "install"},
      {{"uninstall"}, "uninstall"},
      {{"status"}, "status"},
      // Each command's own options, in any order.
      {{"install", "--announce"}, "install announce"},
      {{"install", "--no-announce"}, "install"},
      {{"install", "--dry-run", "--announce", "--lord", "L"}, "install lord=[L] announce dry-run"},
      {{"install", "--lord", "../L", "--no-announce", "--dry-run"}, "install lord=[../L] dry-run"},
      {{"uninstall", "--delete-files"}, "uninstall delete-files"},
      {{"uninstall", "--dry-run", "--lord", "/l", "--delete-files"}, "uninstall lord=[/l] delete-files dry-run"},
      {{"status", "--json"}, "status json"},
      {{"status", "--lord", "C:\\LORD", "--json"}, "status lord=[C:\\LORD] json"},
      // --lord takes the next argument whole, whatever it looks like.
      {{"status", "--lord", "a dir with spaces"}, "status lord=[a dir with spaces]"},
      {{"install", "--lord", "--announce"}, "install lord=[--announce]"},
      {{"uninstall", "--lord", "--lord"}, "uninstall lord=[--lord]"},
      // --lord without its value.
      {{"install", "--lord"}, "usage"},
      {{"status", "--json", "--lord"}, "usage"},
      {{"uninstall", "--delete-files", "--lord"}, "usage"},
      // An option given twice, or with its opposite.
      {{"install", "--announce", "--announce"}, "usage"},
      {{"install", "--no-announce", "--no-announce"}, "usage"},
      {{"install", "--announce", "--no-announce"}, "usage"},
      {{"install", "--no-announce", "--announce"}, "usage"},
      {{"install", "--dry-run", "--dry-run"}, "usage"},
      {{"install", "--lord", "a", "--lord", "a"}, "usage"},
      {{"uninstall", "--delete-files", "--delete-files"}, "usage"},
      {{"uninstall", "--dry-run", "--dry-run"}, "usage"},
      {{"status", "--json", "--json"}, "usage"},
      {{"status", "--lord", "a", "--lord", "b"}, "usage"},
      // Another command's options.
      {{"install", "--delete-files"}, "usage"},
      {{"install", "--json"}, "usage"},
      {{"uninstall", "--announce"}, "usage"},
      {{"uninstall", "--no-announce"}, "usage"},
      {{"uninstall", "--json"}, "usage"},
      {{"status", "--dry-run"}, "usage"},
      {{"status", "--announce"}, "usage"},
      {{"status", "--no-announce"}, "usage"},
      {{"status", "--delete-files"}, "usage"},
      // Two commands; the command after its options; the program's options.
      {{"install", "uninstall"}, "usage"},
      {{"status", "status"}, "usage"},
      {{"--dry-run", "install"}, "usage"},
      {{"--lord", "L", "status"}, "usage"},
      {{"install", "--help"}, "usage"},
      {{"status", "--version"}, "usage"},
      // Words spelt otherwise, and no words.
      {{"Install"}, "usage"},
      {{"STATUS"}, "usage"},
      {{"--install"}, "usage"},
      {{"frobnicate"}, "usage"},
      {{"install", "--lord=L"}, "usage"},
      {{"install", "--Announce"}, "usage"},
      {{"install", "-n"}, "usage"},
      {{"install", ""}, "usage"},
      {{""}, "usage"},
      {{}, "usage"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& argument : c.arguments) shown += "[" + argument + "]";
    EXPECT_EQ(described(CommandOf(c.arguments)), c.expected) << shown;
    // The program runs the command of every argument list RequestOf calls a
    // command, and answers every other with the usage or its text.
    if (!c.arguments.empty()) {
      EXPECT_EQ(RequestOf(c.arguments), std::string(c.expected) == "usage" ? Request::Usage : Request::Command)
          << shown;
    }
  }
}

TEST(RequestOf, CommandsBesideTheProgramsOwnRequests) {
  struct Case {
    std::vector<std::string> arguments;
    Request expected;
  } cases[] = {
      {{}, Request::Menu},
      {{"--help"}, Request::Help},
      {{"--version"}, Request::Version},
      {{"install"}, Request::Command},
      {{"status", "--json"}, Request::Command},
      // The help of a command is the program's usage, not its help.
      {{"install", "--help"}, Request::Usage},
      {{"--help", "install"}, Request::Usage},
      {{"--version", "status"}, Request::Usage},
      {{"install", "--lord"}, Request::Usage},
      {{"frobnicate"}, Request::Usage},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& argument : c.arguments) shown += "[" + argument + "]";
    EXPECT_EQ(RequestOf(c.arguments), c.expected) << shown;
  }
}

}  // namespace
