// The commands for scripts: the install's and uninstall's checks and
// changes, and the status, without the screen. The files they change go
// through the very passes the menu's procedures use.
#include "app/commands.h"

#include <cstdio>
#include <string>

#include "app/announce.h"
#include "app/entry.h"
#include "app/install.h"
#include "app/menu.h"
#include "app/procedures.h"
#include "app/prompts.h"
#include "app/registry.h"
#include "app/state.h"
#include "app/uninstall.h"
#include "console/console.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/pass.h"
#include "files/probes.h"
#include "runtime/runtime.h"
#include "system/paths.h"
#include "system/process.h"
#include "system/streams.h"
#include "text/cp437.h"
#include "text/escaped.h"

namespace {

// ---- Answers --------------------------------------------------------------

// The answers are the system's text (code page 437 texts, such as the
// registry's lines, turned into it first), and reach the operator's terminal
// as text whatever bytes a name or a line holds.
void say(const std::string& line) { WriteStandardOutput(EscapedText(line) + "\n"); }

// The words of the last refusal, for an answer that gives its reason.
std::string refusedFor;

// An outcome other than success: its words on standard error, its code.
int refuse(int code, const std::string& words) {
  refusedFor = words;
  WriteStandardError("glixcfg: " + EscapedText(words) + "\n");
  return code;
}

// A directory as the answers name it: its full path where the system tells
// it, in the system's own bytes.
std::string fullPathOf(const DirectoryView& dir) {
  std::string path;
  return DirectoryFullPath(dir, path) ? path : Cp437ToSystemName(dir.path);
}

// A text as a JSON string (below, with status).
std::string jsonText(const std::string& text, bool codePage437);

// ---- LORD's directory ---------------------------------------------------------

// Where a command's LORD directory came from, as its refusals say it.
enum class LordSource { Given, Remembered, Proposed };

std::string sourceWords(LordSource source, const RunState& run) {
  switch (source) {
    case LordSource::Given:
      return "given with --lord";
    case LordSource::Remembered:
      return "remembered in GLIXCFG.CFG in " + fullPathOf(run.ModuleDir);
    case LordSource::Proposed:
      break;
  }
  return "proposed, as GLIXCFG.CFG remembers none";
}

// Where a climbing text of LORD's directory was taken from, when that is
// another directory than the one the same steps reach from the directory
// itself: one line, before the result.
void sayClimb(const ClimbTaken& taken, LordSource source) {
  if (taken.named.empty() || taken.arrived.empty()) return;
  const bool given = source == LordSource::Given;
  const std::string named = taken.named + (given ? " (the working directory as the shell names it)"
                                                 : " (the way glixcfg was started through)");
  const std::string itself = given ? "the working directory itself" : "the module's directory itself";
  if (!taken.throughNamed)
    say(".. goes up from " + itself + " to " + taken.arrived + ": " + named + " no longer leads to it.");
  else if (taken.arrived != taken.physical && !taken.physical.empty())
    say(".. goes up " + named + " to " + taken.arrived + ", not to " + taken.physical + " as from " + itself + ".");
}

// A --lord text, from the working directory: one that climbs goes up the
// working directory as the shell names it, where it names one.
int openGiven(const std::string& given, Directory& dir, ClimbTaken& taken) {
  taken = {};
  const std::string named = WorkingDirectoryAsNamed();
  Directory here;
  if (named.empty() || OpenDirectory(".", "./", here) != 0) return OpenDirectory(given, SystemNameToCp437(given), dir);
  const int error = OpenClimbing(named, here, given, SystemNameToCp437(given), dir, taken);
  CloseDirectory(here);
  return error;
}

// LORD's directory for a command: --lord DIR, from the working directory
// (the install remembers it as DirectoryToRemember gives it); otherwise
// GLIXCFG.CFG's when it is to be believed, or the proposal of the directory
// question. 0 when LordDir is open, else the exit code (its words said).
int takeLordDirectory(RunState& run, const Command& command, LordSource& source) {
  if (command.lordDir) {
    source = LordSource::Given;
    const std::string& given = *command.lordDir;
    Directory dir;
    if (openGiven(given, dir, run.LordClimb) != 0)
      return refuse(ExitNoLord, "there is no directory " + given + " (" + sourceWords(source, run) + ").");
    if (!command.json) sayClimb(run.LordClimb, source);
    run.GameDir = TypedDirectory(Short(SystemNameToCp437(fullPathOf(dir))), FileNamesIgnoreCase(), PathSeparator());
    run.GameDirRemembered = false;
    run.LordDir = std::move(dir);
    run.LordDir.path = run.GameDir;
    return 0;
  }
  TakeRememberedDirectory(run);
  source = run.GameDirRemembered ? LordSource::Remembered : LordSource::Proposed;
  if (!run.GameDirBelieved)
    return refuse(ExitConfigDoubted, "GLIXCFG.CFG in " + fullPathOf(run.ModuleDir) +
                                         " is not believed: someone other than you or root could have written it "
                                         "(it or its directory is theirs, or theirs to write). Give LORD's directory "
                                         "with --lord, or run glixcfg as the owner of that directory.");
  if (!OpenLordDirectory(run))
    return refuse(ExitNoLord, "there is no directory " + Cp437ToSystemName(run.GameDir) + " from " +
                                  fullPathOf(run.ModuleDir) + " (" + sourceWords(source, run) + ").");
  if (!command.json) sayClimb(run.LordClimb, source);
  // A runtime error names files by their full paths, however long.
  run.LordDir.path = SystemNameToCp437(fullPathOf(run.LordDir));
  return 0;
}

int takeLordDirectory(RunState& run, const Command& command) {
  LordSource source = LordSource::Proposed;
  return takeLordDirectory(run, command, source);
}

// LORD's directory as the refusals name it: as it is on the disk.
std::string lordNamed(const RunState& run, const Command&) { return fullPathOf(run.LordDir); }

// ---- The script's front end -------------------------------------------------

// What a command answers, gathered as its procedure tells it: the change
// lines said as each lands (the JSON object gives them at the end), the
// refusal's words and code.
struct Answer {
  const Command& command;
  int code = 0;
  void changed(const PassChange& change) const {
    if (command.json) return;
    std::string line = (command.dryRun ? "would " : "") + change.action + " " + fullPathOf(change.dir) + change.name;
    if (change.line) line += ": " + Cp437ToSystemName(*change.line);
    say(line);
  }
  void refused(int exitCode, const std::string& words) { code = refuse(exitCode, words); }
};

std::string postedWord(Posted posted) {
  switch (posted) {
    case Posted::Landed:
      return "\"posted\"";
    case Posted::NoFile:
      return "\"no-file\"";
    case Posted::Lost:
      return "\"lost\"";
    case Posted::Refused:
      break;
  }
  return "\"not-written\"";
}

// The closing: a line, or the one JSON object.
void close(const Answer& answer, const ProcedureRecord& record, const std::string& result) {
  if (!answer.command.json) {
    if (!result.empty()) say(result);
    return;
  }
  std::string changes;
  for (const PassChange& change : record.changes) {
    changes += std::string(changes.empty() ? "" : ", ") + "{\"action\": " + jsonText(change.action, false) +
               ", \"file\": " + jsonText(fullPathOf(change.dir) + change.name, false) +
               ", \"line\": " + (change.line ? jsonText(*change.line, true) : "null") + "}";
  }
  std::string announced = "null";
  if (record.announceAsked)
    announced = "{\"news-item\": " + postedWord(record.announced.news) +
                ", \"bar-message\": " + postedWord(record.announced.bar) + "}";
  const bool changed = !answer.command.dryRun && RecordChanged(record);
  WriteStandardOutput("{\"changed\": " + std::string(changed ? "true" : "false") +
                      ", \"dry-run\": " + (answer.command.dryRun ? "true" : "false") + ", \"changes\": [" + changes +
                      "], \"announced\": " + announced +
                      ", \"result\": " + (result.empty() ? "null" : jsonText(result, false)) +
                      ", \"error\": " + (answer.code == 0 ? "null" : jsonText(refusedFor, false)) + "}\n");
}

// LORD's directory that GLIXCFG.CFG cannot keep as the next run must open
// it: the words, named as the directory is on the disk.
std::string unstorableWords(const RunState& run, DirectoryFit fit) {
  const std::string why = fit == DirectoryFit::NameLost
                              ? "code page 437 has no characters for its name"
                              : "neither its full path nor its way from the module's directory fits in " +
                                    std::to_string(DirectoryFieldWidth) + " characters";
  return "GLIXCFG.CFG cannot remember LORD's directory " + fullPathOf(run.LordDir) + ": " + why +
         ". Nothing was changed.";
}

// What of the announcement asked for did not go in, and why; empty when
// all of it did.
std::string announcementLeftOut(const RunState& run, const ProcedureRecord& record) {
  if (!record.announceAsked) return "";
  const std::string lord = fullPathOf(run.LordDir);
  if (!record.unwritable.empty())
    return "not announced: " + RunningUserName() + " may not write " + std::string(record.unwritable) + " in " + lord;
  std::string posted, left;
  const auto part = [&](Posted how, const std::string& what, const std::string& file) {
    if (how == Posted::Landed) {
      posted += (posted.empty() ? "" : " and ") + what;
      return;
    }
    const std::string why = how == Posted::NoFile
                                ? "no " + file + " in " + lord
                                : "another program put a new " + file + " in place while " + what +
                                      " was being written: it went into the file that was there before, which LORD "
                                      "no longer reads";
    left += (left.empty() ? "" : "; ") + what + " (" + why + ")";
  };
  part(record.announced.news, "the news item", "LOGNOW.TXT");
  part(record.announced.bar, "the bar message", "bar.txt");
  if (left.empty()) return "";
  return (posted.empty() ? "" : "announced: " + posted + "; ") + "not announced: " + left;
}

int install(RunState& run, const Command& command) {
  Answer answer{command};
  LordSource source = LordSource::Proposed;
  InstallFront front;
  front.dryRun = command.dryRun;
  front.rememberFirst = false;
  // A --lord directory is the working directory's, which the next run's is
  // not: its text is never what GLIXCFG.CFG keeps.
  front.keepGameDirText = !command.lordDir;
  front.findLord = [&](RunState& state) {
    answer.code = takeLordDirectory(state, command, source);
    return answer.code == 0;
  };
  front.verified = front.scanned = front.opening = front.registering = [] {};
  front.announce = [&] { return command.announce; };
  front.pass.changed = [&](const PassChange& change) { answer.changed(change); };
  front.refused = [&](const Refused& refused) {
    const std::string lord = fullPathOf(run.LordDir);
    switch (refused.which) {
      case Refusal::Unstorable:
        return answer.refused(ExitUnstorableDir, unstorableWords(run, refused.fit));
      case Refusal::NoPermission:
        if (refused.step == Step::Remember)
          return answer.refused(ExitNoPermission, RunningUserName() + " may not write in " + fullPathOf(run.ModuleDir) +
                                                      " (GLIXCFG.CFG is replaced there). Nothing was changed.");
        if (refused.step == Step::Register)
          return answer.refused(ExitNoPermission, RunningUserName() + " may not write 3RDPARTY.DAT in " + lord +
                                                      ". Nothing was changed.");
        return;  // the announcement's: the closing line says it
      case Refusal::NoRegistry:
        return answer.refused(ExitNoRegistry, "No 3RDPARTY.DAT file found in " + lord + " (" +
                                                  sourceWords(source, run) +
                                                  "). LORDBOOT.EXE makes it when LORD is first played.");
      case Refusal::RegistryGone:
        return answer.refused(
            ExitNoRegistry, "3RDPARTY.DAT went from " + lord + " before the entry was appended. Nothing was changed.");
      case Refusal::AlreadyInstalled:
        if (!refused.exact)
          answer.refused(ExitAlreadyInstalled,
                         "The Quarn Glix is already installed in " + lord +
                             ", with an entry other than this install would write (the module moved, or another "
                             "copy's). Uninstall it first. Nothing was changed.");
        return;
      case Refusal::NoDosName:
        return answer.refused(ExitRefusedLayout, "DOS has no name for the directory " + refused.name +
                                                     ", so LORD could never start The Quarn Glix from there. "
                                                     "Nothing was changed.");
      case Refusal::NoModuleProgram:
        return answer.refused(ExitRefusedLayout, "The module's program GLIX.EXE is not in " +
                                                     fullPathOf(run.ModuleDir) + ". Nothing was changed.");
      case Refusal::EntryLost:
        return answer.refused(ExitEntryLost,
                              "Another program put a new 3RDPARTY.DAT in place while the entry was "
                              "being appended, so The Quarn Glix is not registered.");
      case Refusal::NoLordProgram:
        return answer.refused(ExitNoLord, "LORD.EXE isn't in " + lord + " (" + sourceWords(source, run) + ").");
      case Refusal::NotInstalled:
      case Refusal::Undeletable:
        return;
    }
  };
  const ProcedureRecord record = InstallProcedure(run, front);
  std::string result;
  if (record.ending == Ending::AlreadySo) {
    result = !RecordChanged(record) ? "already installed; nothing changed"
             : command.dryRun       ? "already installed; dry run: nothing was changed"
                                    : "already installed; only GLIXCFG.CFG was changed";
  } else if (record.ending == Ending::Done) {
    const std::string leftOut = announcementLeftOut(run, record);
    result = (command.dryRun ? "dry run: nothing was changed" : "installed") + (leftOut.empty() ? "" : "; " + leftOut);
    // A part not written for want of a permission, or lost to another
    // program's file, is one the operator has to post: a code of its own.
    // A part whose file LORD's tree lacks is left out as LORD itself would.
    const auto notPosted = [](Posted posted) { return posted == Posted::Refused || posted == Posted::Lost; };
    if (notPosted(record.announced.news) || notPosted(record.announced.bar)) answer.code = ExitNotAnnounced;
  }
  if (answer.code != 0 && record.ending == Ending::Refused && !command.json) return answer.code;
  // What DOS must mount for LORD to start the entry, before the result.
  if (!command.json && record.ending == Ending::Done && !record.mount.empty()) say(record.mount);
  close(answer, record, result);
  return answer.code;
}

int uninstall(RunState& run, const Command& command) {
  Answer answer{command};
  LordSource source = LordSource::Proposed;
  UninstallFront front;
  front.dryRun = command.dryRun;
  front.deleteDecided = command.deleteFiles;
  front.findLord = [&](RunState& state) {
    answer.code = takeLordDirectory(state, command, source);
    return answer.code == 0;
  };
  front.examining = front.keptLate = front.uninstalled = [] {};
  front.deleteFiles = [&](const std::vector<ModuleFile>&) { return command.deleteFiles; };
  front.pass.changed = [&](const PassChange& change) { answer.changed(change); };
  front.refused = [&](const Refused& refused) {
    if (refused.which == Refusal::NoRegistry)
      answer.refused(ExitNoRegistry,
                     "3RDPARTY.DAT isn't in " + fullPathOf(run.LordDir) + " (" + sourceWords(source, run) + ").");
    if (refused.which == Refusal::NoPermission)
      answer.refused(ExitNoPermission, RunningUserName() + " may not write in " + fullPathOf(run.LordDir) +
                                           " (3RDPARTY.DAT is replaced there). Nothing was changed.");
    if (refused.which == Refusal::Undeletable) {
      std::string names;
      for (const ModuleFile& file : refused.files)
        names += (names.empty() ? "" : ", ") + fullPathOf(*file.dir) + OwnFileName(*file.dir, file.name);
      answer.refused(ExitNoPermission, RunningUserName() + " may not delete " + names +
                                           " (a file goes only where its directory may be changed). Nothing was "
                                           "changed.");
    }
  };
  const ProcedureRecord record = UninstallProcedure(run, front);
  if (record.ending == Ending::Refused && !command.json) return answer.code;
  std::string result;
  if (record.ending == Ending::AlreadySo)
    result = "not installed; " + std::string(RecordChanged(record) ? command.dryRun ? "would delete the module's files"
                                                                                    : "the module's files deleted"
                                                                   : "nothing changed");
  else if (record.ending == Ending::Done)
    result = command.dryRun ? "dry run: nothing was changed" : "uninstalled";
  for (const ModuleFile& file : record.keptFiles) {
    const std::string path = fullPathOf(*file.dir) + OwnFileName(*file.dir, file.name);
    result += file.running ? "; " + path +
                                 " left: the system keeps the running program's file (delete it once "
                                 "glixcfg has ended)"
                           : "; " + path + " left: LORD's directory is not one GLIXCFG.CFG remembers";
  }
  close(answer, record, result);
  return answer.code;
}

// ---- Status ---------------------------------------------------------------------

// Whether the first word of an entry's command line names a file that is
// there from LORD's directory, as LORD looks before it starts an entry:
// DOS's steps, their letters matched as DOS matches them.
bool programThere(const DirectoryView& lordDir, const std::string& commandLine) {
  const std::string word = commandLine.substr(0, commandLine.find(' '));
  if (word.empty() || word.find(':') != std::string::npos || word[0] == '\\') return false;
  std::vector<std::string> steps;
  for (std::size_t at = 0;;) {
    const std::size_t cut = word.find('\\', at);
    steps.push_back(Cp437ToSystemName(word.substr(at, cut - at)));
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
  DirectoryView here = lordDir;
  Directory held;  // the last step's directory, once one was opened
  bool there = false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i + 1 == steps.size()) {
      there = !steps[i].empty() && FileExists(here, steps[i]);
      break;
    }
    Directory next;
    const int error = steps[i] == ".." ? OpenDirectoryFrom(here, "..", here.path + "../", next)
                                       : OpenSubdirectory(here, steps[i], next);
    if (error != 0) return false;
    held = std::move(next);
    here = held;
  }
  return there;
}

