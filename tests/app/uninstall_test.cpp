// The uninstall procedure and its Auto Deletion, driven by keys on the
// in-memory console against a LORD installation in a temporary directory.
#include "app/uninstall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/lord_tree.h"
#include "console/snapshot.h"
#include "files/directory.h"
#include "files/faults.h"
#include "system/paths.h"
#include "system/process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Uninstall = LordTree;

const std::string Installed = OtherModule + Crlf({"qg\\GLIX.EXE *", DisplayNameLine});

// Where the uninstall leaves the menu: back at it once it returns (had it
// ended the program, ProgramEnd would fail the test).
MenuOutcome Uninstalling(RunState& run, const std::string& keys) {
  QueueKeys(keys);
  UninstallModule(run);
  return MenuOutcome::BackToMenu;
}

// The Auto Deletion ends the program: how it ended.
ProgramEnd DeletingAll(RunState& run, const std::string& keys) {
  QueueKeys(keys);
  try {
    UninstallModule(run);
  } catch (const ProgramEnd& e) {
    return e;
  }
  ADD_FAILURE() << "the program should have ended";
  return ProgramEnd{-1, EndKind{}, ""};
}

TEST_F(Uninstall, TakesTheEntryOutAndKeepsTheFilesOnAnyOtherKey) {
  MakeLord(Installed + Crlf({"C:\\Y\\B.EXE *", "`%Area B"}));
  Remember(lord);
  Write(module + "GLIX.EXE", "module");
  for (const std::string key : {"n", "\r", "4"}) {
    SCOPED_TRACE(key);
    Write(lord + "3RDPARTY.DAT", Installed + Crlf({"C:\\Y\\B.EXE *", "`%Area B"}));
    Restart();
    EXPECT_EQ(Uninstalling(run, " " + key), MenuOutcome::BackToMenu);
    EXPECT_EQ(QueuedKeyCount(), 0);
    EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule + Crlf({"C:\\Y\\B.EXE *", "`%Area B"}));
    EXPECT_TRUE(Exists(module + "GLIX.EXE"));
    EXPECT_TRUE(Exists(module + "GLIXCFG.CFG"));
    // The key is echoed as typed.
    EXPECT_THAT(Transcript(), HasSubstr("Any other key to abort this option: " + key + "\r\n\r\n")) << ScreenDump();
  }

  const std::string shown = Transcript();
  for (const std::string& text : std::vector<std::string>{
           // Found where remembered: both messages share one line.
           "\r\n  Attempting to locate 3RDPARTY.DAT file...  Examining 3RDPARTY.DAT file...\r\n\r\n",
           "  (1) ; modules of Other Places\r\n  (2) C:\\X\\A.EXE *\r\n  (3) Area A\r\n"
           "  (4) qg\\GLIX.EXE *\r\n  ** BINGO!  Found what to delete... **\r\n  (5) The Quarn Glix\r\n",
           "\r\n  The Quarn Glix is successfully un-installed.  \r\n\r\n"
           "  But why did you do it?!  Check GLIX.DOC for ways to contact the\r\n"
           "  author, Vesk, and explain your case!  Remember, software\r\n"
           "  doesn't get better without suggestions from those that use it.\r\n"
           "  Customized  versions are often available on request.\r\n\r\n<MORE>",
       })
    EXPECT_THAT(shown, HasSubstr(text)) << text;
  // The deletion prompt stands on a cleared screen.
  EXPECT_EQ(RowText(3).substr(0, 63), "  Would you also like to use the Auto Deletion option?  It will");
  EXPECT_EQ(RowText(8).substr(0, 60), " Press \"$\" to delete.  Any other key to abort this option: 4");
  EXPECT_EQ(Screen.shape, CursorShape::Underline);
}

TEST_F(Uninstall, NotInstalledLeavesTheRegistryAsItWas) {
  MakeLord();
  Remember(lord);
  EXPECT_EQ(Uninstalling(run, " "), MenuOutcome::BackToMenu);
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule);
  EXPECT_THAT(Transcript(), HasSubstr("  (3) Area A\r\n\r\n  YEOW!  AN ERROR!\r\n\r\n"
                                      "  The Quarn Glix has not been installed yet! Geez! Give\r\n"
                                      "  the game a chance first, ok?\r\n\r\n<MORE>"))
      << ScreenDump();
}

