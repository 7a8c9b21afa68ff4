// The menu's front end of the install and the uninstall: every step the
// procedures tell shown as the screen has always shown it, with its colours,
// pauses and keys.
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/install.h"
#include "app/procedures.h"
#include "app/prompts.h"
#include "app/registry.h"
#include "app/uninstall.h"
#include "app/waits.h"
#include "console/console.h"
#include "console/dos_keys.h"
#include "console/snapshot.h"
#include "files/probes.h"
#include "input/pause.h"
#include "output/writer.h"
#include "runtime/runtime.h"
#include "system/process.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"

namespace {

// Turns a refusal into the notice the operator reads. Where one refusal can come from several
// steps or causes, refused.step and refused.fit choose the wording, so the text tells truly how
// much was already changed. It only shows: ending the install is left to InstallProcedure, whose
// record InstallModule checks.
void showInstallRefusal(const RunState& run, const Refused& refused) {
  switch (refused.which) {
    case Refusal::Unstorable:
      // Calls ShowVerified itself, as front.verified does, but without the examination that
      // follows there.
      ShowVerified();
      // Only NameLost has its own text; every other fit value that reaches this case is reported
      // as a path too long for the field, so a new DirectoryFit value would need its own branch.
      if (refused.fit == DirectoryFit::NameLost)
        Notice({"  `%NOT SO FAST!`2", "", "  `0GLIXCFG.CFG could not remember that directory: its name has",
                "  characters code page 437 has no place for.  `0Nothing was changed.",
                "  Please rename it, and install again.", ""});
      else
        Notice({"  `%NOT SO FAST!`2", "", "  `0GLIXCFG.CFG could not remember that directory: its path is longer",
                Short("  than the field's " + std::to_string(DirectoryFieldWidth) +
                      " characters, both in full and from this program's"),
                "  directory.  Nothing was changed.  Please move LORD or the module",
                "  nearer each other, and install again.", ""});
      return;
    case Refusal::NoPermission:
      // The later the step, the less the notice may promise: at Remember nothing was changed, at
      // Register nothing of LORD's was, and at any other step the module is already installed and
      // only the announcement is missing. Only that last text uses refused.name.
      if (refused.step == Step::Remember) {
        ShowVerified();
        PermissionNotice("in " + run.OwnDir + " (GLIXCFG.CFG is replaced there)", "`0Nothing was changed.");
      } else if (refused.step == Step::Register) {
        PermissionNotice("3RDPARTY.DAT in " + run.GameDir, "`0Nothing of LORD's was changed.");
      } else {
        WriteCodesLn("");
        PermissionNotice(refused.name + " in " + run.GameDir,
                         "`0The Quarn Glix is installed, but it was not announced.");
      }
      return;
    case Refusal::NoRegistry:
      Notice({"  `4ERROR MAN!", "", "  `0No `%3RDPARTY.DAT `0file found in that dir.  Remember, LORD will",
              "  automatically create it, after your 1st user plays.  `2(actually, ",
              "  `%LORDBOOT.EXE `2does, and that is run in the START.BAT each time", "  LORD is played.", ""});
      return;
    case Refusal::AlreadyInstalled:
      Notice({"  `%WOAH THERE!`2", "", "  The Quarn Glix appears to already be installed.  Please",
              "  uninstall before using this option.", ""});
      return;
    case Refusal::NoDosName:
      Notice({"  `%NOT SO FAST!`2", "",
              "  `0DOS has no name for the directory `%" + SystemNameToCp437(refused.name) +
                  " `0so LORD could never start The Quarn Glix from there.  Please rename it to a DOS name such "
                  "as `%QG `0(1 to 8 letters, digits or marks such as _ and -), best inside LORD's directory, "
                  "and install again.  `2(See \"Where to put it\" in GLIXCFG.TXT.)",
              ""});
      return;
    case Refusal::NoModuleProgram:
      Notice({"  `%NOT SO FAST!`2", "",
              "  `0The module's program `%GLIX.EXE `0is not in `%" + run.OwnDir +
                  " `0so LORD could not start The Quarn Glix.  Please unpack the module's files there, beside "
                  "this program, and install again.  `2(See \"Where to put it\" in GLIXCFG.TXT.)",
              ""});
      return;
    case Refusal::RegistryGone:
      Notice({"", "  `%ACK!", "", "  `2The 3RDPARTY.DAT file could not be found.  Please verify that it",
              "  is truly there.  It should come with your lord archive.", ""});
      return;
    case Refusal::EntryLost:
      Notice({"", "  `%ACK!", "", "  `2Another program put a new 3RDPARTY.DAT in place while the entry was",
              "  being appended, so The Quarn Glix is not registered.  Please install", "  again.", ""});
      return;
    case Refusal::NoLordProgram:
    case Refusal::NotInstalled:
    case Refusal::Undeletable:
      return;  // not the install's on the screen: its question repeats until LORD.EXE is found
  }
}

// Whether the operator accepts the announcement: Y or Enter.
bool askToAnnounce() {
  WriteCodesLn("");
  WriteCodesLn("  `2May I announce that it is here in the Daily Happenings and such?");
  WriteCodes("  `0Choice [`%Y`0] `2: `%");
  // One key code: an extended key reads as 0, and its scan code waits for
  // the next key read.
  char answer = static_cast<char>(NextKey());
  // Enter becomes Y before the echo, so the screen shows the answer that was taken.
  if (answer == KeyEnter) answer = 'Y';
  // UpperText works on texts, so the key is wrapped in a text of one character and taken out
  // again: y becomes Y. Whatever is not Y after this, the 0 of an extended key included, counts as
  // no.
  answer = UpperText(ShortText(1, answer))[0];
  WriteCodesLn(ShortText(1, answer));
  return answer == 'Y';
}

// Whether the operator presses "$" for the Auto Deletion; the files the
// user may not delete are named first.
bool askToDelete(const std::vector<ModuleFile>& undeletable) {
  WriteCodesLn("`c  `2Would you also like to use the `4Auto Deletion`2 option?  It will");
  WriteCodes("  carefully delete all files associated with The Quarn Glix. ");
  WriteCodesLn("");
  WriteCodesLn("  `0(If you have your Quarn Glix files in your LORD dir, only say yes if you");
  WriteCodesLn("  don't mind losing your 3rdparty.txt file)");
  WriteCodesLn("");
  // The warning does not take the choice away. The names are joined with commas, so GLIX.exe and
  // GLIX.doc give "GLIX.exe, GLIX.doc".
  if (!undeletable.empty()) {
    std::string names;
    for (const ModuleFile& file : undeletable) names += (names.empty() ? "" : ", ") + std::string(file.shown);
    WriteNoticeLn("  `4" + RunningUserName() + " `0may not delete `%" + names + "`0: the deletion would stop there.");
    WriteCodesLn("");
  }
  CursorUnderline();
  // The first $ belongs to the backtick code before it; the second is the character shown.
  WriteCodes(" `2Press \"`$$`2\" to delete.  Any other key to abort this option: ");
  const char answer = static_cast<char>(NextKey());
  WriteCodesLn(ShortText(1, answer));
  WriteCodesLn("");
  // Unlike the announcement's question, this one has no default: Enter aborts, as does any other
  // key but $.
  return answer == '$';
}

}  // namespace

