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
#include "app/prompts.h"
#include "app/registry.h"
#include "app/state.h"
#include "app/uninstall.h"
#include "console/console.h"
#include "files/files.h"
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
std::string fullPathOf(const Directory& dir) {
  std::string path;
  return DirectoryFullPath(dir, path) ? path : Cp437ToSystemName(dir.path);
}

// LORD's directory as the refusals name it: its full path when --lord gave
// it, else as GLIXCFG.CFG or the proposal has it; the system's bytes either
// way, as the directory was opened.
std::string lordNamed(const RunState& run, const Command& command) {
  return command.lordDir ? fullPathOf(run.LordDir) : Cp437ToSystemName(run.GameDir);
}

// The changes a step made, or that a dry run would make, one line each,
// said as soon as the step is done: a run that stops later has said what
// it changed. Each file is named by its directory's full path and its own
// name, as they are on the disk.
void sayChanges(std::vector<PassChange>& changes, bool dryRun) {
  for (const PassChange& change : changes) {
    std::string line = (dryRun ? "would " : "") + change.action + " " + fullPathOf(change.dir) + change.name;
    if (change.line) line += ": " + Cp437ToSystemName(*change.line);
    say(line);
  }
  changes.clear();
}

// ---- LORD's directory ---------------------------------------------------------

// LORD's directory for a command: --lord DIR, from the working directory
// (the install remembers it as DirectoryToRemember gives it); otherwise
// GLIXCFG.CFG's when it is to be believed, or the proposal of the directory
// question. 0 when LordDir is
// open, else the exit code (its words said).
int takeLordDirectory(RunState& run, const Command& command) {
  if (command.lordDir) {
    const std::string& given = *command.lordDir;
    Directory dir;
    if (OpenDirectory(given, SystemNameToCp437(given), dir) != 0)
      return refuse(ExitNoLord, "there is no directory " + given + ".");
    run.GameDir = TypedDirectory(Short(SystemNameToCp437(fullPathOf(dir))), FileNamesIgnoreCase(), PathSeparator());
    run.LordDir = dir;
    run.LordDir.path = run.GameDir;
    return 0;
  }
  TakeRememberedDirectory(run);
  if (!run.GameDirBelieved)
    return refuse(ExitConfigDoubted, "GLIXCFG.CFG in " + fullPathOf(run.ModuleDir) +
                                         " is not believed: someone other than you or root could have written it "
                                         "(it or its directory is theirs, or theirs to write). Give LORD's directory "
                                         "with --lord, or run glixcfg as the owner of that directory.");
  if (!OpenLordDirectory(run))
    return refuse(ExitNoLord, "there is no directory " + Cp437ToSystemName(run.GameDir) + ".");
  // A runtime error names files by their full paths, however long.
  run.LordDir.path = SystemNameToCp437(fullPathOf(run.LordDir));
  return 0;
}

// LORD's directory that GLIXCFG.CFG cannot keep as the next run must open
// it: the words, named as the directory is on the disk, and the exit code.
int refuseUnstorable(const RunState& run, DirectoryFit fit) {
  const std::string why = fit == DirectoryFit::NameLost
                              ? "code page 437 has no characters for its name"
                              : "neither its full path nor its way from the module's directory fits in " +
                                    std::to_string(DirectoryFieldWidth) + " characters";
  return refuse(ExitUnstorableDir, "GLIXCFG.CFG cannot remember LORD's directory " + fullPathOf(run.LordDir) + ": " +
                                       why + ". Nothing was changed.");
}

// ---- The commands ---------------------------------------------------------------

int install(RunState& run, const Command& command) {
  if (int code = takeLordDirectory(run, command)) return code;
  const std::string lordPath = lordNamed(run, command);
  const std::string modulePath = fullPathOf(run.ModuleDir);
  if (!FileExists(run.LordDir, "LORD.EXE")) return refuse(ExitNoLord, "LORD.EXE isn't in " + lordPath + ".");
  // GLIXCFG.CFG keeps only a text the next run opens as this very directory;
  // a --lord directory is the working directory's, which that run's is not.
  const DirectoryToKeep kept = DirectoryToRemember(run, command.lordDir ? std::nullopt : std::optional(run.GameDir));
  if (kept.fit != DirectoryFit::Fits) return refuseUnstorable(run, kept.fit);
  if (!MayWrite(run.ModuleDir, ""))
    return refuse(ExitNoPermission, RunningUserName() + " may not write in " + modulePath +
                                        " (GLIXCFG.CFG is replaced there). Nothing was changed.");
  std::vector<PassChange> changes;
  const PassMode mode{false, command.dryRun, &changes};
  WriteConfigFile(run.ModuleDir, kept.text, mode);
  sayChanges(changes, command.dryRun);
  if (!FileExists(run.LordDir, "3rdparty.dat")) {
    sayChanges(changes, command.dryRun);
    return refuse(ExitNoRegistry,
                  "No 3RDPARTY.DAT file found in " + lordPath + ". LORDBOOT.EXE makes it when LORD is first played.");
  }
  if (!MayWrite(run.LordDir, "3RDPARTY.DAT")) {
    sayChanges(changes, command.dryRun);
    return refuse(ExitNoPermission, RunningUserName() + " may not write 3RDPARTY.DAT in " + lordPath +
                                        ". Nothing of LORD's was changed.");
  }
  AppendFile registry;
  if (ScanRegistry(run.LordDir, registry, mode)) {
    sayChanges(changes, command.dryRun);
    return refuse(ExitAlreadyInstalled, "The Quarn Glix appears to already be installed.");
  }
  const EntryCommand entry = ModuleCommandLine(run.ModuleDir, run.LordDir);
  if (!entry.undosDir.empty() || !FileExists(run.ModuleDir, "GLIX.EXE")) {
    EndPass(registry.file);
    sayChanges(changes, command.dryRun);
    if (!entry.undosDir.empty())
      return refuse(ExitRefusedLayout, "DOS has no name for the directory " + entry.undosDir +
                                           ", so LORD could never start The Quarn Glix from there.");
    return refuse(ExitRefusedLayout, "The module's program GLIX.EXE is not in " + modulePath + ".");
  }
  if (!AppendEntry(registry, entry.line, ModuleDisplayName, mode)) {
    return refuse(ExitEntryLost, "Another program put a new 3RDPARTY.DAT in place while the entry was being "
                                 "appended, so The Quarn Glix is not registered.");
  }
  sayChanges(changes, command.dryRun);
  if (command.announce) {
    const ShortText unwritable = UnwritableForAnnouncements(run.LordDir);
    if (!unwritable.empty()) {
      sayChanges(changes, command.dryRun);
      return refuse(ExitNoPermission, RunningUserName() + " may not write " + unwritable + " in " + lordPath +
                                          ". The Quarn Glix is installed, but it was not announced.");
    }
    SetFatalErrorNote("The Quarn Glix is registered in 3RDPARTY.DAT, but not announced.");
    const std::vector<LostPart> lost = LostParts(PostAnnouncements(run.LordDir, mode));
    SetFatalErrorNote("");
    if (!lost.empty()) {
      sayChanges(changes, command.dryRun);
      std::string words, parts;
      for (const LostPart& part : lost) {
        words += "Another program put a new " + part.file + " in place while " + part.part +
                 " was being written: it went into the file that was there before, which LORD no longer reads. ";
        parts += (parts.empty() ? "" : " and ") + part.part;
      }
      return refuse(ExitNoPermission, words + "The Quarn Glix is installed, but " + parts + " did not reach LORD.");
    }
  }
  sayChanges(changes, command.dryRun);
  say(command.dryRun ? "dry run: nothing was changed" : "installed");
  return 0;
}

