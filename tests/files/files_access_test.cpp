// The file layer in a directory others can write: which links are followed,
// what is refused as a file, the access a replaced file passes on, the lock
// of a read-modify-write pass, and appends that keep what others appended.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <functional>

#include "console/console.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/faults.h"
#include "files/pass.h"
#include "files/probes.h"
#include "files/replace.h"
#include "files/text_file.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"
#include "support/file_fixtures.h"
#include "support/memory_console.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using ::testing::HasSubstr;

// The three ways the program changes a LORD file, and a plain read.
struct Operation {
  const char* name;
  std::function<void(const DirectoryView&, const std::string&)> run;
};

const Operation Operations[] = {
    {"read", [](const DirectoryView& dir, const std::string& name) { ReadTextFile(dir, name); }},
    {"append",
     [](const DirectoryView& dir, const std::string& name) {
       AppendFile file = OpenForAppend(dir, name);
       AppendLine(file, "entry");
       CloseAppend(file);
     }},
    {"replace",
     [](const DirectoryView& dir, const std::string& name) { ReplaceFile(dir, name, "BAR1.BAK", "new\r\n"); }},
};

TEST(Locks, APassWaitsForAnotherAndGivesUpWithoutAChange) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", "A.EXE\r\nArea A\r\n");
  const DirectoryView d = dir.Open();
  for (const Operation& op : {Operations[1], Operations[2]}) {
    std::int64_t waited = 0;
    int code = RunFiles([&] {
      AppendFile other = OpenForAppend(d, "3RDPARTY.DAT");  // another run's pass, under its own handle
      const std::int64_t start = VirtualMilliseconds();
      int inner = ExitCodeOf([&] { op.run(d, "3RDPARTY.DAT"); });
      waited = VirtualMilliseconds() - start;
      EndPass(other.file);
      EndProgram(inner, EndKind::LeftShowing);
    });
    EXPECT_EQ(code, 33) << op.name;
    EXPECT_GE(waited, 5000) << op.name << ": a few seconds' wait for the other pass";
    // The report is longer than a row: compared without line ends and spaces.
    auto squeezed = [](std::string text) {
      text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ' '; }), text.end());
      return text;
    };
    EXPECT_THAT(squeezed(ScreenDump()),
                HasSubstr(squeezed(Report(33, "lock of " + dir / "3RDPARTY.DAT" + " (in use by another program)"))))
        << op.name << "\n"
        << ScreenDump();
    EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "A.EXE\r\nArea A\r\n") << op.name;
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"}) << op.name;
  }
  // Once the other pass has ended, the lock is free again.
  EXPECT_EQ(RunFiles([&] { Operations[1].run(d, "3RDPARTY.DAT"); }), -1);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "A.EXE\r\nArea A\r\nentry\r\n");
}

// LORD appends to its files without a lock: whatever it wrote before the
// append's own write stays, before the lines appended.
TEST(Append, KeepsWhatOthersAppendedSinceTheFileWasRead) {
  struct Case {
    const char* name;
    std::string before;
    bool atTheWrite;  // LORD's line comes at the moment of the write, else before the close
    std::string lords;
    std::string after;
  } cases[] = {
      {"between the read and the close", "old\r\n", false, "lord's", "old\r\nlord's\r\nours\r\n"},
      // After a Ctrl-Z LORD's line was invisible, and the cut takes it.
      {"after a Ctrl-Z, before the close", "old\r\n\x1a", false, "lord's", "old\r\nours\r\n"},
      {"at the moment of the write", "old\r\n", true, "lord's\r\n", "old\r\nlord's\r\nours\r\n"},
      {"at the write, after the cut", "old\r\n\x1a", true, "lord's\r\n", "old\r\nlord's\r\nours\r\n"},
  };
  TempDir dir;
  const DirectoryView d = dir.Open();
  for (const auto& c : cases) {
    WriteBytes(dir / "LOGNOW.TXT", c.before);
    // LORD's own news line, through a handle of its own.
    auto lordAppends = [&] { std::ofstream(dir / "LOGNOW.TXT", std::ios::binary | std::ios::app) << c.lords; };
    EXPECT_EQ(RunFiles([&] {
                AppendFile file = OpenForAppend(d, "LOGNOW.TXT");
                AppendLine(file, "ours");
                if (c.atTheWrite)
                  InjectFileAction("write", 1, lordAppends);
                else
                  lordAppends();
                EXPECT_TRUE(CloseAppend(file)) << c.name;
              }),
              -1)
        << c.name;
    EXPECT_EQ(ReadBytes(dir / "LOGNOW.TXT"), c.after) << c.name;
  }
}