// Fills an InstallFront with the screen's way of telling each step, lets InstallProcedure run
// them, then reports the result from its record. The callbacks that need run hold it by reference,
// so front must not outlive this call.
MenuOutcome InstallModule(RunState& run) {
  InstallFront front;
  front.findLord = [](RunState& state) {
    StartProcedure(state);
    // Until LORD.EXE is found.
    while (!AskForDirectory(state, "LORD.EXE", "LORD.EXE")) continue;
    return true;
  };
  front.verified = [] {
    ShowVerified();
    ShowExamination();
  };
  front.scanned = [] { WriteCodesLn(""); };
  front.opening = [&run] {
    WriteCodesLn("  `%Everything looks good!");
    // The wait of 40 lasts at least 41 hundredths of a second.
    DelayHundredths(LooksGoodWait);
    WriteCodesLn("  `2Opening " + run.GameDir + "3RDPARTY.DAT...");
  };
  front.registering = [] { WriteCodesLn(""); };
  front.refused = [&run](const Refused& refused) { showInstallRefusal(run, refused); };
  front.announce = askToAnnounce;
  front.pass = ScreenPassReport;
  const ProcedureRecord record = InstallProcedure(run, front);
  // Any ending but Done goes back to the menu without the success text below.
  if (record.ending != Ending::Done) return MenuOutcome::BackToMenu;

  WriteCodesLn("");
  // An announcement that missed LORD's current file does not undo the install: it only replaces
  // the success line with one notice for each lost part and a summary.
  const std::vector<LostPart> lost = LostParts(record.announced);
  if (lost.empty()) {
    WriteCodesLn("  `%Successfully installed The Quarn Glix. `2(Yes, it's that easy!)");
  } else {
    ShortText parts;
    for (const LostPart& part : lost) {
      WriteNoticeLn("  `2Another program put a new `%" + part.file + " `2in place while " + part.part +
                    " was being written: it went into the file that was there before, which LORD no longer "
                    "reads.  The new one was left as it was.");
      // Two lost parts A and B read "A and B" in the summary line.
      parts += (parts.empty() ? "" : " and ") + part.part;
    }
    WriteNoticeLn("  `%Installed, `2but " + parts + " did not reach LORD.");
  }
  WriteNoticeLn("  `2" + SystemNameToCp437(record.mount));
  WriteCodesLn("");
  WriteCodesLn("  `0To try it out locally, play LORD, probably like this:");
  WriteCodesLn("  `%START.BAT 1 /L  `0<- From the `4LORD `0directory of course!");
  WriteCodesLn("");
  PauseMore();
  return MenuOutcome::LeaveProgram;
}

