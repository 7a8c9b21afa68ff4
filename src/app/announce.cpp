// The module's announcement: an item appended to LORD's daily news and a
// message rotated into the bar conversation. Neither file is ever created.
#include "app/announce.h"

#include <string>
#include <vector>

#include "app/registry.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/pass.h"
#include "files/probes.h"
#include "files/replace.h"
#include "files/text_file.h"

namespace {

const std::vector<std::string> NewsItem = {
    "  `0Read all about it, Read all about it!",
    "  `2New Lands await you in `%T`@he `%Q`@uarn `%G`@lix `2IGM",
    "",
    "  `2According to rumours, `0Other Places`2 is the most",
    "    likely place to find it.",
    "                                `2-`0=`2-`0=`2-`0=`2-",
};

const std::vector<std::string> BarMessage = {
    "  `%Stranger:",
    "  `0Have you recieved `%T`@he `%Q`@uarn `%G`@lix`% yet?",
};

// The conversation is nine two-line messages, oldest first.
constexpr int BarLinesKept = 16;

void told(const PassMode& mode, const PassChange& change) {
  if (mode.report && mode.report->changed) mode.report->changed(change);
}

}  // namespace

Posted PostNews(const DirectoryView& lordDir, const PassMode& mode) {
  if (!FileExists(lordDir, "LOGNOW.TXT")) return Posted::NoFile;
  AppendFile file = OpenForAppend(lordDir, "LOGNOW.TXT");
  for (const std::string& line : NewsItem) AppendLine(file, line);
  if (mode.dryRun)
    EndPass(file.file);
  else if (!CloseAppend(file))
    return Posted::Lost;
  // Said only of the file at the name, where LORD reads the news.
  for (const std::string& line : NewsItem) told(mode, {"append", file.file.text.dir, file.file.text.name, line});
  return Posted::Landed;
}

namespace {

// Drops the oldest message and everything after the eighteenth line, and
// adds the new message; the lines copied keep all their bytes.
std::string rotated(TextFile& old) {
  ReadTextLine(old);
  ReadTextLine(old);
  std::string bytes;
  for (int i = 0; i < BarLinesKept; ++i) bytes.append(ReadTextLine(old)).append("\r\n");
  for (const std::string& line : BarMessage) bytes.append(line).append("\r\n");
  return bytes;
}

}  // namespace

Posted RotateBar(const DirectoryView& lordDir, const PassMode& mode) {
  if (!FileExists(lordDir, "bar.txt")) return Posted::NoFile;
  LockedText old = LockTextFile(lordDir, "bar.txt");
  const DirectoryView dir = old.text.dir;
  const std::string name = old.text.name;
  if (mode.dryRun) {
    EndPass(old);
  } else {
    // The rename puts the new file where the one locked was, which the
    // name may no longer lead to (a link pointed elsewhere, a new file
    // renamed in): the message counts as posted only where LORD reads it.
    if (!ReplaceText(old, "BAR1.BAK", rotated).landed) return Posted::Lost;
  }
  told(mode, {"replace", dir, name, std::nullopt});
  return Posted::Landed;
}

Announcement PostAnnouncements(const DirectoryView& lordDir, const PassMode& mode) {
  Announcement announced;
  announced.news = PostNews(lordDir, mode);
  announced.bar = RotateBar(lordDir, mode);
  return announced;
}

std::vector<LostPart> LostParts(const Announcement& announced) {
  std::vector<LostPart> lost;
  if (announced.news == Posted::Lost) lost.push_back({"LOGNOW.TXT", "the news item"});
  if (announced.bar == Posted::Lost) lost.push_back({"bar.txt", "the bar message"});
  return lost;
}

ShortText UnwritableForAnnouncements(const DirectoryView& lordDir) {
  if (FileExists(lordDir, "LOGNOW.TXT") && !MayWrite(lordDir, "LOGNOW.TXT")) return "LOGNOW.TXT";
  // The rotation makes BAR1.BAK beside bar.txt and renames it over it.
  if (FileExists(lordDir, "bar.txt") && !MayWrite(lordDir, "")) return "BAR1.BAK";
  return "";
}