#ifndef _WIN32
bool Root() { return geteuid() == 0; }

constexpr uid_t Nobody = 65534;

void OwnLink(const std::string& path, uid_t owner) { ASSERT_EQ(lchown(path.c_str(), owner, owner), 0); }

TEST(Links, FollowedOnlyWhenTheLinkIsTrusted) {
  if (!Root()) GTEST_SKIP() << "links of other users take root to make";
  struct Case {
    const char* name;
    uid_t linkOwner;
    uid_t targetOwner;
    bool followed;
  } cases[] = {
      {"a link of the running user's", 0, Nobody, true},
      {"a link of the target's owner", Nobody, Nobody, true},
      {"another user's link to root's file", Nobody, 0, false},
  };
  for (const auto& c : cases) {
    for (const Operation& op : Operations) {
      TempDir dir;
      std::filesystem::create_directory(dir / "outside");
      WriteBytes(dir / "outside/secret", "secret\r\n");
      ASSERT_EQ(chown((dir / "outside/secret").c_str(), c.targetOwner, c.targetOwner), 0);
      std::filesystem::create_symlink(dir / "outside/secret", dir / "bar.txt");
      OwnLink(dir / "bar.txt", c.linkOwner);
      const DirectoryView d = dir.Open();
      EXPECT_TRUE(FileExists(d, "bar.txt")) << c.name << ", " << op.name;
      const int code = RunFiles([&] { op.run(d, "bar.txt"); });
      const std::string label = std::string(c.name) + ", " + op.name;
      if (c.followed) {
        EXPECT_EQ(code, -1) << label << "\n" << ScreenDump();
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "bar.txt")) << label << ": the link stays a link";
        continue;
      }
      EXPECT_EQ(code, 5) << label;
      EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "open of " + dir / "bar.txt"))) << label << "\n" << ScreenDump();
      EXPECT_EQ(ReadBytes(dir / "outside/secret"), "secret\r\n") << label;
      EXPECT_EQ(Entries(dir / "outside"), std::vector<std::string>{"secret"}) << label;
      EXPECT_TRUE(std::filesystem::is_symlink(dir / "bar.txt")) << label;
      EXPECT_FALSE(PathExists(dir / "BAR1.BAK")) << label;
    }
  }
}

// Links lead on from link to link up to a bound; past it, or round in a
// loop, the way is refused as a link not followed, and says why.
TEST(Links, FollowedUpToTheirBoundOnOneWay) {
  const struct {
    const char* name;
    int links;  // a chain of links to the file; 0: a link to itself
    int code;
  } cases[] = {{"40 links", 40, -1}, {"41 links", 41, 5}, {"a loop", 0, 5}};
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "bar.real", "bar\r\n");
    std::string to = c.links == 0 ? "bar.txt" : "bar.real";
    for (int i = 1; i < c.links; ++i) {
      const std::string link = "bar." + std::to_string(i);
      std::filesystem::create_symlink(to, dir / link);
      to = link;
    }
    std::filesystem::create_symlink(to, dir / "bar.txt");
    const DirectoryView d = dir.Open();
    std::string text;
    EXPECT_EQ(RunFiles([&] {
                TextFile file = ReadTextFile(d, "bar.txt");
                text = ReadTextLine(file);
              }),
              c.code)
        << c.name << "\n"
        << ScreenDump();
    if (c.code == -1) {
      EXPECT_EQ(text, "bar") << c.name;
      continue;
    }
    EXPECT_THAT(ScreenDump(), HasSubstr("More than 40 links lead on")) << c.name << "\n" << ScreenDump();
  }
}

