// The file layer: probes, the text-line rules, appending with the Ctrl-Z cut,
// replacing in one step, name matching, and the failures with their DOS
// numbers, each with the files checked afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "console/console.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/faults.h"
#include "files/pass.h"
#include "files/probes.h"
#include "files/replace.h"
#include "files/text_file.h"
#include "runtime/runtime.h"
#include "support/file_fixtures.h"
#include "support/memory_console.h"
#include "system/paths.h"
#include "text/lines.h"

namespace {

using ::testing::HasSubstr;

std::vector<std::string> AllLines(TextFile file) {
  std::vector<std::string> lines;
  while (!TextEnded(file)) lines.emplace_back(ReadTextLine(file));
  return lines;
}

#ifdef _WIN32
int OpenDescriptors() { return OpenHandleCount(); }
#else
int OpenDescriptors() { return static_cast<int>(Entries("/proc/self/fd/").size()); }
#endif

// ---- Text lines ---------------------------------------------------------

TEST(TextLines, LineEndsAndTheEndMark) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"no line end after the last line", "one\r\ntwo", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"lone LF", "one\ntwo\n", {"one", "two"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"Ctrl-Z ends the text", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
      {"trailing Ctrl-Z", "a\r\n\x1a", {"a"}},
      {"Ctrl-Z first",
       "\x1a"
       "a\r\n",
       {}},
      {"long line whole", std::string(300, 'x') + "\r\ny", {std::string(300, 'x'), "y"}},
      {"other control bytes are characters", std::string("a\tb\0c\x1b[0m", 9), {std::string("a\tb\0c\x1b[0m", 9)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AllLines(TextFromBytes(c.bytes)), c.lines) << c.name;
    TextFile file = TextFromBytes(c.bytes);
    for (std::size_t i = 0; i < c.lines.size(); ++i) ReadTextLine(file);
    EXPECT_TRUE(TextEnded(file)) << c.name;
    EXPECT_EQ(ReadTextLine(file), "") << c.name << ": reading past the end";
  }
}

TEST(TextLines, WrittenWithCrLf) {
  EXPECT_EQ(TextLinesBytes({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(TextLinesBytes({}), "");
}

// ---- Owners -------------------------------------------------------------

// One handle, one owner: a directory and a pass's lock are moved, never
// copied, and go with their owner.
static_assert(!std::is_copy_constructible_v<Directory> && !std::is_copy_assignable_v<Directory>);
static_assert(!std::is_copy_constructible_v<PassLock> && !std::is_copy_assignable_v<PassLock>);
static_assert(!std::is_copy_constructible_v<LockedText> && !std::is_copy_constructible_v<AppendFile>);
static_assert(std::is_nothrow_move_constructible_v<Directory> && std::is_nothrow_move_assignable_v<PassLock>);

TEST(Owners, ADirectoryClosesOnceWhereverItWasMoved) {
  TempDir dir;
  WriteBytes(dir / "A.TXT", "a\r\n");
  const int before = OpenDescriptors();
  {
    Directory first = OpenDir(dir.path);
    Directory second = std::move(first);
    EXPECT_EQ(first.handle, -1);
    {
      Directory moved = std::move(second);
      second = std::move(moved);
    }
    // Still open: neither the moved-from owners nor the one gone closed it.
    EXPECT_EQ(RunFiles([&] { EXPECT_TRUE(FileExists(second, "A.TXT")); }), -1);
    // An owner given another directory closes the one it had.
    second = OpenDir(dir.path);
  }
  EXPECT_EQ(OpenDescriptors(), before) << "a directory left open";
}

// Ending a pass is the end of its lock's life: a pass gone lets the next
// lock the file at once; one moved keeps its lock, and the next waits for
// it in vain (error 33).
TEST(Owners, APassEndsWithItsLock) {
  TempDir dir;
  WriteBytes(dir / "A.TXT", "a\r\n");
  const DirectoryView d = dir.Open();
  EXPECT_EQ(RunFiles([&] {
              { LockedText gone = LockTextFile(d, "A.TXT"); }
              LockedText next = LockTextFile(d, "A.TXT");
              EndPass(next);
              EndPass(next);  // nothing left to end
              LockedText after = LockTextFile(d, "A.TXT");
            }),
            -1);
  std::optional<LockedText> kept;
  EXPECT_EQ(RunFiles([&] {
              LockedText first = LockTextFile(d, "A.TXT");
              kept = std::move(first);
              LockTextFile(d, "A.TXT");
            }),
            33);
}

// ---- Probes -------------------------------------------------------------

TEST(FileExists, Answers) {
  TempDir dir;
  WriteBytes(dir / "LORD.EXE", "MZ");
  WriteBytes(dir / "readonly.dat", "x");
  chmod((dir / "readonly.dat").c_str(), 0444);
  std::filesystem::create_directory(dir / "SUB");
  std::string deep = dir.path;
  while (deep.size() < 200) {
    deep += "a_rather_long_directory_name/";
    std::filesystem::create_directory(deep);
  }
  WriteBytes(deep + "3RDPARTY.DAT", "");
  std::error_code noLinks;  // where making a link takes privileges
  std::filesystem::create_directory_symlink(dir / "SUB", dir / "SUBLINK", noLinks);
  std::filesystem::create_symlink(dir / "nothing", dir / "DANGLING", noLinks);
  const DirectoryView top = dir.Open();
  const DirectoryView far = dir.Open(deep.substr(dir.path.size()));  // a path far beyond 64 characters
  struct Case {
    const DirectoryView& dir;
    std::string name;
    bool exists;
  } cases[] = {
      {top, "LORD.EXE", true},     {top, "lord.exe", true},  // letter case does not matter
      {top, "Lord.Exe", true},     {top, "LORD.EX", false},  // a name that merely starts alike
      {top, "missing.dat", false}, {top, "", false},
      {top, "SUB", false},  // a directory is not a file
      {top, "readonly.dat", true}, {far, "3rdparty.dat", true},
      {far, "3RDPARTY.DA", false},
  };
  int before = OpenDescriptors();
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FileExists(c.dir, c.name), c.exists) << c.dir.path << c.name;
  }
  if (!noLinks) {
    EXPECT_FALSE(FileExists(top, "SUBLINK")) << "a link to a directory is no file either";
    EXPECT_FALSE(FileExists(top, "DANGLING")) << "a link to nothing";
  }
  EXPECT_EQ(OpenDescriptors(), before) << "a probe left a file open";
}

// A probe answers "absent" only for what is missing: taken for absent, a
// file the system failed to look at would be created anew or passed over.
TEST(FileExists, OnlyWhatIsMissingIsAbsentAndOtherFailuresAreFatal) {
  TempDir dir;
  WriteBytes(dir / "bar.txt", "x");
  const DirectoryView d = dir.Open();
  struct Case {
    const char* name;
    int osError;
    int exitCode;  // -1: the probe answers false and the program goes on
  } cases[] = {
      {"missing", ENOENT, -1},      {"not a directory", ENOTDIR, -1},
      {"I/O error", EIO, 30},       {"too many open files", EMFILE, 4},
      {"access denied", EACCES, 5}, {"name too long", ENAMETOOLONG, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunFiles([&] {
                InjectFileFault("open", 1, FileFaultAction::Fail, c.osError);
                EXPECT_FALSE(FileExists(d, "bar.txt")) << c.name;
                EXPECT_TRUE(FileExists(d, "bar.txt")) << c.name;
              }),
              c.exitCode)
        << c.name;
    if (c.exitCode > 0) {
      EXPECT_THAT(ScreenDump(), HasSubstr(Report(c.exitCode, "open of " + dir / "bar.txt"))) << c.name << "\n"
                                                                                             << ScreenDump();
    }
  }
  // The system's own refusal, not an injected one: a name beyond its limit.
  const std::string tooLong(300, 'x');
  EXPECT_EQ(RunFiles([&] { FileExists(d, tooLong); }), 3);
  EXPECT_THAT(ScreenDump(), HasSubstr("Runtime error 3 at open of " + dir / "xxxx")) << ScreenDump();
}

TEST(DeleteIfExists, DeletesOnlyWhatIsThere) {
  TempDir dir;
  WriteBytes(dir / "GLIX.DAT", "x");
  WriteBytes(dir / "keep.txt", "k");
  std::filesystem::create_directory(dir / "gone");
  const DirectoryView d = dir.Open();
  Directory gone = OpenDir(dir / "gone/");
  std::filesystem::remove(dir / "gone");
  EXPECT_EQ(RunFiles([&] {
              DeleteIfExists(d, "missing.dat");
              DeleteIfExists(gone, "x");      // its directory removed since it was opened
              DeleteIfExists(d, "GLIX.dat");  // finds GLIX.DAT
            }),
            -1);
  // Windows takes a removed directory's name away when its last handle closes.
  CloseDirectory(gone);
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"keep.txt"});
}