// A text as a JSON string: UTF-8 kept, controls escaped (DEL and the C1
// controls too, so that the line is text to a terminal as well), and each
// byte that is no UTF-8 (a name the system keeps in another form) the
// replacement character.
std::string jsonText(const std::string& text, bool codePage437) {
  const std::string utf8 = codePage437 ? Cp437ToSystemName(text) : text;
  std::string out = "\"";
  for (std::size_t at = 0; at < utf8.size();) {
    const auto ch = static_cast<unsigned char>(utf8[at]);
    char32_t cp = 0;
    const std::size_t length = Utf8CharAt(utf8, at, cp);
    if (length == 0) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(cp));
      out += escaped;
    } else {
      out.append(utf8, at, length);
    }
    at += length;
  }
  return out + "\"";
}

// json is finished JSON, quotes included where it is a text, and is put into the object as it
// stands. Numbers and flags therefore stay unquoted.
struct StatusField {
  std::string name;
  std::string plain;  // as the plain line gives it
  std::string json;   // as the JSON object gives it
};

StatusField textField(const std::string& name, const std::string& value, bool codePage437 = false) {
  return {name, codePage437 ? Cp437ToSystemName(value) : value, jsonText(value, codePage437)};
}
StatusField flagField(const std::string& name, bool value) {
  return {name, value ? "yes" : "no", value ? "true" : "false"};
}
// A field status cannot know: said so, never guessed.
StatusField unknownField(const std::string& name) { return {name, "unknown", "null"}; }

