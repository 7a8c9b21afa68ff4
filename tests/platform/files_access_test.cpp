// The file layer in a directory others can write: which links are followed,
// what is refused as a file, the access a replaced file passes on, the lock
// of a read-modify-write pass, and appends that keep what others appended.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/file_fixtures.h"
#include "support/memory_console.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using ::testing::HasSubstr;

// The three ways the program changes a LORD file, and a plain read.
struct Operation {
  // Names the operation in failure messages, as the tests run several over the same setup.
  const char* name;
  // Gets the directory already opened and a name within it, so each test decides which file or
  // link the operation meets.
  std::function<void(const Directory&, const std::string&)> run;
};

// The order matters: the lock test picks append and replace by their indexes 1 and 2. A new entry
// is also run by each test that loops over the whole table, so it has to fail with the same code
// and report there.
const Operation Operations[] = {
    {"read", [](const Directory& dir, const std::string& name) { ReadTextFile(dir, name); }},
    {"append",
     [](const Directory& dir, const std::string& name) {
       AppendFile file = OpenForAppend(dir, name);
       AppendLine(file, "entry");
       CloseAppend(file);
     }},
    {"replace",
     [](const Directory& dir, const std::string& name) { ReplaceFile(dir, name, "BAR1.BAK", "new\r\n"); }},
};

// Another pass holds the lock while the operation runs inside a nested ExitCodeOf. The operation
// waits, gives up with code 33, and the outer run then ends with that same code, so that RunFiles
// returns it and the report stays on the screen.
TEST(Locks, APassWaitsForAnotherAndGivesUpWithoutAChange) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", "A.EXE\r\nArea A\r\n");
  const Directory d = dir.Open();
  for (const Operation& op : {Operations[1], Operations[2]}) {
    std::int64_t waited = 0;
    int code = RunFiles([&] {
      AppendFile other = OpenForAppend(d, "3RDPARTY.DAT");  // another run's pass, under its own handle
      // Measured on the console's virtual clock, from after the first open, so only the
      // operation's own waiting counts.
      const std::int64_t start = VirtualMilliseconds();
      int inner = ExitCodeOf([&] { op.run(d, "3RDPARTY.DAT"); });
      waited = VirtualMilliseconds() - start;
      // Lets go of the lock before the run ends, because EndProgram does not come back to this
      // block and the next operation needs the file free.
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
    // The exact list of names also shows that neither a backup nor a half-made replacement was
    // left behind.
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"}) << op.name;
  }
  // Once the other pass has ended, the lock is free again.
  EXPECT_EQ(RunFiles([&] { Operations[1].run(d, "3RDPARTY.DAT"); }), -1);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "A.EXE\r\nArea A\r\nentry\r\n");
}

// The added line goes in at the end the file has when the append is closed, not at the end seen
// when it was opened. The case with the Ctrl-Z shows the other rule: the file is cut at that mark
// first, so whatever stands behind it goes.
TEST(Append, KeepsWhatOthersAppendedSinceTheFileWasRead) {
  TempDir dir;
  const Directory d = dir.Open();
  for (const std::string before : {"old\r\n", "old\r\n\x1a"}) {
    WriteBytes(dir / "LOGNOW.TXT", before);
    EXPECT_EQ(RunFiles([&] {
                AppendFile file = OpenForAppend(d, "LOGNOW.TXT");
                AppendLine(file, "ours");
                // LORD's own news line, written without a lock meanwhile.
                std::ofstream(dir / "LOGNOW.TXT", std::ios::binary | std::ios::app) << "lord's";
                // The stream above is a temporary and has closed by now, so its text is in the
                // file. It has no line end, and the close supplies one: "lord's" becomes
                // "lord's\r\n" before "ours\r\n" follows.
                CloseAppend(file);
              }),
              -1);
    // After a Ctrl-Z LORD's line was invisible, and the cut takes it.
    EXPECT_EQ(ReadBytes(dir / "LOGNOW.TXT"), before == "old\r\n" ? "old\r\nlord's\r\nours\r\n" : "old\r\nours\r\n")
        << before;
  }
}

#ifndef _WIN32
bool Root() { return geteuid() == 0; }

// The user id that customarily belongs to "nobody"; here it stands for some user other than root.
constexpr uid_t Nobody = 65534;

// Uses lchown, which changes the link itself; chown would follow it and change the target's owner
// instead.
void OwnLink(const std::string& path, uid_t owner) { ASSERT_EQ(lchown(path.c_str(), owner, owner), 0); }