TEST(DeleteIfExists, RefusedDeletionIsFatal) {
  TempDir dir;
  WriteBytes(dir / "GLIX.DAT", "x");
  const DirectoryView d = dir.Open();
  EXPECT_EQ(RunFiles([&] {
              InjectFileFault("delete", 1, FileFaultAction::Fail, EACCES);
              DeleteIfExists(d, "GLIX.DAT");
            }),
            5);
  EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "delete of " + dir / "GLIX.DAT"))) << ScreenDump();
  EXPECT_EQ(ReadBytes(dir / "GLIX.DAT"), "x");
}

// ---- Names that differ only in case -------------------------------------

TEST(FileNames, ExistingFilesKeepTheirOwnName) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", "old\r\n");
  WriteBytes(dir / "bar.txt", "b\r\n");
  const DirectoryView d = dir.Open();
  RunFiles([&] {
    EXPECT_EQ(AllLines(ReadTextFile(d, "3rdparty.dat")), std::vector<std::string>{"old"});
    ReplaceFile(d, "3rdparty.dat", "3RDPARTY.HOL", "new\r\n");
    AppendFile file = OpenForAppend(d, "3rdParty.Dat");
    AppendLine(file, "more");
    EXPECT_TRUE(CloseAppend(file));
    ReplaceFile(d, "BAR.TXT", "BAR1.BAK", "c\r\n");
    ReplaceFile(d, "GLIXCFG.CFG", "GLIXCFG.TMP", "x\r\n");  // a new file: the name given
  });
  EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"3RDPARTY.DAT", "GLIXCFG.CFG", "bar.txt"}));
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "new\r\nmore\r\n");
  EXPECT_EQ(ReadBytes(dir / "bar.txt"), "c\r\n");
}

