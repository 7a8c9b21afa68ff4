// What the command line asks for, and the texts of the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/arguments.h"

namespace {

// What was parsed as one text: the request, and for a command every field
// set, so that a case shows the whole of it.
std::string described(const Arguments& parsed) {
  // Only a command leaves the switch. The other requests return at once, so the command's fields
  // are read only where they mean something, and a usage answer is compared together with its
  // whole fault text.
  switch (parsed.request) {
    case Request::Menu:
      return "menu";
    case Request::Help:
      return "help";
    case Request::Version:
      return "version";
    case Request::Usage:
      return "usage: " + parsed.fault;
    case Request::Command:
      break;
  }
  const Command& command = parsed.command;
  // The last branch takes whatever is neither install nor uninstall, so a further CommandKind
  // would read as "status" here until it is given a branch of its own.
  std::string text = command.kind == CommandKind::Install     ? "install"
                     : command.kind == CommandKind::Uninstall ? "uninstall"
                                                              : "status";
  // The fields are written in this fixed order, whatever the order on the command line: "--dry-run
  // --announce --lord L" reads "lord=[L] announce dry-run". The brackets show where the directory
  // begins and ends, so that spaces in it, or a value that looks like an option, can be told from
  // the fields around it.
  if (command.lordDir) text += " lord=[" + *command.lordDir + "]";
  if (command.announce) text += " announce";
  if (command.deleteFiles) text += " delete-files";
  if (command.dryRun) text += " dry-run";
  if (command.json) text += " json";
  return text;
}

// The arguments are judged from left to right and the first fault is the answer: in "status --json
// --json --help" the repeated option is reported before the help is reached, while "uninstall
// --dry-run -h" gives help. A word taken as the value of "--lord" is not judged at all, so "--lord
// --help" names a directory. When two options clash, the fault names the later one first.
TEST(ArgumentsOf, EachCommandLine) {
  struct Case {
    // The words after the program's own name, already split as a shell would pass them; an empty
    // list is the program started bare, which asks for the menu.
    std::vector<std::string> arguments;
    // The text that described gives. "--no-announce" leaves no trace in it, since it only states
    // what a plain install does; the rows that repeat it or pair it with "--announce" are the ones
    // that show it was noticed. The last row expects the quoting of EscapedText: the byte 0x1B is
    // 27, octal 033, and the bell is 7, octal 007, each after one backslash, while the characters
    // between them stay as they are.
    const char* expected;
  } cases[] = {
      // The program's own requests, alone and spelt exactly.
      {{}, "menu"},
      {{"--help"}, "help"},
      {{"-h"}, "help"},
      {{"--version"}, "version"},
      {{"--HELP"}, "usage: unknown option '--HELP'"},
      {{"-V"}, "usage: unknown option '-V'"},
      {{"--help="}, "usage: unknown option '--help='"},
      {{"help"}, "usage: unknown command 'help'"},
      {{"/?"}, "usage: unknown command '/?'"},
      {{"--help", "--version"}, "usage: '--help' takes no argument, and '--version' follows it"},
      {{"-h", "install"}, "usage: '-h' takes no argument, and 'install' follows it"},
      {{"--version", "x"}, "usage: '--version' takes no argument, and 'x' follows it"},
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
      // --lord takes the next argument whole, whatever it looks like, or
      // the rest of its own after "=".
      {{"status", "--lord", "a dir with spaces"}, "status lord=[a dir with spaces]"},
      {{"install", "--lord", "--announce"}, "install lord=[--announce]"},
      {{"uninstall", "--lord", "--lord"}, "uninstall lord=[--lord]"},
      {{"status", "--lord", "--help"}, "status lord=[--help]"},
      {{"install", "--lord=L", "--dry-run"}, "install lord=[L] dry-run"},
      {{"install", "--lord=a=b"}, "install lord=[a=b]"},
      {{"status", "--lord=--json"}, "status lord=[--json]"},
      // --lord without its value.
      {{"install", "--lord"}, "usage: '--lord' needs LORD's directory after it"},
      {{"status", "--json", "--lord"}, "usage: '--lord' needs LORD's directory after it"},
      {{"uninstall", "--lord", ""}, "usage: '--lord' names no directory"},
      {{"uninstall", "--lord="}, "usage: '--lord=' names no directory"},
      // An option given twice, or with its opposite.
      {{"install", "--announce", "--announce"}, "usage: '--announce' given twice"},
      {{"install", "--no-announce", "--no-announce"}, "usage: '--no-announce' given twice"},
      {{"install", "--announce", "--no-announce"}, "usage: '--no-announce' given with '--announce'"},
      {{"install", "--no-announce", "--announce"}, "usage: '--announce' given with '--no-announce'"},
      {{"install", "--dry-run", "--dry-run"}, "usage: '--dry-run' given twice"},
      {{"install", "--lord", "a", "--lord", "a"}, "usage: '--lord' given twice"},
      {{"status", "--lord=a", "--lord", "b"}, "usage: '--lord' given twice"},
      {{"uninstall", "--delete-files", "--delete-files"}, "usage: '--delete-files' given twice"},
      {{"uninstall", "--dry-run", "--dry-run"}, "usage: '--dry-run' given twice"},
      {{"status", "--json", "--json"}, "usage: '--json' given twice"},
      // Another command's options.
      {{"install", "--delete-files"}, "usage: '--delete-files' is no option of install"},
      {{"uninstall", "--announce"}, "usage: '--announce' is no option of uninstall"},
      {{"uninstall", "--no-announce"}, "usage: '--no-announce' is no option of uninstall"},
      {{"status", "--dry-run"}, "usage: '--dry-run' is no option of status"},
      {{"status", "--announce"}, "usage: '--announce' is no option of status"},
      {{"status", "--no-announce"}, "usage: '--no-announce' is no option of status"},
      {{"status", "--delete-files"}, "usage: '--delete-files' is no option of status"},
      {{"status", "--version"}, "usage: '--version' is no option of status"},
      // A command's help, wherever it stands among the options; two
      // commands; the command after its options.
      {{"install", "--help"}, "help"},
      {{"uninstall", "--dry-run", "-h"}, "help"},
      {{"status", "--json", "--json", "--help"}, "usage: '--json' given twice"},
      {{"install", "uninstall"}, "usage: one command at a time: 'uninstall' follows install"},
      {{"status", "status"}, "usage: one command at a time: 'status' follows status"},
      {{"--dry-run", "install"}, "usage: unknown option '--dry-run'"},
      {{"--lord", "L", "status"}, "usage: unknown option '--lord'"},
      {{"--help", "install"}, "usage: '--help' takes no argument, and 'install' follows it"},
      // Words spelt otherwise, and empty words; what a terminal would act
      // on is quoted.
      {{"Install"}, "usage: unknown command 'Install'"},
      {{"STATUS"}, "usage: unknown command 'STATUS'"},
      {{"--install"}, "usage: unknown option '--install'"},
      {{"install", "--Announce"}, "usage: unknown option '--Announce'"},
      {{"install", "-n"}, "usage: unknown option '-n'"},
      {{"install", "--lord:L"}, "usage: unknown option '--lord:L'"},
      {{"install", ""}, "usage: an empty argument"},
      {{""}, "usage: an empty argument"},
      {{"status", "\x1b]0;x\a"}, "usage: unknown command '\\033]0;x\\007'"},
  };
  for (const auto& c : cases) {
    // The rows have no names, so the arguments themselves label a failure. Each stands in its own
    // brackets: an empty argument shows as "[]", and one holding spaces cannot be mistaken for
    // several.
    std::string shown;
    for (const auto& argument : c.arguments) shown += "[" + argument + "]";
    // The whole description is compared, so a field set by mistake fails the row just as a missing
    // one does.
    EXPECT_EQ(described(ArgumentsOf(c.arguments)), c.expected) << shown;
  }
}

// The test pins the forms and the layout, not the full wording, so the options' descriptions can
// be reworded without touching it.
TEST(AnswerTexts, UsageLinesForEveryFormThatTheHelpOpensWith) {
  const std::string usage = UsageText();
  // The first form is a whole line, line end included; the others stop at the space after the
  // command, so what follows there is free to change. "glixcfg install " is not found inside the
  // uninstall line, because the program's name has to stand right before the command.
  for (const char* form :
       {"glixcfg [--help | --version]\n", "glixcfg install ", "glixcfg uninstall ", "glixcfg status "})
    EXPECT_NE(usage.find(form), std::string::npos) << form;
  // The help goes straight on after the usage, so without this line end its next words would run
  // into the last usage line.
  EXPECT_EQ(usage.back(), '\n');
  // Searching backwards from offset 0 can match only at the very start: the result is 0 when the
  // help opens with the usage text and npos otherwise, even if the usage stood further down.
  EXPECT_EQ(HelpText().rfind(usage, 0), 0u);
}

}  // namespace