// A link swapped in while the pass held the file would otherwise lead the
// replacement, made beside its target, into another directory.
TEST(Links, AReplaceKeepsToTheFileItLocked) {
  TempDir dir;
  std::filesystem::create_directory(dir / "lord");
  std::filesystem::create_directory(dir / "outside");
  WriteBytes(dir / "lord/bar.real", "bar\r\n");
  WriteBytes(dir / "outside/passwd", "secret\r\n");
  std::filesystem::create_symlink(dir / "lord/bar.real", dir / "lord/bar.txt");
  const DirectoryView lord = dir.Open("lord/");
  const int code = RunFiles([&] {
    LockedText locked = LockTextFile(lord, "bar.txt");
    std::filesystem::remove(dir / "lord/bar.txt");
    std::filesystem::create_symlink(dir / "outside/passwd", dir / "lord/bar.txt");
    ReplaceText(locked, "BAR1.BAK", [](TextFile&) { return std::string("new\r\n"); });
  });
  EXPECT_EQ(code, 5);
  EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "rename of " + dir / "lord/bar.txt"))) << ScreenDump();
  EXPECT_EQ(ReadBytes(dir / "outside/passwd"), "secret\r\n");
  EXPECT_EQ(Entries(dir / "outside"), std::vector<std::string>{"passwd"});
  EXPECT_EQ(ReadBytes(dir / "lord/bar.real"), "bar\r\n");
  EXPECT_EQ(Entries(dir / "lord"), (std::vector<std::string>{"bar.real", "bar.txt"}));
}

TEST(Links, NotAFileIsRefusedBeforeItIsRead) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;
  } cases[] = {
      {"FIFO", [](const TempDir& d) { ASSERT_EQ(mkfifo((d / "bar.txt").c_str(), 0666), 0); }},
      {"a link to a device", [](const TempDir& d) { std::filesystem::create_symlink("/dev/zero", d / "bar.txt"); }},
      {"socket",
       [](const TempDir& d) {
         int s = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = d / "bar.txt";
         ASSERT_LT(path.size(), sizeof address.sun_path);
         path.copy(address.sun_path, path.size());
         ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(s);
       }},
  };
  for (const auto& c : cases) {
    for (const Operation& op : Operations) {
      TempDir dir;
      c.make(dir);
      const DirectoryView d = dir.Open();
      const std::string label = std::string(c.name) + ", " + op.name;
      EXPECT_TRUE(FileExists(d, "bar.txt")) << label << ": present, so that its use reports it";
      EXPECT_EQ(RunFiles([&] { op.run(d, "bar.txt"); }), 5) << label;
      EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "open of " + dir / "bar.txt"))) << label << "\n" << ScreenDump();
      EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"bar.txt"}) << label;
    }
  }
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