TEST(FileNames, TwoEntriesDifferingOnlyInCaseAreRefused) {
  if (FileNamesIgnoreCase()) GTEST_SKIP() << "such names are one and the same file here";
  TempDir dir;
  WriteBytes(dir / "bar.txt", "lower\r\n");
  WriteBytes(dir / "BAR.TXT", "upper\r\n");
  const std::string names = "(BAR.TXT and bar.txt differ only in case)";
  const DirectoryView d = dir.Open();
  struct Case {
    const char* name;
    std::function<void()> operation;
    std::string place;
  } cases[] = {
      {"read", [&] { ReadTextFile(d, "bar.txt"); }, "open of " + dir / "bar.txt"},
      {"append", [&] { OpenForAppend(d, "Bar.txt"); }, "open of " + dir / "Bar.txt"},
      {"replace", [&] { ReplaceFile(d, "bar.txt", "BAR1.BAK", "x\r\n"); }, "rename of " + dir / "bar.txt"},
      {"delete", [&] { DeleteIfExists(d, "BAR.TXT"); }, "delete of " + dir / "BAR.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunFiles(c.operation), 5) << c.name;
    EXPECT_THAT(ScreenDump(), HasSubstr("Runtime error 5 at " + c.place)) << c.name << "\n" << ScreenDump();
    EXPECT_THAT(ScreenDump(), HasSubstr(names.substr(0, 20))) << c.name << "\n" << ScreenDump();
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"BAR.TXT", "bar.txt"})) << c.name;
    EXPECT_EQ(ReadBytes(dir / "bar.txt"), "lower\r\n") << c.name;
    EXPECT_EQ(ReadBytes(dir / "BAR.TXT"), "upper\r\n") << c.name;
  }
  EXPECT_TRUE(FileExists(d, "bar.txt"));
}

// ---- Appending ----------------------------------------------------------

TEST(Append, CutsAtTheFirstCtrlZAndEndsTheLastLine) {
  const std::string early = "a\x1a" + std::string(200, 'x') + "\r\n";  // its 26 lies before the last 128 bytes
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"empty file", "", "L1\r\nL2\r\n"},
      {"plain", "old\r\n", "old\r\nL1\r\nL2\r\n"},
      {"no line end at the end", "old", "old\r\nL1\r\nL2\r\n"},
      {"an LF end is a line end", "old\n", "old\nL1\r\nL2\r\n"},
      {"a lone CR is a line end", "old\r", "old\rL1\r\nL2\r\n"},
      {"no line end before the Ctrl-Z", "old\x1a", "old\r\nL1\r\nL2\r\n"},
      {"trailing Ctrl-Z", "old\r\n\x1a", "old\r\nL1\r\nL2\r\n"},
      {"first of several, with bytes after it", "old\r\n\x1a junk \x1a more", "old\r\nL1\r\nL2\r\n"},
      {"Ctrl-Z only", "\x1a", "L1\r\nL2\r\n"},
      {"Ctrl-Z before the last 128 bytes", early, "a\r\nL1\r\nL2\r\n"},
      {"Ctrl-Z 129 bytes from the end", "o\r\n\x1a" + std::string(128, 'y'), "o\r\nL1\r\nL2\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "LOGNOW.TXT", c.before);
    const DirectoryView d = dir.Open();
    EXPECT_EQ(RunFiles([&] {
                AppendFile file = OpenForAppend(d, "LOGNOW.TXT");
                AppendLine(file, "L1");
                AppendLine(file, "L2");
                EXPECT_TRUE(CloseAppend(file));
              }),
              -1)
        << c.name;
    EXPECT_EQ(ReadBytes(dir / "LOGNOW.TXT"), c.after) << c.name;
  }
}

// ---- Replacing ----------------------------------------------------------

