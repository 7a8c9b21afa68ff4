// The install procedure: find LORD, remember where, register the module in
// LORD's 3RDPARTY.DAT and offer to announce it.
#include "app/install.h"

#include "app/announce.h"
#include "app/command_line.h"
#include "app/registry.h"
#include "input/editor.h"
#include "input/pause.h"
#include "output/writer.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

// Asks for LORD's directory until LORD.EXE is found in it.
void askForLordDirectory() {
  for (;;) {
    WriteCodesLn("");
    WriteCodesLn("  `0Please specify which directory LORD.EXE is in.");
    WriteCodes("  Directory :");
    GameDir = TypedDirectory(EditField(0, 0, 60, 1, 15, GameDir), FileNamesIgnoreCase(), PathSeparator());
    WriteCodesLn("");
    WriteCodes("  `2That path is.");
    ProgressDots();
    if (FileExists(GameDir + "LORD.EXE")) return;
    WriteCodesLn("`bBAD`2!");
    WriteCodesLn("");
    WriteCodesLn("  `0Er, sorry.  LORD.EXE isn't in there.  Try again please.");
  }
}

MenuOutcome notice(std::initializer_list<ShortText> lines) {
  for (const ShortText& line : lines) WriteCodesLn(line);
  PauseMore();
  return MenuOutcome::BackToMenu;
}

}  // namespace

EntryCommand ModuleCommandLine() {
  const std::string moduleDir = CanonicalDirectory(OwnDir);
  const std::string lordDir = CanonicalDirectory(GameDir);
  return CommandLineFor(moduleDir, lordDir, ShortPathName(moduleDir), PathSeparator(), FileNamesIgnoreCase());
}

MenuOutcome InstallModule() {
  MoveCursor(1, 10);
  GameDir = "C:\\LORD\\";
  ReadConfigFile();

  askForLordDirectory();
  WriteConfigFile();
  WriteCodesLn("`%VERIFIED`2!");
  WriteCodesLn("");

  WriteCodes("  `0Examining 3RDPARTY.DAT file.");
  for (int dot = 0; dot < 2; ++dot) {
    DelayHundredths(10);
    WriteCodes(".");
  }
  WriteCodesLn("");
  WriteCodesLn("");

  if (!FileExists(GameDir + "3rdparty.dat"))
    return notice({"  `4ERROR MAN!", "", "  `0No `%3RDPARTY.DAT `0file found in that dir.  Remember, LORD will",
                   "  automatically create it, after your 1st user plays.  `2(actually, ",
                   "  `%LORDBOOT.EXE `2does, and that is run in the START.BAT each time", "  LORD is played.", ""});

  AppendFile registry;
  const bool registered = ScanRegistry(registry);
  WriteCodesLn("");
  if (registered)
    return notice({"  `%WOAH THERE!`2", "", "  The Quarn Glix appears to already be installed.  Please",
                   "  uninstall before using this option.", ""});

  // LORD could not start a line through a directory DOS has no name for;
  // better no entry than one that fails when a player picks it.
  const EntryCommand command = ModuleCommandLine();
  if (!command.undosDir.empty())
    return notice({"  `%NOT SO FAST!`2", "", "  `0DOS has no name for the directory `%" + command.undosDir,
                   "  `0so LORD could never start The Quarn Glix from there.  Please rename",
                   "  it to a DOS name such as `%QG `0(1 to 8 letters or digits), best inside",
                   "  LORD's directory, and install again.  `2(docs/layout.md tells why.)", ""});

  WriteCodesLn("  `%Everything looks good!");
  DelayHundredths(40);
  const ShortText commandLine = command.line;
  const ShortText displayName = ModuleDisplayName;
  WriteCodesLn("  `2Opening " + GameDir + "3RDPARTY.DAT...");
  // The registry may have gone since it was examined.
  if (!FileExists(GameDir + "3rdparty.dat")) {
    EndPass(registry.file);
    return notice({"", "  `%ACK!", "", "  `2The 3RDPARTY.DAT file could not be found.  Please verify that it",
                   "  is truly there.  It should come with your lord archive.", ""});
  }

  WriteCodesLn("");
  AppendEntry(registry, commandLine, displayName);

  WriteCodesLn("");
  WriteCodesLn("  `2May I announce that it is here in the Daily Happenings and such?");
  WriteCodes("  `0Choice [`%Y`0] `2: `%");
  // One key code: an extended key reads as 0, and its scan code waits for
  // the next key read.
  MenuKey = static_cast<char>(NextKey());
  if (MenuKey == 13) MenuKey = 'Y';
  MenuKey = UpperText(ShortText(1, MenuKey))[0];
  WriteCodesLn(ShortText(1, MenuKey));
  if (MenuKey == 'Y') PostAnnouncements();

  WriteCodesLn("");
  WriteCodesLn("  `%Successfully installed The Quarn Glix. `2(Yes, it's that easy!)");
  WriteCodesLn("");
  WriteCodesLn("  `0To try it out locally, play LORD, probably like this:");
  WriteCodesLn("  `%START.BAT 1 /L  `0<- From the `4LORD `0directory of course!");
  WriteCodesLn("");
  PauseMore();
  return MenuOutcome::LeaveProgram;
}