TEST_F(Uninstall, AsksOnceForTheRegistryDirectory) {
  MakeLord(Installed);
  // A module beside LORD, not in it, and no remembered directory: the
  // proposal, the module's parent, holds no registry, so the question is
  // asked.
  const std::string beside = (root / "Games" / "Quarn").string() + std::string(1, PathSeparator());
  fs::create_directory(beside);
  UseModuleDir(beside);
  EXPECT_EQ(Uninstalling(run, Typed(elsewhere) + " "), MenuOutcome::BackToMenu);
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), Installed);
  EXPECT_THAT(Transcript(), HasSubstr("  Attempting to locate 3RDPARTY.DAT file...\r\n"
                                      "  Please specify which directory 3RDPARTY.DAT is in.\r\n  Directory :"));
  EXPECT_THAT(Transcript(), HasSubstr("  That path is....BAD!\r\n\r\n"
                                      "  Er, sorry.  3RDPARTY.DAT isn't in there.  Try again please.\r\n<MORE>"))
      << ScreenDump();

  // Typed without its final separator, the directory is found.
  Restart();
  UseModuleDir(beside);
  EXPECT_EQ(Uninstalling(run, Typed(lord.substr(0, lord.size() - 1)) + " x"), MenuOutcome::BackToMenu);
  EXPECT_EQ(run.GameDir, lord);
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule);
  EXPECT_THAT(Transcript(), HasSubstr("  That path is....VERIFIED!\r\n\r\n  Examining 3RDPARTY.DAT file...\r\n\r\n"));
  // A directory entered here is not remembered.
  EXPECT_FALSE(Exists(beside + "GLIXCFG.CFG"));
}

// Without GLIXCFG.CFG, LORD in the module's parent is found unasked; "../"
// is the module directory's parent, not the working directory's, for the
// registry and for GLIX.DAT alike.
TEST_F(Uninstall, FindsLordInTheModulesParentWithoutAsking) {
  MakeLord(Installed);
  Write(lord + "GLIX.DAT", "game data");
  // The working directory's parent holds a registry and a GLIX.DAT too.
  const std::string cwdParent = root.string() + std::string(1, PathSeparator());
  Write(cwdParent + "3RDPARTY.DAT", Installed);
  Write(cwdParent + "GLIX.DAT", "not LORD's");

  EXPECT_EQ(DeletingAll(run, " $").code, 0);
  const std::string up = ".." + std::string(1, PathSeparator());
  EXPECT_EQ(run.GameDir, up);
  EXPECT_THAT(Transcript(),
              HasSubstr("  Attempting to locate 3RDPARTY.DAT file...  Examining 3RDPARTY.DAT file...\r\n"))
      << ScreenDump();
  EXPECT_THAT(Transcript(), Not(HasSubstr("Please specify")));
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule);
  EXPECT_FALSE(Exists(lord + "GLIX.DAT"));
  EXPECT_THAT(Transcript(), HasSubstr("  Deleting \"" + up + "GLIX.dat\"....Ok!\r\n")) << ScreenDump();
  EXPECT_EQ(Read(cwdParent + "3RDPARTY.DAT"), Installed);
  EXPECT_EQ(Read(cwdParent + "GLIX.DAT"), "not LORD's");
}