TEST(Replace, NewAndExistingFilesAndLeftovers) {
  TempDir dir;
  WriteBytes(dir / "bar.txt", "old\r\n");
  chmod((dir / "bar.txt").c_str(), 0640);
  WriteBytes(dir / "BAR1.BAK", std::string(5000, 'z'));  // left over from an earlier run
  const DirectoryView d = dir.Open();
  RunFiles([&] {
    ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
    ReplaceFile(d, "GLIXCFG.CFG", "GLIXCFG.TMP", "C:\\LORD\\\r\n");
  });
  EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"GLIXCFG.CFG", "bar.txt"}));
  EXPECT_EQ(ReadBytes(dir / "bar.txt"), "new\r\n");
  EXPECT_EQ(ReadBytes(dir / "GLIXCFG.CFG"), "C:\\LORD\\\r\n");
#ifndef _WIN32  // no permission bits there
  struct stat info;
  ASSERT_EQ(stat((dir / "bar.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "the new file keeps the old one's permissions";
#endif
}

// Planted before the pass (where a leftover of an earlier run would be), or
// in the moment between the pass's look at the name and its creation.
TEST(Replace, NeverFollowsWhatIsPlantedAtTheTemporaryName) {
  std::error_code made;  // how planting the name went
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> plant;
    int error;  // planted before the pass, or at the creation (the name then looked at again)
  } cases[] = {
      {"symbolic link", [&](const TempDir& d) { std::filesystem::create_symlink(d / "victim", d / "BAR1.BAK", made); },
       5},
      {"dangling symbolic link",
       [&](const TempDir& d) { std::filesystem::create_symlink(d / "nothing", d / "BAR1.BAK", made); }, 5},
      {"directory", [&](const TempDir& d) { std::filesystem::create_directory(d / "BAR1.BAK", made); }, 5},
      {"hard link", [&](const TempDir& d) { std::filesystem::create_hard_link(d / "victim", d / "BAR1.BAK", made); },
       -1},
  };
  for (const auto& c : cases) {
    for (const bool atTheCreation : {false, true}) {
      const std::string label = std::string(c.name) + (atTheCreation ? ", at the creation" : ", before the pass");
      TempDir dir;
      WriteBytes(dir / "bar.txt", "old\r\n");
      WriteBytes(dir / "victim", "precious");
      if (!atTheCreation) c.plant(dir);
      if (made) continue;  // a kind of link this system cannot make
      const DirectoryView d = dir.Open();
      const int error = c.error;
      EXPECT_EQ(RunFiles([&] {
                  if (atTheCreation) InjectFileAction("create", 1, [&] { c.plant(dir); });
                  ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
                }),
                error)
          << label;
      if (made) continue;
      EXPECT_EQ(ReadBytes(dir / "victim"), "precious") << label;
      EXPECT_FALSE(PathExists(dir / "nothing")) << label;
      if (error > 0) {
        EXPECT_THAT(ScreenDump(), HasSubstr(Report(error, "create of " + dir / "BAR1.BAK"))) << label << "\n"
                                                                                             << ScreenDump();
        EXPECT_EQ(ReadBytes(dir / "bar.txt"), "old\r\n") << label;
        EXPECT_TRUE(PathExists(dir / "BAR1.BAK")) << label << ": what was planted stays";
      } else {
        EXPECT_EQ(ReadBytes(dir / "bar.txt"), "new\r\n") << label;
        EXPECT_FALSE(PathExists(dir / "BAR1.BAK")) << label;
      }
    }
  }
}

#ifndef _WIN32
// Another run's temporary file is live while that run holds its lock: it is
// waited for, never taken for a stale one; a file that keeps appearing at
// the name is waited for too. Past the lock's bound the run stops, having
// changed nothing; within it, the replace goes on.
TEST(Replace, ATemporaryFileAnotherRunHoldsIsWaitedFor) {
  struct Case {
    const char* name;
    bool held;   // another run holds BAR1.BAK's lock
    int exists;  // creates refused as the name taken meanwhile
    int error;
    std::string place;
  } cases[] = {
      {"held all the while", true, 0, 33, "BAR1.BAK (in use by another program)"},
      {"taken once at the create", false, 1, -1, ""},
      {"taken at every create", false, 1000000, 80, "BAR1.BAK"},
  };
  for (const auto& c : cases) {
    for (const bool existing : {true, false}) {
      const std::string label = std::string(c.name) + (existing ? ", bar.txt there" : ", bar.txt made");
      TempDir dir;
      if (existing) WriteBytes(dir / "bar.txt", "old\r\n");
      int holder = -1;
      if (c.held) {
        WriteBytes(dir / "BAR1.BAK", "another run's\r\n");
        holder = open((dir / "BAR1.BAK").c_str(), O_RDONLY);
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
      }
      const DirectoryView d = dir.Open();
      EXPECT_EQ(RunFiles([&] {
                  if (c.exists) InjectFileFault("create", 1, FileFaultAction::Fail, EEXIST, c.exists);
                  ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
                }),
                c.error)
          << label;
      if (c.error > 0) {
        const std::string operation = c.held ? "lock of " : "create of ";
        std::string screen = ScreenDump();  // the report as one line
        screen.erase(std::remove(screen.begin(), screen.end(), '\n'), screen.end());
        EXPECT_THAT(screen, HasSubstr(Report(c.error, operation + dir.path + c.place))) << label << "\n" << screen;
        EXPECT_EQ(ReadBytes(dir / "bar.txt"), existing ? "old\r\n" : "<missing>") << label;
      } else {
        EXPECT_EQ(ReadBytes(dir / "bar.txt"), "new\r\n") << label;
      }
      EXPECT_EQ(ReadBytes(dir / "BAR1.BAK"), c.held ? "another run's\r\n" : "<missing>") << label;
      if (holder >= 0) close(holder);
    }
  }
}

// The creator holds its temporary file's lock from its creation until the
// rename, so that no other run takes it for a stale one. When the file
// appears while the temporary one is made, it is replaced in a pass of its
// own, and said to be replaced.
TEST(Replace, TheTemporaryFileIsLockedUntilItIsInPlace) {
  for (const bool existing : {true, false}) {
    TempDir dir;
    if (existing) WriteBytes(dir / "bar.txt", "old\r\n");
    const DirectoryView d = dir.Open();
    int tried = 0;
    EXPECT_EQ(RunFiles([&] {
                InjectFileAction("rename", 1, [&] {
                  const int other = open((dir / "BAR1.BAK").c_str(), O_RDONLY);
                  tried = flock(other, LOCK_EX | LOCK_NB) == 0 ? 1 : errno == EWOULDBLOCK ? 2 : 3;
                  close(other);
                });
                ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
              }),
              -1);
    EXPECT_EQ(tried, 2) << "existing " << existing << ": another run could take the live temporary file's lock";
    EXPECT_EQ(ReadBytes(dir / "bar.txt"), "new\r\n");
  }

  TempDir dir;
  const DirectoryView d = dir.Open();
  bool made = true;
  EXPECT_EQ(RunFiles([&] {
              InjectFileAction("write", 1, [&] { WriteBytes(dir / "bar.txt", "another run's\r\n"); });
              made = ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
            }),
            -1);
  EXPECT_FALSE(made) << "said to be made, but it was replaced";
  EXPECT_EQ(ReadBytes(dir / "bar.txt"), "new\r\n");
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"bar.txt"});
}
#endif