int uninstall(RunState& run, const Command& command) {
  if (int code = takeLordDirectory(run, command)) return code;
  const std::string lordPath = lordNamed(run, command);
  if (!FileExists(run.LordDir, "3rdparty.dat"))
    return refuse(ExitNoRegistry, "3RDPARTY.DAT isn't in " + lordPath + ".");
  if (!MayWrite(run.LordDir, ""))
    return refuse(ExitNoPermission, RunningUserName() + " may not write in " + lordPath +
                                        " (3RDPARTY.DAT is replaced there). Nothing of LORD's was changed.");
  std::vector<PassChange> changes;
  const PassMode mode{false, command.dryRun, &changes};
  const FilterOutcome filtered = FilterRegistry(run.LordDir, mode);
  if (!filtered.found) return refuse(ExitNotInstalled, "The Quarn Glix has not been installed yet!");
  if (filtered.lateBytes > 0)
    changes.push_back(
        {"keep", run.LordDir, OwnFileName(run.LordDir, "3RDPARTY.DAT"), "lines another program added meanwhile"});
  sayChanges(changes, command.dryRun);
  if (command.deleteFiles) {
    for (const ModuleFile& file : ModuleFiles(run)) {
      if (!FileExists(*file.dir, file.name)) continue;
      // Named as it is on the disk, not as the list spells it.
      changes.push_back({"delete", *file.dir, OwnFileName(*file.dir, file.name), std::nullopt});
      if (!command.dryRun) DeleteIfExists(*file.dir, file.name);
      sayChanges(changes, command.dryRun);
    }
  }
  sayChanges(changes, command.dryRun);
  say(command.dryRun ? "dry run: nothing was changed" : "uninstalled");
  return 0;
}

// ---- Status ---------------------------------------------------------------------

// Whether the first word of an entry's command line names a file that is
// there from LORD's directory, as LORD looks before it starts an entry:
// DOS's steps, their letters matched as DOS matches them.
bool programThere(const Directory& lordDir, const std::string& commandLine) {
  const std::string word = commandLine.substr(0, commandLine.find(' '));
  if (word.empty() || word.find(':') != std::string::npos || word[0] == '\\') return false;
  std::vector<std::string> steps;
  for (std::size_t at = 0;;) {
    const std::size_t cut = word.find('\\', at);
    steps.push_back(Cp437ToSystemName(word.substr(at, cut - at)));
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
  Directory here = lordDir;
  bool owned = false;  // here is a directory of this function's
  bool there = false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i + 1 == steps.size()) {
      there = !steps[i].empty() && FileExists(here, steps[i]);
      break;
    }
    Directory next;
    const int error = steps[i] == ".." ? OpenDirectoryFrom(here, "..", here.path + "../", next)
                                       : OpenSubdirectory(here, steps[i], next);
    if (owned) CloseDirectory(here);
    if (error != 0) return false;
    here = next;
    owned = true;
  }
  if (owned) CloseDirectory(here);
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
         "  install [--lord DIR] [--announce | --no-announce] [--dry-run]\n"
         "             register the module in LORD's 3RDPARTY.DAT; with --announce\n"
         "             also post the news and bar items\n"
         "  uninstall [--lord DIR] [--delete-files] [--dry-run]\n"
         "             remove the module's entry (and delete the module's files)\n"
         "  status [--lord DIR] [--json]\n"
         "             whether the module is registered, where, and its entry;\n"
         "             a field it cannot know is \"unknown\" (null), with the reason\n"
         "  --lord DIR  LORD's directory (from the working directory; also\n"
         "              --lord=DIR); without it the one GLIXCFG.CFG remembers,\n"
         "              else the module's parent\n"
         "  --dry-run   print what would change and change nothing\n";
}
