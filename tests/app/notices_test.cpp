// The notices and sentences the program adds to the screen stay inside its
// 80 columns however long the directories they name: broken at spaces and
// at path separators, never written to the last column.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/install.h"
#include "app/lord_tree.h"
#include "system/paths.h"

namespace {

using ::testing::HasSubstr;

struct Notices : LordTree {
  // LORD's directory far down, so that every path named is longer than a
  // row; the module inside it, as the guide has it.
  void SetUp() override {
    LordTree::SetUp();
    const std::string separator(1, PathSeparator());
    // As the disk spells it, as the success screen names it.
    lord = (root / std::string(40, 'a') / std::string(40, 'b') / "Lord").string() + separator;
    fs::create_directories(lord + "qg");
    Write(lord + "qg" + separator + "GLIX.EXE", "MZ");
    MakeLord();
    UseModule("qg");
  }
  void UseModule(const std::string& name) {
    module = lord + name + PathSeparator();
    UseModuleDir(module);
  }
};

TEST_F(Notices, StayInsideTheScreenWhateverTheyName) {
  const std::string separator(1, PathSeparator());
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string keys;   // the proposed "../" taken, then what the notice awaits
    std::string words;  // what the notice says, however its lines break
  } cases[] = {
      {"the mount sentence of the success screen", [] {}, "\rn ",
       "Mount LORD's directory " + lord + " (or one above it) as a DOS drive."},
      {"a module directory without the module's program", [this] { fs::remove(module + "GLIX.EXE"); }, "\r ",
       "The module's program GLIX.EXE is not in " + module +
           " so LORD could not start The Quarn Glix.  Please unpack the module's files there, beside this "
           "program, and install again.  (See \"Where to put it\" in GLIXCFG.TXT.)"},
#ifndef _WIN32  // Windows gives such a directory a DOS name of its own
      {"a module directory without a DOS name",
       [&] {
         fs::create_directory(lord + "quarn-glix-" + std::string(60, 'q'));
         Write(lord + "quarn-glix-" + std::string(60, 'q') + separator + "GLIX.EXE", "MZ");
         UseModule("quarn-glix-" + std::string(60, 'q'));
       },
       "\r ",
       "DOS has no name for the directory " + lord + "quarn-glix-" + std::string(60, 'q') + separator +
           " so LORD could never start The Quarn Glix from there."},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    MakeLord();
    fs::remove(lord + "qg" + separator + "GLIXCFG.CFG");
    UseModule("qg");
    c.arrange();
    QueueKeys(c.keys);
    InstallModule(run);
    EXPECT_THAT(Unbroken(Transcript()), HasSubstr(Unbroken(c.words))) << ScreenDump();
    for (const std::string& row : RowsWrittenToTheEdge()) ADD_FAILURE() << "written to the edge: " << row;
  }
}

}  // namespace