// A link of this user's is followed: the file it leads to is replaced
// beside itself and the link stays; a dangling one becomes a plain file.
TEST(Replace, ALinkOfOursKeepsLeadingToItsReplacedTarget) {
  for (bool dangling : {false, true}) {
    TempDir dir;
    std::filesystem::create_directory(dir / "other");
    if (!dangling) WriteBytes(dir / "other/elsewhere", "linked\r\n");
    std::error_code noLinks;  // where making a link takes privileges
    std::filesystem::create_symlink(dir / "other/elsewhere", dir / "GLIXCFG.CFG", noLinks);
    if (noLinks) continue;
    const DirectoryView d = dir.Open();
    EXPECT_EQ(RunFiles([&] { ReplaceFile(d, "GLIXCFG.CFG", "GLIXCFG.TMP", "new\r\n"); }), -1) << dangling << "\n"
                                                                                              << ScreenDump();
    EXPECT_EQ(ReadBytes(dir / "GLIXCFG.CFG"), "new\r\n");
    EXPECT_EQ(std::filesystem::is_symlink(dir / "GLIXCFG.CFG"), !dangling);
    EXPECT_EQ(ReadBytes(dir / "other/elsewhere"), dangling ? "<missing>" : "new\r\n");
    EXPECT_EQ(Entries(dir / "other"), dangling ? std::vector<std::string>{} : std::vector<std::string>{"elsewhere"});
  }
}

// ---- Failures -----------------------------------------------------------

