// The uninstall procedure: take the module's entry out of LORD's
// 3RDPARTY.DAT and, on request, delete the module's own files.
#include "app/uninstall.h"

#include "app/command_line.h"
#include "app/registry.h"
#include "input/editor.h"
#include "input/pause.h"
#include "output/writer.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace {

void twoDots() {
  for (int dot = 0; dot < 2; ++dot) {
    DelayHundredths(10);
    WriteCodes(".");
  }
}

// Asks once for the directory of 3RDPARTY.DAT; false when it is not there.
bool askForRegistryDirectory() {
  WriteCodesLn("");
  WriteCodesLn("  `0Please specify which directory 3RDPARTY.DAT is in.");
  WriteCodes("  Directory :");
  GameDir = TypedDirectory(EditField(0, 0, 60, 1, 15, GameDir), FileNamesIgnoreCase(), PathSeparator());
  WriteCodesLn("");
  WriteCodes("  `2That path is.");
  ProgressDots();
  if (!FileExists(GameDir + "3rdparty.dat")) {
    WriteCodesLn("`bBAD`2!");
    WriteCodesLn("");
    WriteCodesLn("  `0Er, sorry.  3RDPARTY.DAT isn't in there.  Try again please.");
    PauseMore();
    return false;
  }
  WriteCodesLn("`%VERIFIED`2!");
  WriteCodesLn("");
  return true;
}

// The file name at the end of a path.
std::string fileNameOf(const std::string& path) { return SplitPath(path).name; }

// The module's files, from the module's own directory, and its data file in
// LORD's. The program itself goes under whatever name it runs as on this
// system, and a GLIXCFG.exe beside it as well.
void deleteModuleFiles() {
  for (const char* name : {"GLIX.exe", "GLIX.doc", "file_id.diz", "3rdparty.txt"}) DeleteNoisily(OwnDir + name);
  const std::string self = fileNameOf(ProgramPath());
  if (!self.empty() && UpperText(self) != "GLIXCFG.EXE") DeleteNoisily(OwnDir + self);
  DeleteNoisily(OwnDir + "GLIXCFG.exe");
  DeleteNoisily(OwnDir + "GLIXCFG.cfg");
  DeleteNoisily(GameDir + "GLIX.dat");
}

}  // namespace

void DeleteNoisily(const ShortText& name) {
  WriteCodes("  `0Deleting \"" + name + "\"....");
  DelayHundredths(10);
  DeleteIfExists(name);
  WriteCodesLn("`%Ok!");
}

MenuOutcome UninstallModule() {
  MoveCursor(1, 10);
  GameDir = "C:\\LORD\\";
  ReadConfigFile();

  WriteCodesLn("");
  WriteCodes("  `0Attempting to locate 3RDPARTY.DAT file.");
  twoDots();
  // Found where expected, the examining message goes on in the same line.
  if (!FileExists(GameDir + "3rdparty.dat") && !askForRegistryDirectory()) return MenuOutcome::BackToMenu;

  WriteCodes("  `0Examining 3RDPARTY.DAT file.");
  twoDots();
  WriteCodesLn("");
  WriteCodesLn("");

  if (!FilterRegistry()) {
    for (const char* line : {"", "  `4YEOW!  AN ERROR!", "",
                             "  `%T`@he `%Q`@uarn `%G`@lix `2has not been installed yet! Geez! Give",
                             "  the game a chance first, ok?", ""})
      WriteCodesLn(line);
    PauseMore();
    return MenuOutcome::BackToMenu;
  }

  for (const char* line : {"", "  `%T`@he `%Q`@uarn `%G`@lix`2 is successfully un-installed.  ", "",
                           "  `0But why did you do it?!  Check `%GLIX.DOC `0for ways to contact the",
                           "  author, Vesk, and explain your case!  `0Remember, software",
                           "  doesn't get better without suggestions from those that use it.",
                           "  Customized  versions are often available on request.", ""})
    WriteCodesLn(line);
  PauseMore();

  WriteCodesLn("`c  `2Would you also like to use the `4Auto Deletion`2 option?  It will");
  WriteCodes("  carefully delete all files associated with The Quarn Glix. ");
  WriteCodesLn("");
  WriteCodesLn("  `0(If you have your Quarn Glix files in your LORD dir, only say yes if you");
  WriteCodesLn("  don't mind losing your 3rdparty.txt file)");
  WriteCodesLn("");
  CursorUnderline();
  WriteCodes(" `2Press \"`$$`2\" to delete.  Any other key to abort this option: ");
  MenuKey = static_cast<char>(NextKey());
  WriteCodesLn(ShortText(1, MenuKey));
  WriteCodesLn("");
  if (MenuKey != '$') return MenuOutcome::BackToMenu;

  deleteModuleFiles();
  WriteCodesLn("");
  WriteCodesLn("  `%ALL DONE.  `0Goodbye.  <`2sniff`0>");
  WriteCodesLn("");
  CursorUnderline();
  EndProgram(0, EndKind::LeftShowing);
}
