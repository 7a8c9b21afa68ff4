// The uninstall procedure: take the module's entry out of LORD's
// 3RDPARTY.DAT and, on request, delete the module's own files.
#include "app/uninstall.h"

#include "app/prompts.h"
#include "app/registry.h"
#include "app/waits.h"
#include "console/console.h"
#include "console/snapshot.h"
#include "files/directory.h"
#include "files/probes.h"
#include "input/pause.h"
#include "output/writer.h"
#include "runtime/runtime.h"
#include "text/cp437.h"

namespace {

// The module's files, from the module's own directory, and its data file in
// LORD's. The program itself goes under whatever name it runs as on this
// system, and a GLIXCFG.exe beside it as well.
void deleteModuleFiles(const RunState& run) {
  for (const ModuleFile& file : ModuleFiles(run)) DeleteNoisily(*file.dir, file.name, file.shown);
}

}  // namespace

std::vector<ModuleFile> ModuleFiles(const RunState& run) {
  std::vector<ModuleFile> files;
  for (const char* name : {"GLIX.exe", "GLIX.doc", "file_id.diz", "3rdparty.txt"})
    files.push_back({&run.ModuleDir, name, name});
  if (!run.ProgramName.empty() && UpperText(run.ProgramName) != "GLIXCFG.EXE")
    files.push_back({&run.ModuleDir, run.ProgramName, SystemNameToCp437(run.ProgramName)});
  files.push_back({&run.ModuleDir, "GLIXCFG.exe", "GLIXCFG.exe"});
  files.push_back({&run.ModuleDir, "GLIXCFG.cfg", "GLIXCFG.cfg"});
  files.push_back({&run.LordDir, "GLIX.dat", run.GameDir + "GLIX.dat"});
  return files;
}

void DeleteNoisily(const DirectoryView& dir, const std::string& name, const ShortText& shown) {
  WriteCodes(Short("  `0Deleting \"" + shown + "\"...."));
  DelayHundredths(DeleteFileWait);
  DeleteIfExists(dir, name);
  WriteCodesLn("`%Ok!");
}

void UninstallModule(RunState& run) {
  StartProcedure(run);

  WriteCodesLn("");
  WriteCodes("  `0Attempting to locate 3RDPARTY.DAT file.");
  ProgressDots(2);
  // Found where expected, the examining message goes on in the same line.
  // A GLIXCFG.CFG not to be believed is only the proposal of the question.
  if (!run.GameDirBelieved || !OpenLordDirectory(run) || !FileExists(run.LordDir, "3rdparty.dat")) {
    if (!AskForDirectory(run, "3RDPARTY.DAT", "3rdparty.dat")) {
      PauseMore();
      return;
    }
    ShowVerified();
  }
  ShowExamination();

  // The new registry is made beside the old one and renamed over it.
  if (!MayWrite(run.LordDir, "")) {
    PermissionNotice("in " + run.GameDir + " (3RDPARTY.DAT is replaced there)", "`0Nothing of LORD's was changed.");
    return;
  }
  const FilterOutcome filtered = FilterRegistry(run.LordDir);
  if (filtered.lateBytes > 0) {
    WriteCodesLn("  `0(Lines another program added to 3RDPARTY.DAT meanwhile were kept.)");
  }
  if (!filtered.found) {
    Notice({"", "  `4YEOW!  AN ERROR!", "", "  `%T`@he `%Q`@uarn `%G`@lix `2has not been installed yet! Geez! Give",
            "  the game a chance first, ok?", ""});
    return;
  }

  Notice({"", "  `%T`@he `%Q`@uarn `%G`@lix`2 is successfully un-installed.  ", "",
          "  `0But why did you do it?!  Check `%GLIX.DOC `0for ways to contact the",
          "  author, Vesk, and explain your case!  `0Remember, software",
          "  doesn't get better without suggestions from those that use it.",
          "  Customized  versions are often available on request.", ""});

  WriteCodesLn("`c  `2Would you also like to use the `4Auto Deletion`2 option?  It will");
  WriteCodes("  carefully delete all files associated with The Quarn Glix. ");
  WriteCodesLn("");
  WriteCodesLn("  `0(If you have your Quarn Glix files in your LORD dir, only say yes if you");
  WriteCodesLn("  don't mind losing your 3rdparty.txt file)");
  WriteCodesLn("");
  CursorUnderline();
  WriteCodes(" `2Press \"`$$`2\" to delete.  Any other key to abort this option: ");
  const char answer = static_cast<char>(NextKey());
  WriteCodesLn(ShortText(1, answer));
  WriteCodesLn("");
  if (answer != '$') return;

  deleteModuleFiles(run);
  WriteCodesLn("");
  WriteCodesLn("  `%ALL DONE.  `0Goodbye.  <`2sniff`0>");
  WriteCodesLn("");
  CursorUnderline();
  EndProgram(0, EndKind::LeftShowing);
}