TEST(Failures, MissingFileAndDirectory) {
  TempDir dir;
  WriteBytes(dir / "file", "f");
  std::filesystem::create_directory(dir / "gone");
  const DirectoryView d = dir.Open();
  Directory gone = OpenDir(dir / "gone/");
  std::filesystem::remove(dir / "gone");
  auto open = [&](const std::string& sub) { OpenDirectoryOrFail(dir / sub, dir / sub); };
  struct Case {
    const char* name;
    std::function<void()> operation;
    int error;
    std::string place;
  } cases[] = {
      {"read of a missing file", [&] { ReadTextFile(d, "3RDPARTY.DAT"); }, 2, "open of " + dir / "3RDPARTY.DAT"},
      {"append to a missing file", [&] { OpenForAppend(d, "LOGNOW.TXT"); }, 2, "open of " + dir / "LOGNOW.TXT"},
      {"a missing directory", [&] { open("no/"); }, 3, "open of " + dir / "no/"},
      {"a directory in a missing one", [&] { open("no/lord/"); }, 3, "open of " + dir / "no/lord/"},
      {"a file for a directory", [&] { open("file"); }, 3, "open of " + dir / "file"},
      {"a path through a file", [&] { open("file/x/"); }, 3, "open of " + dir / "file/x/"},
      // The directory removed since it was opened: its files are missing.
      {"read in a removed directory", [&] { ReadTextFile(gone, "3RDPARTY.DAT"); }, 2,
       "open of " + dir / "gone/3RDPARTY.DAT"},
      {"append in a removed directory", [&] { OpenForAppend(gone, "LOGNOW.TXT"); }, 2,
       "open of " + dir / "gone/LOGNOW.TXT"},
#ifndef _WIN32  // Windows removes a directory held open only at its last close; wine makes files in it until then
      {"replace in a removed directory", [&] { ReplaceFile(gone, "GLIXCFG.CFG", "GLIXCFG.TMP", "x"); }, 2,
       "create of " + dir / "gone/GLIXCFG.TMP"},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunFiles(c.operation), c.error) << c.name;
    EXPECT_THAT(ScreenDump(), HasSubstr(Report(c.error, c.place))) << c.name << "\n" << ScreenDump();
  }
  CloseDirectory(gone);  // the removed directory's name goes with it on Windows
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"file"});
}

TEST(Failures, ReadOnlyDirectory) {
  TempDir dir;
  WriteBytes(dir / "bar.txt", "old\r\n");
  Means means = MakeReadOnly(dir.path);
  const DirectoryView d = dir.Open();  // opened after the mount that makes it read-only
  EXPECT_EQ(RunFiles([&] {
              if (means == Means::Seam) InjectFileFault("create", 1, FileFaultAction::Fail, EACCES);
              ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
            }),
            5);
  EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "create of " + dir / "BAR1.BAK"))) << ScreenDump();
  EXPECT_EQ(ReadBytes(dir / "bar.txt"), "old\r\n");
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"bar.txt"});
}

TEST(Failures, FullDisk) {
  // A file whose last page is full, ending in Ctrl-Z: the append overwrites
  // the 26 and then needs a new page.
  const std::string log = std::string(4095, 'n') + "\x1a";
  const std::string bar = "old bar\r\n";
  TempDir outer;
  const std::string disk = outer / "disk/";
  std::filesystem::create_directory(disk);
  Means means = MakeFullDisk(disk, {{"LOGNOW.TXT", log}, {"bar.txt", bar}});
  auto entriesBefore = Entries(disk);
  const DirectoryView d = outer.Open("disk/");  // the small file system mounted there

  EXPECT_EQ(RunFiles([&] {
              if (means == Means::Seam) InjectFileFault("write", 1, FileFaultAction::Fail, ENOSPC);
              ReplaceFile(d, "bar.txt", "BAR1.BAK", std::string(20000, 'b'));
            }),
            101);
  EXPECT_THAT(ScreenDump(), HasSubstr(Report(101, "write of " + disk + "BAR1.BAK"))) << ScreenDump();

  EXPECT_EQ(RunFiles([&] {
              if (means == Means::Seam) InjectFileFault("write", 1, FileFaultAction::ShortWrite);
              AppendFile file = OpenForAppend(d, "LOGNOW.TXT");
              AppendLine(file, std::string(6000, 'a'));
              CloseAppend(file);
            }),
            101);
  EXPECT_THAT(ScreenDump(), HasSubstr(Report(101, "write of " + disk + "LOGNOW.TXT"))) << ScreenDump();

  EXPECT_EQ(ReadBytes(disk + "LOGNOW.TXT"), log) << "the append is undone, its Ctrl-Z put back";
  EXPECT_EQ(ReadBytes(disk + "bar.txt"), bar);
  EXPECT_EQ(Entries(disk), entriesBefore) << "no temporary file is left behind";
}

// The cut's bytes are held to put them back, their first 64 KiB only: what
// follows a Ctrl-Z is never LORD's text, however long it is.
TEST(Failures, AFailedAppendPutsBackTheFirstPieceAfterTheCtrlZ) {
  constexpr std::size_t Piece = 64 * 1024;
  const std::string after = "\x1a" + std::string(Piece + 100, 'y');
  TempDir dir;
  WriteBytes(dir / "LOGNOW.TXT", "old\r\n" + after);
  const DirectoryView d = dir.Open();
  EXPECT_EQ(RunFiles([&] {
              InjectFileFault("write", 1, FileFaultAction::Fail, ENOSPC);
              AppendFile file = OpenForAppend(d, "LOGNOW.TXT");
              AppendLine(file, "ours");
              CloseAppend(file);
            }),
            101);
  EXPECT_EQ(ReadBytes(dir / "LOGNOW.TXT"), "old\r\n" + after.substr(0, Piece));
}