TEST(Replace, PassesOnPermissionBitsButNeverSetIdOrSticky) {
  if (!Root()) GTEST_SKIP() << "giving files away takes root";
  struct Case {
    mode_t before;
    mode_t after;
  } cases[] = {{04755, 0755}, {02775, 0775}, {01666, 0666}, {06777, 0777}, {0640, 0640}};
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "bar.txt", "old\r\n");
    ASSERT_EQ(chown((dir / "bar.txt").c_str(), Nobody, 100), 0);
    ASSERT_EQ(chmod((dir / "bar.txt").c_str(), c.before), 0);
    const DirectoryView d = dir.Open();
    EXPECT_EQ(RunFiles([&] { ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n"); }), -1);
    const struct stat info = StatOf(dir / "bar.txt");
    EXPECT_EQ(info.st_mode & 07777, c.after) << std::oct << c.before;
    EXPECT_EQ(info.st_uid, Nobody);
    EXPECT_EQ(info.st_gid, 100u);
  }
}

// An operator who is not the file's owner but in its group keeps the group,
// so that LORD's user can still use the file.
TEST(Replace, KeepsTheGroupWhenTheOwnerCannotBeKept) {
  if (!Root()) GTEST_SKIP() << "a user of another group takes root to become";
  TempDir dir;
  ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
  const gid_t users = 100;
  for (const char* name : {"bar.txt", "3RDPARTY.DAT"}) {
    WriteBytes(dir / name, "old\r\n");
    ASSERT_EQ(chown((dir / name).c_str(), 1, users), 0);  // daemon's, group users
    ASSERT_EQ(chmod((dir / name).c_str(), 0664), 0);
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The operator: nobody, in group users besides its own.
    if (setgroups(1, &users) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(90);
    const Directory d = OpenDir(dir.path);  // opened as the operator
    int code = RunFiles([&] {
      ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n");
      AppendFile file = OpenForAppend(d, "3RDPARTY.DAT");
      AppendLine(file, "entry");
      CloseAppend(file);
    });
    _exit(code == -1 ? 0 : 91);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const struct stat bar = StatOf(dir / "bar.txt");
  EXPECT_EQ(bar.st_uid, Nobody);
  EXPECT_EQ(bar.st_gid, users);
  EXPECT_EQ(bar.st_mode & 07777, 0664u);
  const struct stat registry = StatOf(dir / "3RDPARTY.DAT");
  EXPECT_EQ(registry.st_uid, 1u);
  EXPECT_EQ(registry.st_gid, users);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "old\r\nentry\r\n");
}

// Whether another descriptor of the file at path can take its lock now.
bool LockedElsewhere(const std::string& path) {
  const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(other, 0) << path;
  const bool busy = flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(other);
  return busy;
}

// A pass waiting meanwhile must not read the old file in the moment before
// the new one takes its name: the lock is held across the rename.
TEST(Locks, AReplaceHoldsTheLockAcrossTheRename) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", "A.EXE\r\nArea A\r\n");
  const DirectoryView d = dir.Open();
  bool busy = false;
  EXPECT_EQ(RunFiles([&] {
              InjectFileAction("rename", 1, [&] { busy = LockedElsewhere(dir / "3RDPARTY.DAT"); });
              ReplaceFile(d, "3RDPARTY.DAT", "3RDPARTY.HOL", "new\r\n");
            }),
            -1);
  EXPECT_TRUE(busy) << "the lock was let go before the rename";
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "new\r\n");
}

// Another run's pass replaces the file while this one waits for its lock:
// the lock it then gets is the old file's, which no longer has the name.
TEST(Locks, AWaitingPassLocksAndReadsTheFileThatReplacedTheOld) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", "old\r\n");
  const DirectoryView d = dir.Open();
  const int holder = open((dir / "3RDPARTY.DAT").c_str(), O_RDONLY | O_CLOEXEC);  // the other pass
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  std::string text;
  bool newLocked = false;
  std::int64_t waited = 0;
  EXPECT_EQ(RunFiles([&] {
              // At the second try: the other pass ends, its new file in place.
              InjectFileAction("lock", 2, [&] {
                WriteBytes(dir / "3RDPARTY.NEW", "new\r\n");
                std::filesystem::rename(dir / "3RDPARTY.NEW", dir / "3RDPARTY.DAT");
                close(holder);
              });
              const std::int64_t start = VirtualMilliseconds();
              LockedText file = LockTextFile(d, "3RDPARTY.DAT");
              waited = VirtualMilliseconds() - start;
              text = std::string(ReadTextLine(file.text));
              newLocked = LockedElsewhere(dir / "3RDPARTY.DAT");
              EndPass(file);
            }),
            -1);
  EXPECT_GT(waited, 0) << "the pass waited for the other";
  EXPECT_EQ(text, "new");
  EXPECT_TRUE(newLocked) << "the lock is the new file's";
}

// Just before the handle that only names the file is taken (the one look
// at the name), the test's own openat (below) runs an action once.
std::function<void()> beforeNamedOpen;
std::string namedOpenOf;