// What status has found so far, after "installed": shown whole however the
// run ends, a fatal error's included.
struct StatusAnswer {
  bool json = false;
  std::vector<StatusField> found;
};
StatusAnswer statusAnswer;

void showStatus(const StatusField& installed, const std::optional<StatusField>& reason) {
  std::vector<StatusField> fields{installed};
  fields.insert(fields.end(), statusAnswer.found.begin(), statusAnswer.found.end());
  if (reason) fields.push_back(*reason);
  if (statusAnswer.json) {
    std::string object = "{";
    for (std::size_t i = 0; i < fields.size(); ++i)
      object += (i ? ", " : "") + jsonText(fields[i].name, false) + ": " + fields[i].json;
    WriteStandardOutput(object + "}\n");  // text already: JSON's escapes
  } else {
    for (const StatusField& field : fields) say(field.name + ": " + field.plain);
  }
}

// Whether the module is installed is not known: the answer says why, and
// the exit is that reason's code.
int statusUnknown(int code, const std::string& reason) {
  showStatus(unknownField("installed"), textField("reason", reason));
  return code;
}

// A fatal error while the registry is read: the answer still comes, its
// reason the report's first line.
void statusCutShort(const std::string& report) {
  showStatus(unknownField("installed"), textField("reason", report, true));
}