TEST(Failures, ErrorNumbers) {
  TempDir dir;
  WriteBytes(dir / "bar.txt", "old\r\n");
  const DirectoryView d = dir.Open();
  struct Case {
    const char* kind;
    int osError;
    int dosError;
    const char* operation;
  } cases[] = {
      {"open", ENOENT, 2, "open"},
      {"open", EACCES, 5, "open"},
      {"open", EPERM, 5, "open"},
      {"open", EMFILE, 4, "open"},
      {"open", ENFILE, 4, "open"},
      {"read", EIO, 30, "read"},
      {"create", EROFS, 5, "create"},
#ifdef EDQUOT
      {"create", EDQUOT, 101, "create"},
#endif
      {"write", EIO, 29, "write"},
      {"write", EFBIG, 101, "write"},
      {"sync", EIO, 29, "sync"},
#ifndef _WIN32
      // On Windows another program holding the file is waited out (files_windows_test.cpp).
      {"rename", EACCES, 5, "rename"},
#endif
      {"rename", EXDEV, 17, "rename"},
      {"rename", ENOMEM, 8, "rename"},
      {"close", EINVAL, 87, "close"},
      {"open", 9999, 31, "open"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunFiles([&] {
                // Twice: a refusal at the open is looked at again once, for
                // the moment another run renames a new file in.
                InjectFileFault(c.kind, 1, FileFaultAction::Fail, c.osError, 2);
                TextFile file = ReadTextFile(d, "bar.txt");
                ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
              }),
              c.dosError)
        << c.kind << " " << c.osError;
    std::string file = std::string(c.kind) == "open" || std::string(c.kind) == "read" || std::string(c.kind) == "close"
                           ? "bar.txt"
                           : "BAR1.BAK";
    EXPECT_THAT(ScreenDump(), HasSubstr(Report(c.dosError, std::string(c.operation) + " of " + dir / file)))
        << ScreenDump();
    EXPECT_EQ(ReadBytes(dir / "bar.txt"), "old\r\n");
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"bar.txt"}) << c.kind << " " << c.osError;
  }
}

// Every look at the size of the file a pass replaces is reported as the
// file's own: when it was locked, when its content is read for the new
// file, before the rename (its stamp, then its text again) and, after the
// rename, for what was appended in the last moment.
TEST(Failures, TheSizesOfAReplacedFileAreTheFilesOwn) {
  TempDir dir;
  const DirectoryView d = dir.Open();
  // The 5th look comes after the rename, where the old file is still held;
  // Windows' rename cannot replace a file held open, so the pass lets it go
  // before the rename and looks at it no more.
  const std::vector<std::string> after = {
      "old\r\n", "old\r\n", "old\r\n", "old\r\n",
#ifndef _WIN32
      "new\r\n",
#endif
  };
  for (int nth = 1; nth <= static_cast<int>(after.size()); ++nth) {
    WriteBytes(dir / "bar.txt", "old\r\n");
    EXPECT_EQ(RunFiles([&] {
                InjectFileFault("size", nth, FileFaultAction::Fail, EACCES);
                ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
              }),
              5)
        << nth;
    EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "size of " + dir / "bar.txt"))) << nth << "\n" << ScreenDump();
    EXPECT_EQ(ReadBytes(dir / "bar.txt"), after[nth - 1]) << nth;
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"bar.txt"}) << nth;
  }
}

#ifndef _WIN32  // a child process killed midway: fork
TEST(Failures, KilledBetweenTheTemporaryFileAndTheRename) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", "old\r\n");
  const DirectoryView d = dir.Open();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StartMemoryConsole();
    InjectFileFault("rename", 1, FileFaultAction::Kill);
    ExitCodeOf([&] { ReplaceFile(d, "3rdparty.dat", "3RDPARTY.HOL", "new\r\n"); });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "old\r\n");
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.HOL"), "new\r\n") << "the temporary file was complete before the rename";

  // The next run clears the leftover and completes.
  EXPECT_EQ(RunFiles([&] { ReplaceFile(d, "3rdparty.dat", "3RDPARTY.HOL", "newer\r\n"); }), -1);
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"});
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "newer\r\n");
}
#endif

