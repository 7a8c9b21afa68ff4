// The command line: its words parsed, and the plain-text answers.
#include "app/arguments.h"

#include <optional>

#include "app/exit_codes.h"
#include "app/prompts.h"
#include "system/streams.h"
#include "text/escaped.h"

#ifndef GLIX_VERSION
#error "GLIX_VERSION comes from the build (the project's version)"
#endif
#ifndef GLIX_MACHINE
#error "GLIX_MACHINE comes from the build (the system and processor it is for)"
#endif

namespace {

// Matches whole words, case and all. On false, kind is left untouched; commandOf uses this both to
// read the first word and to recognise a second command among the options.
bool kindOf(const std::string& word, CommandKind& kind) {
  if (word == "install")
    kind = CommandKind::Install;
  else if (word == "uninstall")
    kind = CommandKind::Uninstall;
  else if (word == "status")
    kind = CommandKind::Status;
  else
    return false;
  return true;
}

// The inverse of kindOf, for messages. Status leaves the switch by break, so every path ends in a
// return.
const char* nameOf(CommandKind kind) {
  switch (kind) {
    case CommandKind::Install:
      return "install";
    case CommandKind::Uninstall:
      return "uninstall";
    case CommandKind::Status:
      break;
  }
  return "status";
}

bool isHelp(const std::string& word) { return word == "--help" || word == "-h"; }

// An argument as the usage error names it: quoted, whatever bytes it holds.
std::string quoted(const std::string& word) {
  // Built in place: GCC 12 at -O3 takes "'" + text for an overlapping copy.
  std::string text = EscapedText(word);
  // The quotes go on after the escaping, so EscapedText sees only the argument's own bytes.
  text.insert(text.begin(), '\'');
  text.push_back('\'');
  return text;
}

// The fault must already be fit for a terminal, because AnswerRequest prints it as it stands;
// arguments get there through quoted.
Arguments usage(const std::string& fault) { return {Request::Usage, {}, fault}; }

// A word that is no command, nor an option of the command before it.
std::string unknown(const std::string& word) {
  // Tested first, since an empty word has no first character to tell an option from a command and
  // would be reported as ''.
  if (word.empty()) return "an empty argument";
  return (word[0] == '-' ? "unknown option " : "unknown command ") + quoted(word);
}

// The command and its options; a usage error naming the argument at fault
// when they are not of its form. --help (or -h) after a command asks for
// the help.
Arguments commandOf(const std::vector<std::string>& arguments) {
  Command command;
  // Reads arguments[0] unchecked: ArgumentsOf has already answered the empty list with the menu.
  if (!kindOf(arguments[0], command.kind)) return usage(unknown(arguments[0]));
  const std::string of = std::string(" is no option of ") + nameOf(command.kind);
  const bool installs = command.kind == CommandKind::Install;
  const bool changes = command.kind != CommandKind::Status;
  // Keeps the word itself, so that a second one can be told as a repeat or a contradiction:
  // "install --announce --no-announce" gives "'--no-announce' given with '--announce'".
  std::string announceSaid;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Unset means this word is not --lord at all; set but empty means it is, with no directory in
    // it. The two take different paths below.
    std::optional<std::string> lordDir;
    if (word == "--lord") {
      if (i + 1 == arguments.size()) return usage("'--lord' needs LORD's directory after it");
      // Takes the next word whatever it looks like, so "--lord --json" names a directory "--json".
      // The reference word still stands for "--lord" after the step, which is what the messages
      // below quote.
      lordDir = arguments[++i];
    } else if (word.rfind("--lord=", 0) == 0) {
      // 7 is the length of "--lord=": "--lord=GAMES" yields "GAMES", and "--lord=" alone yields an
      // empty text, refused just below.
      lordDir = word.substr(7);
    }
    if (lordDir) {
      if (lordDir->empty()) return usage(quoted(word) + " names no directory");
      if (command.lordDir) return usage("'--lord' given twice");
      command.lordDir = lordDir;
    } else if (isHelp(word)) {
      // Ends the parsing at once, so words are judged only up to here: "install --help --bogus"
      // shows the help, while "install --bogus --help" is a usage error.
      return {Request::Help, {}, ""};
    } else if (word == "--announce" || word == "--no-announce") {
      if (!installs) return usage(quoted(word) + of);
      if (!announceSaid.empty())
        return usage(quoted(word) + (word == announceSaid ? " given twice" : " given with " + quoted(announceSaid)));
      command.announce = word == "--announce";
      announceSaid = word;
    } else if (word == "--delete-files" || word == "--dry-run" || word == "--json") {
      // --delete-files belongs to uninstall alone, --dry-run to the two commands that change
      // something, --json to all three.
      const bool ofThis = word == "--delete-files" ? command.kind == CommandKind::Uninstall
                          : word == "--dry-run"    ? changes
                                                   : true;
      if (!ofThis) return usage(quoted(word) + of);
      // Bound to the field the word stands for, so the repeat test and the setting below serve all
      // three options. A new option in this branch needs its own arm here and in ofThis, or it
      // would set json.
      bool& flag = word == "--delete-files" ? command.deleteFiles : word == "--dry-run" ? command.dryRun : command.json;
      if (flag) return usage(quoted(word) + " given twice");
      flag = true;
    } else if (CommandKind other; kindOf(word, other)) {
      // The second command was read into other, so command.kind still holds the first: "install
      // status" gives "one command at a time: 'status' follows install".
      return usage("one command at a time: " + quoted(word) + " follows " + nameOf(command.kind));
    } else if (word == "--version") {
      // Without this branch, --version after a command would be called an unknown option, though
      // it is known as a first word.
      return usage(quoted(word) + of);
    } else {
      return usage(unknown(word));
    }
  }
  return {Request::Command, command, ""};
}

}  // namespace

