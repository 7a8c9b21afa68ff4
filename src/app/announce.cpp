// The module's announcement: an item appended to LORD's daily news and a
// message rotated into the bar conversation. Neither file is ever created.
#include "app/announce.h"

#include <string>
#include <vector>

#include "app/registry.h"
#include "files/files.h"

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

void postNews(const Directory& lordDir, const PassMode& mode) {
  if (!FileExists(lordDir, "LOGNOW.TXT")) return;
  AppendFile file = OpenForAppend(lordDir, "LOGNOW.TXT");
  for (const std::string& line : NewsItem) {
    if (mode.changes) mode.changes->push_back({"append", file.file.dir, file.file.name, line});
    AppendLine(file, line);
  }
  if (mode.dryRun)
    EndPass(file.file);
  else
    CloseAppend(file);
}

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

void rotateBar(const Directory& lordDir, const PassMode& mode) {
  if (!FileExists(lordDir, "bar.txt")) return;
  TextFile old = LockTextFile(lordDir, "bar.txt");
  if (mode.changes) mode.changes->push_back({"replace", old.dir, old.name, std::nullopt});
  if (mode.dryRun)
    EndPass(old);
  else
    ReplaceText(old, "BAR1.BAK", rotated);
}

}  // namespace

void PostAnnouncements(const Directory& lordDir, const PassMode& mode) {
  postNews(lordDir, mode);
  rotateBar(lordDir, mode);
}

ShortText UnwritableForAnnouncements(const Directory& lordDir) {
  if (FileExists(lordDir, "LOGNOW.TXT") && !MayWrite(lordDir, "LOGNOW.TXT")) return "LOGNOW.TXT";
  // The rotation makes BAR1.BAK beside bar.txt and renames it over it.
  if (FileExists(lordDir, "bar.txt") && !MayWrite(lordDir, "")) return "BAR1.BAK";
  return "";
}