TEST(FaultSeam, TextForms) {
  TempDir dir;
  WriteBytes(dir / "bar.txt", "x\r\n");
  const DirectoryView d = dir.Open();
  // What another program does at that moment: bar.txt goes, just before
  // the operation.
#ifdef _WIN32
  std::string remove = "del \"" + dir / "bar.txt" + "\"";
  std::replace(remove.begin(), remove.end(), '/', '\\');
#else
  const std::string remove = "rm '" + dir / "bar.txt" + "'";
#endif
  struct Case {
    std::string text;
    std::string command;  // for "run"
    bool valid;
    int exitCode;       // of three reads of bar.txt in a row
    std::string place;  // of the report
  } cases[] = {
      {"open:2:13", "", true, -1, ""},  // a refusal at the open is looked at again once
      {"open:2:13*2", "", true, 5, "open of " + dir / "bar.txt"},
      {"read:2:5*2", "", true, 30, "read of " + dir / "bar.txt"},
      {"read:1:5", "", true, 30, "read of " + dir / "bar.txt"},
      {"5:28", "", true, 101, "read of " + dir / "bar.txt"},          // list, open, two sizes, then the read
      {"rename:1:13", "", true, -1, ""},                              // no rename among them
      {"open:2:run", remove, true, 2, "open of " + dir / "bar.txt"},  // the second read's open then finds nothing
      {"open:2:run", "", false, -1, ""},                              // nothing to run
      {"", "", false, -1, ""},
      {"open", "", false, -1, ""},
      {"open:0:13", "", false, -1, ""},
      {"open:x:13", "", false, -1, ""},
      {"open:1:", "", false, -1, ""},
      {"open:1:bogus", "", false, -1, ""},
      {"open:1:13:4", "", false, -1, ""},
      {"open:1:13*0", "", false, -1, ""},
      {"open:1:kill*2", "", false, -1, ""},
      {"-1:13", "", false, -1, ""},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "bar.txt", "x\r\n");
    int code = RunFiles([&] {
      EXPECT_EQ(ArmFileFault(c.text, c.command), c.valid) << c.text;
      for (int i = 0; i < 3; ++i) ReadTextFile(d, "bar.txt");
    });
    EXPECT_EQ(code, c.exitCode) << c.text;
    if (code > 0) {
      EXPECT_THAT(ScreenDump(), HasSubstr(Report(code, c.place))) << c.text << "\n" << ScreenDump();
    }
  }
}

// ---- The end of the memory ----------------------------------------------
// The address sanitizer ends the program itself when an allocation fails,
// before anything of the program's can answer it.
#if defined(__SANITIZE_ADDRESS__)
#define GLIX_ALLOCATIONS_FAIL_FOR_REAL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIX_ALLOCATIONS_FAIL_FOR_REAL 0
#endif
#endif
#ifndef GLIX_ALLOCATIONS_FAIL_FOR_REAL
#define GLIX_ALLOCATIONS_FAIL_FOR_REAL 1
#endif

// Once the program has armed ReportOutOfMemory, an allocation that fails is
// DOS's error 8 at "memory allocation", whatever it was for.
TEST(OutOfMemory, IsRuntimeError8AtMemoryAllocation) {
  if (!GLIX_ALLOCATIONS_FAIL_FOR_REAL) GTEST_SKIP() << "the address sanitizer ends the program itself";
  // More than PTRDIFF_MAX: no allocator gives it, on any size of address.
  volatile std::size_t absurd = std::numeric_limits<std::size_t>::max() / 2 + 1;
  auto allocate = [&] { ::operator delete(::operator new(absurd)); };

  EXPECT_EQ(RunFiles([&] {
              ReportOutOfMemory();
              allocate();
            }),
            8);
  const std::string report = Report(8, "memory allocation") + "\n";
  EXPECT_EQ(ScreenDump().substr(0, report.size()), report) << ScreenDump();
  std::set_new_handler(nullptr);
}

#ifndef _WIN32  // a child process with little memory: fork
// A file longer than a DOS file can be is the read's own error 8, answered
// by the file layer before anything is read: the report names the file, not
// the memory, and the run does not read terabytes of a planted sparse file.
TEST(OutOfMemory, AFileLongerThanADosFileIsError8AtItsRead) {
  if (!GLIX_ALLOCATIONS_FAIL_FOR_REAL) GTEST_SKIP() << "the address sanitizer ends the program itself";
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", "");
  if (truncate((dir / "3RDPARTY.DAT").c_str(), std::int64_t{1} << 40) != 0)
    GTEST_SKIP() << "no file system here for a sparse file of 1 TiB";
  const DirectoryView d = dir.Open();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // However the system promises memory, 1 TiB is beyond what the child may have.
    const rlimit little = {rlim_t{16} << 30, rlim_t{16} << 30};
    if (setrlimit(RLIMIT_AS, &little) != 0) _exit(90);
    const int code = RunFiles([&] {
      ReportOutOfMemory();
      ReadTextFile(d, "3RDPARTY.DAT");
    });
    const bool reported = ScreenDump().find(Report(8, "read of " + dir / "3RDPARTY.DAT")) != std::string::npos;
    _exit(code == 8 && reported ? 0 : code == 8 ? 91 : 92);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "91: reported elsewhere than the read; 92: another exit code";
}
#endif

}  // namespace