int status(RunState& run, const Command& command) {
  statusAnswer.json = command.json;
  std::vector<StatusField>& found = statusAnswer.found;
  if (int code = takeLordDirectory(run, command)) {
    found.push_back(unknownField("lord"));
    return statusUnknown(code, refusedFor);
  }
  const std::string lordPath = lordNamed(run, command);
  found.push_back(textField("lord", fullPathOf(run.LordDir)));
  // Not LORD's directory: whether LORD has the module is not known.
  if (!FileExists(run.LordDir, "LORD.EXE"))
    return statusUnknown(refuse(ExitNoLord, "LORD.EXE isn't in " + lordPath + "."), refusedFor);
  if (!FileExists(run.LordDir, "3rdparty.dat")) {
    // No registry: known not to be installed.
    refuse(ExitNoRegistry, "3RDPARTY.DAT isn't in " + lordPath + ".");
    showStatus(flagField("installed", false), std::nullopt);
    return ExitNoRegistry;
  }
  found.push_back(textField("registry", fullPathOf(run.LordDir) + "3RDPARTY.DAT"));
  SetFatalErrorAnswer(statusCutShort);
  const std::optional<ModuleEntry> entry = FindModuleEntry(run.LordDir);
  if (entry) {
    found.push_back({"entry-line", std::to_string(entry->line), std::to_string(entry->line)});
    found.push_back(textField("command-line", entry->commandLine, true));
    found.push_back(textField("display-name", entry->displayName, true));
    found.push_back(flagField("program-found", programThere(run.LordDir, entry->commandLine)));
  }
  SetFatalErrorAnswer(nullptr);
  showStatus(flagField("installed", entry.has_value()), std::nullopt);
  return entry ? 0 : ExitNotInstalled;
}

}  // namespace