void UninstallModule(RunState& run) {
  UninstallFront front;
  front.findLord = [](RunState& state) {
    StartProcedure(state);
    WriteCodesLn("");
    WriteCodes("  `0Attempting to locate 3RDPARTY.DAT file.");
    ProgressDots(2);
    // Found where expected, the examining message goes on in the same line.
    // A GLIXCFG.CFG not to be believed is only the proposal of the question.
    if (!state.GameDirBelieved || !OpenLordDirectory(state) || !FileExists(state.LordDir, "3rdparty.dat")) {
      if (!AskForDirectory(state, "3RDPARTY.DAT", "3rdparty.dat")) {
        PauseMore();
        // UninstallProcedure returns at once on false, so nothing is examined or changed and
        // chosen stays false.
        return false;
      }
      ShowVerified();
    }
    return true;
  };
  front.examining = ShowExamination;
  front.refused = [&run](const Refused& refused) {
    // NoPermission comes before the registry is touched; NotInstalled comes after the filter pass
    // found no entry.
    if (refused.which == Refusal::NoPermission)
      PermissionNotice("in " + run.GameDir + " (3RDPARTY.DAT is replaced there)", "`0Nothing of LORD's was changed.");
    else if (refused.which == Refusal::NotInstalled)
      Notice({"", "  `4YEOW!  AN ERROR!", "", "  `%T`@he `%Q`@uarn `%G`@lix `2has not been installed yet! Geez! Give",
              "  the game a chance first, ok?", ""});
  };
  // Told before the procedure looks at whether the entry was found, so this line can precede
  // either outcome.
  front.keptLate = [] { WriteCodesLn("  `0(Lines another program added to 3RDPARTY.DAT meanwhile were kept.)"); };
  front.uninstalled = [] {
    Notice({"", "  `%T`@he `%Q`@uarn `%G`@lix`2 is successfully un-installed.  ", "",
            "  `0But why did you do it?!  Check `%GLIX.DOC `0for ways to contact the",
            "  author, Vesk, and explain your case!  `0Remember, software",
            "  doesn't get better without suggestions from those that use it.",
            "  Customized  versions are often available on request.", ""});
  };
  // Set only when the deletion question is reached and answered with $. A refusal, or LORD not
  // being found, leaves it false.
  bool chosen = false;
  front.deleteFiles = [&chosen](const std::vector<ModuleFile>& undeletable) {
    // Assigns and returns in one step: the procedure gets the answer, and the code after it can
    // still see it.
    return chosen = askToDelete(undeletable);
  };
  front.deleting = [](const ModuleFile& file) {
    // No line end here: the Ok! of front.deleted completes the same line. Both are also told for a
    // listed file that does not exist. With nine files listed, the waits of 10 add up to at least
    // 99 hundredths of a second.
    WriteCodes(Short("  `0Deleting \"" + file.shown + "\"...."));
    DelayHundredths(DeleteFileWait);
  };
  front.deleted = [](const ModuleFile&) { WriteCodesLn("`%Ok!"); };
  front.pass = ScreenPassReport;
  UninstallProcedure(run, front);
  // Without the Auto Deletion the menu goes on, whether the entry was removed or not.
  if (!chosen) return;

  WriteCodesLn("");
  WriteCodesLn("  `%ALL DONE.  `0Goodbye.  <`2sniff`0>");
  WriteCodesLn("");
  CursorUnderline();
  // Does not return to the menu. On a POSIX terminal's alternate screen, LeftShowing copies the
  // last screen onto the normal one, so the goodbye stays readable.
  EndProgram(0, EndKind::LeftShowing);
}
