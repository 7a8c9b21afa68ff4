// The announcement in LORD's news and bar files, byte for byte, and its
// failures with the files checked intact afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "app/announce.h"
#include "app/state.h"
#include "files/directory.h"
#include "files/faults.h"
#include "support/announcement.h"
#include "support/file_fixtures.h"
#include "support/memory_console.h"

namespace {

using ::testing::HasSubstr;

// Both expected texts come from the support code, so the cases below check which lines are kept
// and where the texts land, byte for byte.
const std::string NewsItem = AnnouncedNewsItem();
const std::string Message = AnnouncedBarMessage();

// Lines "L1" to "Ln", each with the given line end.
std::string Numbered(int count, const std::string& end = "\r\n", int first = 1) {
  // The count says how many lines there are and first only where the numbering starts:
  // Numbered(16, "\r\n", 3) is L3 to L18, what remains of 18 lines once the top two have gone.
  std::string text;
  for (int i = first; i < first + count; ++i) text += "L" + std::to_string(i) + end;
  return text;
}

std::string EmptyLines(int count) {
  // These stand for the padding of a short bar file. The top two lines go and the next 16 are
  // kept, empty ones making up the number: a bar of 4 lines leaves L3 and L4, then 14 empty lines
  // before the message.
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

// Clears the injected faults too, so a test that injects one must do so after this call or the
// fault is lost.
void Start() {
  StartMemoryConsole();
  ClearFileFaults();
}

TEST(PostAnnouncements, NewsAndBar) {
  // 300 characters lie past ShortTextMax, 255, so a line cut by Short anywhere on its way would
  // fail the case.
  const std::string longLine = std::string(300, 'w');
  struct Case {
    const char* name;
    // An empty string is a file of no bytes, which still gets its announcement; a file that does
    // not exist is not created.
    std::optional<std::string> news, bar;  // none: the file does not exist
    std::optional<std::string> newsAfter, barAfter;
  } cases[] = {
      {"neither file", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"only the bar file", std::nullopt, Numbered(18), std::nullopt, Numbered(16, "\r\n", 3) + Message},
      {"only the news file", "old news\r\n", std::nullopt, "old news\r\n" + NewsItem, std::nullopt},
      {"news ending in Ctrl-Z", "old news\r\n\x1a", std::nullopt, "old news\r\n" + NewsItem, std::nullopt},
      {"empty news file", "", std::nullopt, NewsItem, std::nullopt},
      {"bar of 18 lines", "", Numbered(18), NewsItem, Numbered(16, "\r\n", 3) + Message},
      {"bar of 25 lines", "", Numbered(25), NewsItem, Numbered(16, "\r\n", 3) + Message},
      {"empty bar file", "", "", NewsItem, EmptyLines(16) + Message},
      {"bar of 4 lines", "", Numbered(4), NewsItem, "L3\r\nL4\r\n" + EmptyLines(14) + Message},
      {"bar with LF ends and no end at the last line", "", Numbered(17, "\n") + "L18", NewsItem,
       Numbered(16, "\r\n", 3) + Message},
      {"bar lines of 300 characters kept whole", "", Numbered(2) + longLine + "\r\n" + Numbered(15, "\r\n", 4),
       NewsItem, longLine + "\r\n" + Numbered(15, "\r\n", 4) + Message},
      {"Ctrl-Z in the bar file ends its text", "",
       Numbered(4) +
           "L5\x1a"
           "cut\r\n" +
           Numbered(10, "\r\n", 6),
       NewsItem, "L3\r\nL4\r\nL5\r\n" + EmptyLines(13) + Message},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.news) WriteBytes(dir / "LOGNOW.TXT", *c.news);
    if (c.bar) WriteBytes(dir / "bar.txt", *c.bar);
    Start();
    // The value -1 is what ExitCodeOf gives when the call simply returns; the failure tests below
    // get 5 and 101 from the same helper.
    EXPECT_EQ(ExitCodeOf([&] { PostAnnouncements(dir.Open()); }), -1) << c.name << "\n" << ScreenDump();
    EXPECT_EQ(ReadBytes(dir / "LOGNOW.TXT"), c.newsAfter.value_or("<missing>")) << c.name;
    EXPECT_EQ(ReadBytes(dir / "bar.txt"), c.barAfter.value_or("<missing>")) << c.name;
    // Vectors compare in order, so the names are added as Entries lists them, the upper-case one
    // first.
    std::vector<std::string> expected;
    if (c.news) expected.push_back("LOGNOW.TXT");
    if (c.bar) expected.push_back("bar.txt");
    EXPECT_EQ(Entries(dir.path), expected) << c.name << ": nothing created, no BAR1.BAK left";
    EXPECT_EQ(ScreenDump(), std::string(25, '\n')) << c.name << ": nothing on the screen";
  }
}

// The second post treats the first one's message as ordinary bar lines. After the first the file
// holds L3 to L18 and the two lines of Message; the second drops L3 and L4, keeps L5 to L18 with
// that Message as its 16 lines, and adds another.
TEST(PostAnnouncements, TwiceAddsTwice) {
  TempDir dir;
  WriteBytes(dir / "LOGNOW.TXT", "");
  WriteBytes(dir / "bar.txt", Numbered(18));
  const DirectoryView d = dir.Open();
  Start();
  PostAnnouncements(d);
  PostAnnouncements(d);
  EXPECT_EQ(ReadBytes(dir / "LOGNOW.TXT"), NewsItem + NewsItem);
  EXPECT_EQ(ReadBytes(dir / "bar.txt"), Numbered(14, "\r\n", 5) + Message + Message);
}

// The files are found whatever the case of their names and keep the spelling they had, with no
// second file beside them.
TEST(PostAnnouncements, UpperCaseNamesAndALeftoverTemporaryFile) {
  TempDir dir;
  WriteBytes(dir / "lognow.txt", "n\r\n");
  WriteBytes(dir / "BAR.TXT", Numbered(18));
  // The stale file is longer than the new bar text, so bytes of it would show at the end of
  // BAR.TXT if it were not emptied before use.
  WriteBytes(dir / "BAR1.BAK", "stale stale stale\r\n" + Numbered(40));
  // Group write is a bit that a newly created file commonly lacks, so the check below shows that
  // the rewritten bar file takes over the old one's mode.
  chmod((dir / "BAR.TXT").c_str(), 0664);
  Start();
  PostAnnouncements(dir.Open());
  EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"BAR.TXT", "lognow.txt"}));
  EXPECT_EQ(ReadBytes(dir / "lognow.txt"), "n\r\n" + NewsItem);
  EXPECT_EQ(ReadBytes(dir / "BAR.TXT"), Numbered(16, "\r\n", 3) + Message);