int RunCommand(const Command& command) {
  SetFatalErrorAdvice(DosErrorAdvice);
  ConsoleStart();
  ReportOutOfMemory();
  RunState run;
  OpenModuleDirectory(run);
  switch (command.kind) {
    case CommandKind::Install:
      return install(run, command);
    case CommandKind::Uninstall:
      return uninstall(run, command);
    case CommandKind::Status:
      return status(run, command);
  }
  return 0;
}

std::string CommandsHelpText() {
  return "Commands, for scripts (no screen, no waits; plain lines on standard output):\n"
         "  install [--lord DIR] [--announce | --no-announce] [--dry-run] [--json]\n"
         "             register the module in LORD's 3RDPARTY.DAT; with --announce\n"
         "             also post the news and bar items\n"
         "  uninstall [--lord DIR] [--delete-files] [--dry-run] [--json]\n"
         "             remove the module's entry (and delete the module's files)\n"
         "  status [--lord DIR] [--json]\n"
         "             whether the module is registered, where, and its entry;\n"
         "             a field it cannot know is \"unknown\" (null), with the reason\n"
         "  --lord DIR  LORD's directory (from the working directory; also\n"
         "              --lord=DIR); without it the one GLIXCFG.CFG remembers,\n"
         "              else the module's parent\n"
         "  --dry-run   print what would change and change nothing\n";
}
