// The install procedure: find LORD, remember where, register the module in
// LORD's 3RDPARTY.DAT and offer to announce it.
#include "app/install.h"

#include <string>
#include <vector>

#include "app/announce.h"
#include "app/entry.h"
#include "app/prompts.h"
#include "app/registry.h"
#include "app/waits.h"
#include "console/console.h"
#include "console/dos_keys.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/files.h"
#include "files/pass.h"
#include "files/probes.h"
#include "input/pause.h"
#include "output/writer.h"
#include "runtime/runtime.h"
#include "system/paths.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"

namespace {

// Where the handle is, or the fatal error naming it.
std::string fullPathOf(const DirectoryView& dir) {
  std::string path;
  if (!DirectoryFullPath(dir, path))
    FileOperationFailed(DosPathNotFound, "open of " + (dir.path.empty() ? std::string(".") : dir.path));
  return path;
}

}  // namespace

EntryCommand ModuleCommandLine(const DirectoryView& moduleDir, const DirectoryView& lordDir) {
  // The directories as the handles hold them: no path is looked up again.
  const std::string module = fullPathOf(moduleDir);
  const std::string lord = fullPathOf(lordDir);
  // Steps are compared in the system's bytes; only DOS names, which are
  // ASCII, reach the line.
  return CommandLineFor(module, lord, ShortPathName(module), PathSeparator(), FileNamesIgnoreCase());
}