TEST_F(Uninstall, AutoDeletionRemovesExactlyTheModulesFiles) {
  MakeLord(Installed);
  Remember(lord);
  // The module's files, in the letter case an unpacked archive gives them,
  // this program's guide and manual page as its bundles give them, and the
  // running program under its own name.
  const std::string self = fs::path(ProgramPath()).filename().string();
  const std::vector<std::string> moduleFiles = {"GLIX.EXE",    "GLIX.DOC",  "FILE_ID.DIZ", "3rdparty.txt",
                                                "GLIXCFG.TXT", "glixcfg.1", self,          "GLIXCFG.EXE"};
  for (const auto& name : moduleFiles) Write(module + name, name);
  Write(module + "NOTES.TXT", "the operator's");
  Write(lord + "GLIX.DAT", "game data");
  // Files of the same names elsewhere are not the module's.
  const std::vector<std::string> decoys = {"GLIX.exe",    "GLIX.doc",  "file_id.diz", "3rdparty.txt",
                                           "GLIXCFG.TXT", "glixcfg.1", "GLIXCFG.cfg"};
  for (const auto& name : decoys) {
    Write(elsewhere + name, "decoy");
    if (!Exists(lord + name)) Write(lord + name, "LORD's");
  }

  const ProgramEnd end = DeletingAll(run, " $");
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.kind, EndKind::LeftShowing);
  EXPECT_EQ(Screen.shape, CursorShape::Underline);

  for (const auto& name : moduleFiles) EXPECT_FALSE(Exists(module + name)) << name;
  EXPECT_FALSE(Exists(module + "GLIXCFG.CFG"));
  EXPECT_FALSE(Exists(lord + "GLIX.DAT"));
  EXPECT_EQ(Read(module + "NOTES.TXT"), "the operator's");
  for (const auto& name : decoys) {
    EXPECT_EQ(Read(elsewhere + name), "decoy") << name;
    EXPECT_EQ(Read(lord + name), "LORD's") << name;
  }
  EXPECT_TRUE(Exists(lord + "LORD.EXE"));
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule);

  // The module's files by name alone, GLIX.dat under LORD's directory as
  // the operator gave it.
  std::string lines;
  for (const auto& name : {std::string("GLIX.exe"), std::string("GLIX.doc"), std::string("file_id.diz"),
                           std::string("3rdparty.txt"), std::string("GLIXCFG.TXT"), std::string("glixcfg.1"), self,
                           std::string("GLIXCFG.exe"), std::string("GLIXCFG.cfg")})
    lines += "  Deleting \"" + name + "\"....Ok!\r\n";
  lines += "  Deleting \"" + lord + "GLIX.dat\"....Ok!\r\n\r\n  ALL DONE.  Goodbye.  <sniff>\r\n\r\n";
  EXPECT_THAT(Transcript(), HasSubstr("Any other key to abort this option: $\r\n\r\n" + lines)) << ScreenDump();
}

#ifndef _WIN32
// Lines another program appends in the moment the new registry takes the
// name go on in it (where the pass holds the old file across the rename),
// and the uninstall says so.
TEST_F(Uninstall, SaysSoWhenItKeptLinesAppendedInTheLastMoment) {
  MakeLord(Installed);
  Remember(lord);
  const std::string late = Crlf({"C:\\Z\\C.EXE *", "`%Area C"});
  InjectFileAction("rename", 1,
                   [&] { std::ofstream(lord + "3RDPARTY.DAT", std::ios::binary | std::ios::app) << late; });
  EXPECT_EQ(Uninstalling(run, " n"), MenuOutcome::BackToMenu) << ScreenDump();
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule + late);
  EXPECT_THAT(Transcript(), HasSubstr("  (5) The Quarn Glix\r\n"
                                      "  (Lines another program added to 3RDPARTY.DAT meanwhile were kept.)\r\n"))
      << ScreenDump();
}

// A GLIXCFG.CFG of another user's may have been planted to steer the
// uninstall to another LORD: its directory is only proposed, and the
// operator's Enter takes it.
TEST_F(Uninstall, AGlixcfgOfAnotherUsersIsOnlyTheProposal) {
  if (geteuid() != 0) GTEST_SKIP() << "files of other users take root to make";
  MakeLord(Installed);
  Remember(lord);
  ASSERT_EQ(chown((module + "GLIXCFG.CFG").c_str(), 65534, 65534), 0);
  EXPECT_EQ(Uninstalling(run, "\r n"), MenuOutcome::BackToMenu) << ScreenDump();
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_THAT(Transcript(), HasSubstr("  Attempting to locate 3RDPARTY.DAT file...\r\n"
                                      "  Please specify which directory 3RDPARTY.DAT is in.\r\n  Directory :"))
      << ScreenDump();
  EXPECT_EQ(run.GameDir, lord) << "Enter took the proposal, the remembered text";
  EXPECT_THAT(Transcript(), HasSubstr("  That path is....VERIFIED!\r\n\r\n  Examining 3RDPARTY.DAT file..."))
      << ScreenDump();
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule);
}
#endif

}  // namespace
