// What the command line asks for, and the texts of the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/arguments.h"

namespace {

// What was parsed as one text: the request, and for a command every field
// set, so that a case shows the whole of it.
std::string described(const Arguments& parsed) {
  switch (parsed.request) {
    case Request::Menu:
      return "menu";
    case Request::Help:
      return "help";
    case Request::Version:
      return "version";
    case Request::Usage:
      return "usage";
    case Request::Command:
      break;
  }
  const Command& command = parsed.command;
  std::string text = command.kind == CommandKind::Install     ? "install"
                     : command.kind == CommandKind::Uninstall ? "uninstall"
                                                              : "status";
  if (command.lordDir) text += " lord=[" + *command.lordDir + "]";
  if (command.announce) text += " announce";
  if (command.deleteFiles) text += " delete-files";
  if (command.dryRun) text += " dry-run";
  if (command.json) text += " json";
  return text;
}

TEST(ArgumentsOf, EachCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    const char* expected;
  } cases[] = {
      // The program's own requests, alone and spelt exactly.
      {{}, "menu"},
      {{"--help"}, "help"},
      {{"--version"}, "version"},
      {{"--HELP"}, "usage"},
      {{"-h"}, "usage"},
      {{"--help="}, "usage"},
      {{"help"}, "usage"},
      {{"/?"}, "usage"},
      {{"--help", "--version"}, "usage"},  // one request at a time
      {{"--version", "x"}, "usage"},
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
      {{"install", "--json"}, "install json"},
      {{"uninstall", "--dry-run", "--json"}, "uninstall dry-run json"},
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
      {{"uninstall", "--announce"}, "usage"},
      {{"uninstall", "--no-announce"}, "usage"},
      {{"status", "--dry-run"}, "usage"},
      {{"status", "--announce"}, "usage"},
      {{"status", "--no-announce"}, "usage"},
      {{"status", "--delete-files"}, "usage"},
      // Two commands; the command after its options; the program's options
      // beside a command (the help of a command is the usage, not the help).
      {{"install", "uninstall"}, "usage"},
      {{"status", "status"}, "usage"},
      {{"--dry-run", "install"}, "usage"},
      {{"--lord", "L", "status"}, "usage"},
      {{"install", "--help"}, "usage"},
      {{"--help", "install"}, "usage"},
      {{"status", "--version"}, "usage"},
      {{"--version", "status"}, "usage"},
      // Words spelt otherwise, and empty words.
      {{"Install"}, "usage"},
      {{"STATUS"}, "usage"},
      {{"--install"}, "usage"},
      {{"frobnicate"}, "usage"},
      {{"install", "--lord=L"}, "usage"},
      {{"install", "--Announce"}, "usage"},
      {{"install", "-n"}, "usage"},
      {{"install", ""}, "usage"},
      {{""}, "usage"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& argument : c.arguments) shown += "[" + argument + "]";
    EXPECT_EQ(described(ArgumentsOf(c.arguments)), c.expected) << shown;
  }
}

TEST(AnswerTexts, UsageLinesForEveryFormThatTheHelpOpensWith) {
  const std::string usage = UsageText();
  for (const char* form : {"glixcfg [--help | --version]\n", "glixcfg install ", "glixcfg uninstall ", "glixcfg status "})
    EXPECT_NE(usage.find(form), std::string::npos) << form;
  EXPECT_EQ(usage.back(), '\n');
  EXPECT_EQ(HelpText().rfind(usage, 0), 0u);
}

}  // namespace