// A link is followed when it belongs to the running user or to the owner of its target. In the
// third case the link is user 65534's and the target is root's, so neither holds and each
// operation must end with code 5.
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
      // Made anew for each operation, since a replace that succeeds changes the file behind the
      // link.
      TempDir dir;
      std::filesystem::create_directory(dir / "outside");
      WriteBytes(dir / "outside/secret", "secret\r\n");
      ASSERT_EQ(chown((dir / "outside/secret").c_str(), c.targetOwner, c.targetOwner), 0);
      std::filesystem::create_symlink(dir / "outside/secret", dir / "bar.txt");
      OwnLink(dir / "bar.txt", c.linkOwner);
      const Directory d = dir.Open();
      // True even for a link that will be refused, so the program does not take the file for
      // missing and the refusal is reported when it is used.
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
      // The refusal comes before the replace has made its backup.
      EXPECT_FALSE(PathExists(dir / "BAR1.BAK")) << label;
    }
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
  const Directory lord = dir.Open("lord/");
  const int code = RunFiles([&] {
    // Opens bar.real through the link and holds it, so the swap below happens in the middle of the
    // pass.
    TextFile locked = LockTextFile(lord, "bar.txt");
    std::filesystem::remove(dir / "lord/bar.txt");
    // The new link and its target both belong to the running user, so ownership alone would let it
    // be followed. Only the comparison with the locked file can stop the replace.
    std::filesystem::create_symlink(dir / "outside/passwd", dir / "lord/bar.txt");
    ReplaceText(locked, "BAR1.BAK", [](TextFile&) { return std::string("new\r\n"); });
  });
  EXPECT_EQ(code, 5);
  // The report names the rename, not the open: the file was opened properly, and the change is
  // noticed only when the new text is to be put in place.
  EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "rename of " + dir / "lord/bar.txt"))) << ScreenDump();
  EXPECT_EQ(ReadBytes(dir / "outside/passwd"), "secret\r\n");
  EXPECT_EQ(Entries(dir / "outside"), std::vector<std::string>{"passwd"});
  EXPECT_EQ(ReadBytes(dir / "lord/bar.real"), "bar\r\n");
  // The bar.txt listed here is the swapped link; no replacement or backup remains beside it.
  EXPECT_EQ(Entries(dir / "lord"), (std::vector<std::string>{"bar.real", "bar.txt"}));
}

// Opening a FIFO for reading can block until a writer comes, and /dev/zero never ends, so a check
// made too late would hang the test rather than fail it. The link to the device is the running
// user's own, which leaves the kind of file as the reason for refusing it.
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
         // Strictly less, so that a zero byte remains after the path: copy adds none, and the
         // zeroed address supplies it.
         ASSERT_LT(path.size(), sizeof address.sun_path);
         path.copy(address.sun_path, path.size());
         ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         // The name that bind created stays in the directory after the socket is closed.
         close(s);
       }},
  };
  for (const auto& c : cases) {
    for (const Operation& op : Operations) {
      TempDir dir;
      c.make(dir);
      const Directory d = dir.Open();
      const std::string label = std::string(c.name) + ", " + op.name;
      EXPECT_TRUE(FileExists(d, "bar.txt")) << label << ": present, so that its use reports it";
      EXPECT_EQ(RunFiles([&] { op.run(d, "bar.txt"); }), 5) << label;
      EXPECT_THAT(ScreenDump(), HasSubstr(Report(5, "open of " + dir / "bar.txt"))) << label << "\n" << ScreenDump();
      EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"bar.txt"}) << label;
    }
  }
}

// Describes the entry itself, since lstat does not follow links. On failure the check is recorded
// and a zeroed record is returned. The word struct is needed because the function stat hides the
// type of the same name.
struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// A replace puts a new file in place of the old one, so owner, group and mode have to be carried
// over. Only the nine permission bits are: 06777 becomes 0777.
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
    // Set after the chown, because changing the owner can clear the set-id bits.
    ASSERT_EQ(chmod((dir / "bar.txt").c_str(), c.before), 0);
    const Directory d = dir.Open();
    EXPECT_EQ(RunFiles([&] { ReplaceFile(d, "bar.txt", "BAR1.BAK", "new\r\n"); }), -1);
    const struct stat info = StatOf(dir / "bar.txt");
    // The mask removes the file type but keeps the set-id and sticky bits, so one passed on by
    // mistake would show.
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
  // Lets the child, who does not own the directory, create and rename files in it.
  ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
  const gid_t users = 100;
  for (const char* name : {"bar.txt", "3RDPARTY.DAT"}) {
    WriteBytes(dir / name, "old\r\n");
    ASSERT_EQ(chown((dir / name).c_str(), 1, users), 0);  // daemon's, group users
    ASSERT_EQ(chmod((dir / name).c_str(), 0664), 0);
  }
  // Giving up root cannot be undone within a process, so a child does it and the test itself
  // remains root.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The user id is changed last, as setting the groups needs the rights that this gives up.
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
    // Ends without running destructors or the rest of the test program, so the directory remains
    // for the parent to check. The outcome travels in the exit status: 0 for success, 90 if the
    // change of user failed, 91 if a file operation did.
    _exit(code == -1 ? 0 : 91);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const struct stat bar = StatOf(dir / "bar.txt");
  // The replacement is a new file and so belongs to the operator, who may not give it to user 1
  // but may hand it to a group he is in.
  EXPECT_EQ(bar.st_uid, Nobody);
  EXPECT_EQ(bar.st_gid, users);
  EXPECT_EQ(bar.st_mode & 07777, 0664u);
  const struct stat registry = StatOf(dir / "3RDPARTY.DAT");
  // An append writes into the existing file, so its owner stays.
  EXPECT_EQ(registry.st_uid, 1u);
  EXPECT_EQ(registry.st_gid, users);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "old\r\nentry\r\n");
}
#endif

}  // namespace