#ifndef _WIN32  // no permission bits there
  struct stat info;
  ASSERT_EQ(stat((dir / "BAR.TXT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
#endif
}

TEST(AnnouncementFailures, ReadOnlyDirectory) {
  TempDir dir;
  WriteBytes(dir / "bar.txt", Numbered(18));
  Means means = MakeReadOnly(dir.path);
  const DirectoryView d = dir.Open();  // opened after the mount that makes it read-only
  Start();
  // Where the directory could not really be made read-only, the same error is injected at the
  // create instead, and the expectations stay the same.
  if (means == Means::Seam) InjectFileFault("create", 1, FileFaultAction::Fail, EACCES);
  EXPECT_EQ(ExitCodeOf([&] { PostAnnouncements(d); }), 5);
  // The full stop after BAK belongs to the report's sentence, not to the file name; the "/" binds
  // before the "+", so the path is built first.
  EXPECT_THAT(ScreenDump(), HasSubstr("Runtime error 5 at create of " + dir / "BAR1.BAK.")) << ScreenDump();
  EXPECT_EQ(ReadBytes(dir / "bar.txt"), Numbered(18));
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"bar.txt"});
}

TEST(AnnouncementFailures, FullDisk) {
  // 4094 characters and CR LF make 4096 bytes, so the append finds no room left in the file's last
  // page and has to ask the full disk for more.
  const std::string news = std::string(4094, 'n') + "\r\n";  // its last page full
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string failing;
    FileFaultAction seam;
  } cases[] = {
      {"news append", {{"LOGNOW.TXT", news}, {"bar.txt", Numbered(18)}}, "LOGNOW.TXT", FileFaultAction::Fail},
      {"bar rotation", {{"bar.txt", Numbered(18)}}, "BAR1.BAK", FileFaultAction::ShortWrite},
  };
  for (const auto& c : cases) {
    TempDir outer;
    const std::string disk = outer / "lord/";
    std::filesystem::create_directory(disk);
    Means means = MakeFullDisk(disk, c.files);
    // Taken after MakeFullDisk, so that whatever it put there to fill the disk counts as present
    // before the post.
    const auto before = Entries(disk);
    const DirectoryView d = outer.Open("lord/");  // the small file system mounted there
    StartMemoryConsole();
    if (means == Means::Seam) InjectFileFault("write", 1, c.seam, ENOSPC);
    // A write refused with ENOSPC and one that stores too few bytes both end as DosDiskFull, 101.
    EXPECT_EQ(ExitCodeOf([&] { PostAnnouncements(d); }), 101) << c.name;
    EXPECT_THAT(ScreenDump(), HasSubstr("Runtime error 101 at write of " + disk + c.failing + ".")) << c.name << "\n"
                                                                                                    << ScreenDump();
    // In the first case bar.txt is compared as well: the news append comes first and ends the run,
    // so the bar file must still be as written.
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(ReadBytes(disk + name), bytes) << c.name << ": " << name;
    EXPECT_EQ(Entries(disk), before) << c.name;
  }
}

}  // namespace