Arguments ArgumentsOf(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {Request::Menu, {}, ""};
  const std::string& first = arguments[0];
  if (isHelp(first) || first == "--version") {
    // Help and version stand alone when they come first: "--help install" is an error, while
    // "install --help" is answered by commandOf.
    if (arguments.size() > 1)
      return usage(quoted(first) + " takes no argument, and " + quoted(arguments[1]) + " follows it");
    return {isHelp(first) ? Request::Help : Request::Version, {}, ""};
  }
  return commandOf(arguments);
}

std::string UsageText() {
  return "usage: glixcfg [--help | --version]\n"
         "       glixcfg install [--lord DIR] [--announce | --no-announce] [--dry-run] [--json]\n"
         "       glixcfg uninstall [--lord DIR] [--delete-files] [--dry-run] [--json]\n"
         "       glixcfg status [--lord DIR] [--json]\n";
}

std::string ExitCodesHelpText() {
  // The codes are plain text here, so changing an exit constant does not change this table; only
  // the directory width is taken from its constant.
  return "Exit codes, one for each cause, in the menu and the commands alike:\n"
         "  0    done, or already so (status: the module is registered)\n"
         "  2, 3, 4, 5, 8, 29, 30, 31, 33, 80, 87, 101, ...\n"
         "       a file operation failed: \"Runtime error N at PLACE.\", N the DOS\n"
         "       error number (a Windows error 64 is reported as 31)\n"
         "  40   install: an entry of the module other than this one would write\n"
         "       (the very same entry answers 0)\n"
         "  41   status: the module is not installed\n"
         "  42   LORD's directory, or LORD.EXE in it, not found\n"
         "  43   no 3RDPARTY.DAT in LORD's directory\n"
         "  44   the module's directory has no DOS name, or holds no GLIX.EXE\n"
         "  45   the user may not write or delete what a step changes\n"
         "  46   GLIXCFG.CFG is not believed (another user could have written it):\n"
         "       give --lord, or run as the module directory's owner\n"
         "  47   another program replaced 3RDPARTY.DAT during the append\n"
         "  50   registered, but a part of the announcement asked for was not posted\n"
         "       (45 before)\n"
         "  48   a directory GLIXCFG.CFG cannot hold exactly (a name code page 437\n"
         "       cannot keep, or longer than " +
         std::to_string(DirectoryFieldWidth) +
         " characters both in full and from\n"
         "       the module's directory)\n"
         "  49   the menu started without a terminal and without keys\n"
         "  64   the arguments are wrong: the one at fault is named (2 before)\n"
         "  74   standard output could not be written\n"
         "  129  the terminal hung up (SIGHUP)\n"
         "  141  standard output's reader went away (as after \"| head\")\n"
         "  143  the program was told to stop (SIGTERM)\n"
         "  203  not enough memory for the screen snapshot\n"
         "  254  keys piped in ran out\n"
         "  255  Ctrl-C (Ctrl-Break)\n"
         "\n";
}

// The literals are joined at compile time, so GLIX_VERSION must be defined as a quoted string.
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
         "  -h, --help  print this text and exit (also after a command)\n"
         "  --version   print the version and exit\n"
         "\n" +
         CommandsHelpText() + "\n" + ExitCodesHelpText() +
         "The operator's guide, GLIXCFG.TXT, tells more (on Linux also glixcfg(1)).\n"
         "\n"
         "Built for " GLIX_MACHINE ".\n";
}

int AnswerRequest(const Arguments& parsed) {
  switch (parsed.request) {
    case Request::Help:
      WriteStandardOutput(HelpText());
      // Asked only after the write, because AnsweredExit judges by what became of standard output.
      return AnsweredExit(ExitNormal);
    case Request::Version:
      WriteStandardOutput(VersionText());
      return AnsweredExit(ExitNormal);
    // Menu and Command are the caller's to run; passed here, they would be answered as a usage
    // error with an empty fault.
    case Request::Command:
    case Request::Menu:
    case Request::Usage:
      break;
  }
  WriteStandardError("glixcfg: " + parsed.fault + "\n" + UsageText());
  return ExitUsage;
}

int AnsweredExit(int code) {
  switch (StandardOutputFate()) {
    // A lost output outranks the code passed in, even one that already tells of a failure.
    case OutputFate::Written:
      return code;
    case OutputFate::ReaderGone:
      return ExitReaderGone;
    case OutputFate::Failed:
      break;
  }
  WriteStandardError("glixcfg: could not write to standard output: " + StandardOutputFailure() + "\n");
  return ExitOutputLost;
}
