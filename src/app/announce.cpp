// The module's announcement: an item appended to LORD's daily news and a
// message rotated into the bar conversation. Neither file is ever created.
#include "app/announce.h"

#include <string>
#include <vector>

#include "platform/files.h"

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

void postNews(const ShortText& gameDir) {
  const std::string path = gameDir + "LOGNOW.TXT";
  if (!FileExists(path)) return;
  AppendFile file = OpenForAppend(path);
  for (const std::string& line : NewsItem) AppendLine(file, line);
  CloseAppend(file);
}

// Drops the oldest message and everything after the eighteenth line, and
// adds the new message; the lines copied keep all their bytes.
void rotateBar(const ShortText& gameDir) {
  const std::string path = gameDir + "bar.txt";
  if (!FileExists(path)) return;
  TextFile old = LockTextFile(path);
  ReadTextLine(old);
  ReadTextLine(old);
  std::vector<std::string> lines;
  for (int i = 0; i < BarLinesKept; ++i) lines.push_back(ReadTextLine(old));
  lines.insert(lines.end(), BarMessage.begin(), BarMessage.end());
  ReplaceText(old, gameDir + "BAR1.BAK", TextLinesBytes(lines));
}

}  // namespace

void PostAnnouncements(const ShortText& gameDir) {
  postNews(gameDir);
  rotateBar(gameDir);
}