MenuOutcome InstallModule(RunState& run) {
  StartProcedure(run);
  // Until LORD.EXE is found.
  while (!AskForDirectory(run, "LORD.EXE", "LORD.EXE")) continue;
  // GLIXCFG.CFG keeps only a text the next run opens as this very directory.
  const DirectoryToKeep kept = DirectoryToRemember(run, run.GameDir);
  if (kept.fit != DirectoryFit::Fits) {
    ShowVerified();
    if (kept.fit == DirectoryFit::NameLost)
      Notice({"  `%NOT SO FAST!`2", "", "  `0GLIXCFG.CFG could not remember that directory: its name has",
              "  characters code page 437 has no place for.  `0Nothing was changed.",
              "  Please rename it, and install again.", ""});
    else
      Notice({"  `%NOT SO FAST!`2", "", "  `0GLIXCFG.CFG could not remember that directory: its path is longer",
              Short("  than the field's " + std::to_string(DirectoryFieldWidth) +
                    " characters, both in full and from this program's"),
              "  directory.  Nothing was changed.  Please move LORD or the module",
              "  nearer each other, and install again.", ""});
    return MenuOutcome::BackToMenu;
  }
  // Each step starts only when it can be done whole: nothing is changed
  // for want of a permission halfway.
  if (!MayWrite(run.ModuleDir, "")) {
    ShowVerified();
    PermissionNotice("in " + run.OwnDir + " (GLIXCFG.CFG is replaced there)", "`0Nothing was changed.");
    return MenuOutcome::BackToMenu;
  }
  WriteConfigFile(run.ModuleDir, kept.text);
  ShowVerified();
  ShowExamination();

  if (!FileExists(run.LordDir, "3rdparty.dat")) {
    Notice({"  `4ERROR MAN!", "", "  `0No `%3RDPARTY.DAT `0file found in that dir.  Remember, LORD will",
            "  automatically create it, after your 1st user plays.  `2(actually, ",
            "  `%LORDBOOT.EXE `2does, and that is run in the START.BAT each time", "  LORD is played.", ""});
    return MenuOutcome::BackToMenu;
  }

  if (!MayWrite(run.LordDir, "3RDPARTY.DAT")) {
    PermissionNotice("3RDPARTY.DAT in " + run.GameDir, "`0Nothing of LORD's was changed.");
    return MenuOutcome::BackToMenu;
  }
  AppendFile registry;
  const bool registered = ScanRegistry(run.LordDir, registry);
  WriteCodesLn("");
  if (registered) {
    Notice({"  `%WOAH THERE!`2", "", "  The Quarn Glix appears to already be installed.  Please",
            "  uninstall before using this option.", ""});
    return MenuOutcome::BackToMenu;
  }

  // LORD could not start a line through a directory DOS has no name for;
  // better no entry than one that fails when a player picks it.
  const EntryCommand command = ModuleCommandLine(run.ModuleDir, run.LordDir);
  if (!command.undosDir.empty()) {
    // No file of LORD's stays locked while the notice waits for a key.
    EndPass(registry.file);
    Notice({"  `%NOT SO FAST!`2", "", "  `0DOS has no name for the directory `%" + SystemNameToCp437(command.undosDir),
            "  `0so LORD could never start The Quarn Glix from there.  Please rename",
            "  it to a DOS name such as `%QG `0(1 to 8 letters or digits), best inside",
            "  LORD's directory, and install again.  `2(See \"Where to put it\" in",
            "  GLIXCFG.TXT.)", ""});
    return MenuOutcome::BackToMenu;
  }
  // An entry for a module that is not there would be one LORD lists and
  // cannot start.
  if (!FileExists(run.ModuleDir, "GLIX.EXE")) {
    EndPass(registry.file);
    Notice({"  `%NOT SO FAST!`2", "", "  `0The module's program `%GLIX.EXE `0is not in `%" + run.OwnDir,
            "  `0so LORD could not start The Quarn Glix.  Please unpack the module's",
            "  files there, beside this program, and install again.  `2(See \"Where",
            "  to put it\" in GLIXCFG.TXT.)", ""});
    return MenuOutcome::BackToMenu;
  }

  WriteCodesLn("  `%Everything looks good!");
  DelayHundredths(LooksGoodWait);
  const ShortText commandLine = command.line;
  const ShortText displayName = ModuleDisplayName;
  WriteCodesLn("  `2Opening " + run.GameDir + "3RDPARTY.DAT...");
  // The registry may have gone since it was examined.
  if (!FileExists(run.LordDir, "3rdparty.dat")) {
    EndPass(registry.file);
    Notice({"", "  `%ACK!", "", "  `2The 3RDPARTY.DAT file could not be found.  Please verify that it",
            "  is truly there.  It should come with your lord archive.", ""});
    return MenuOutcome::BackToMenu;
  }

  WriteCodesLn("");
  if (!AppendEntry(registry, commandLine, displayName)) {
    // The registry at the name is not the one written: LORD would never
    // see the entry, so nothing is announced either.
    Notice({"", "  `%ACK!", "", "  `2Another program put a new 3RDPARTY.DAT in place while the entry was",
            "  being appended, so The Quarn Glix is not registered.  Please install", "  again.", ""});
    return MenuOutcome::BackToMenu;
  }

  WriteCodesLn("");
  WriteCodesLn("  `2May I announce that it is here in the Daily Happenings and such?");
  WriteCodes("  `0Choice [`%Y`0] `2: `%");
  // One key code: an extended key reads as 0, and its scan code waits for
  // the next key read.
  char answer = static_cast<char>(NextKey());
  if (answer == KeyEnter) answer = 'Y';
  answer = UpperText(ShortText(1, answer))[0];
  WriteCodesLn(ShortText(1, answer));
  std::vector<LostPart> lost;
  if (answer == 'Y') {
    const ShortText unwritable = UnwritableForAnnouncements(run.LordDir);
    if (!unwritable.empty()) {
      WriteCodesLn("");
      PermissionNotice(unwritable + " in " + run.GameDir,
                       "`0The Quarn Glix is installed, but it was not announced.");
    } else {
      // A failure from here on leaves the entry in place: the report says so.
      SetFatalErrorNote("The Quarn Glix is registered in 3RDPARTY.DAT, but not announced.");
      lost = LostParts(PostAnnouncements(run.LordDir));
      SetFatalErrorNote("");
    }
  }

  WriteCodesLn("");
  if (lost.empty()) {
    WriteCodesLn("  `%Successfully installed The Quarn Glix. `2(Yes, it's that easy!)");
  } else {
    ShortText parts;
    for (const LostPart& part : lost) {
      WriteCodesLn("  `2Another program put a new `%" + part.file + " `2in place while " + part.part + " was");
      WriteCodesLn("  being written: it went into the file that was there before, which LORD");
      WriteCodesLn("  no longer reads.  The new one was left as it was.");
      parts += (parts.empty() ? "" : " and ") + part.part;
    }
    WriteCodesLn("  `%Installed, `2but " + parts + " did not reach LORD.");
  }
  WriteCodesLn("");
  WriteCodesLn("  `0To try it out locally, play LORD, probably like this:");
  WriteCodesLn("  `%START.BAT 1 /L  `0<- From the `4LORD `0directory of course!");
  WriteCodesLn("");
  PauseMore();
  return MenuOutcome::LeaveProgram;
}