// What another user of LORD's directory swaps in as the handle is taken is
// what is judged, by the handle: refused, nothing of it read or written.
TEST(Links, WhatIsSwappedInAsTheHandleIsTakenIsJudgedByIt) {
#ifndef O_PATH
  GTEST_SKIP() << "names are opened at once here";
#else
  struct Case {
    const char* name;
    bool root;  // needs another user's link
    std::function<void(const TempDir&)> swap;
  } cases[] = {
      {"a FIFO", false,
       [](const TempDir& d) {
         std::filesystem::remove(d / "bar.txt");
         ASSERT_EQ(mkfifo((d / "bar.txt").c_str(), 0666), 0);
       }},
      {"another user's link to root's file", true,
       [](const TempDir& d) {
         std::filesystem::remove(d / "bar.txt");
         std::filesystem::create_symlink(d / "outside/secret", d / "bar.txt");
         OwnLink(d / "bar.txt", Nobody);
       }},
  };
  for (const auto& c : cases) {
    if (c.root && !Root()) continue;  // links of other users take root to make
    for (const Operation& op : Operations) {
      const std::string label = std::string(c.name) + ", " + op.name;
      TempDir dir;
      std::filesystem::create_directory(dir / "outside");
      WriteBytes(dir / "outside/secret", "secret\r\n");
      WriteBytes(dir / "bar.real", "bar\r\n");
      // The name as looked at: a plain file, or for the link case a link of ours.
      if (c.root)
        std::filesystem::create_symlink(dir / "bar.real", dir / "bar.txt");
      else
        WriteBytes(dir / "bar.txt", "bar\r\n");
      const DirectoryView d = dir.Open();
      bool swapped = false;
      namedOpenOf = "bar.txt";
      beforeNamedOpen = [&] {
        c.swap(dir);
        swapped = true;
      };
      EXPECT_EQ(RunFiles([&] { op.run(d, "bar.txt"); }), 5) << label << "\n" << ScreenDump();
      beforeNamedOpen = nullptr;
      EXPECT_TRUE(swapped) << label;
      EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "open of " + dir / "bar.txt"))) << label << "\n" << ScreenDump();
      EXPECT_EQ(ReadBytes(dir / "outside/secret"), "secret\r\n") << label;
      EXPECT_FALSE(PathExists(dir / "BAR1.BAK")) << label;
    }
  }
#endif
}

// A file of someone else's with a second name in a directory of a third
// user: another name of the file may be anywhere, so changing it through
// this one is not that directory's to do. It may still be read.
TEST(HardLinks, AnotherUsersFileWithTwoNamesIsRefusedForChange) {
  if (!Root()) GTEST_SKIP() << "files of other users take root to make";
  constexpr uid_t Daemon = 1;  // LORD's user here
  struct Case {
    const char* name;
    uid_t directoryOwner;
    bool linked;
    bool changed;
  } cases[] = {
      {"two names, the directory a third user's", Daemon, true, false},
      {"two names, the directory the file owner's", Nobody, true, true},
      {"one name, the directory a third user's", Daemon, false, true},
  };
  for (const auto& c : cases) {
    for (const Operation& op : Operations) {
      const std::string label = std::string(c.name) + ", " + op.name;
      TempDir dir;
      std::filesystem::create_directory(dir / "lord");
      WriteBytes(dir / "lord/bar.txt", "old\r\n");
      ASSERT_EQ(chown((dir / "lord/bar.txt").c_str(), Nobody, Nobody), 0);
      if (c.linked) std::filesystem::create_hard_link(dir / "lord/bar.txt", dir / "elsewhere");
      ASSERT_EQ(chown((dir / "lord").c_str(), c.directoryOwner, c.directoryOwner), 0);
      const DirectoryView lord = dir.Open("lord/");
      const bool read = std::string(op.name) == "read";
      const int code = RunFiles([&] { op.run(lord, "bar.txt"); });
      if (read || c.changed) {
        EXPECT_EQ(code, -1) << label << "\n" << ScreenDump();
        continue;
      }
      EXPECT_EQ(code, 5) << label;
      EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "open of " + dir / "lord/bar.txt"))) << label << "\n"
                                                                                         << ScreenDump();
      EXPECT_EQ(ReadBytes(dir / "elsewhere"), "old\r\n") << label;
      EXPECT_EQ(Entries(dir / "lord"), std::vector<std::string>{"bar.txt"}) << label;
    }
  }
}
#endif

}  // namespace

#if !defined(_WIN32) && defined(O_PATH)
// The system's openat, with the test's action run first where one is armed
// for the name (see Links.WhatIsSwappedInAsTheHandleIsTakenIsJudgedByIt).
extern "C" int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (beforeNamedOpen && (flags & O_PATH) != 0 && namedOpenOf == path) {
    const std::function<void()> action = std::move(beforeNamedOpen);
    beforeNamedOpen = nullptr;
    action();
  }
  return static_cast<int>(syscall(SYS_openat, dirfd, path, flags, mode));
}
#endif
