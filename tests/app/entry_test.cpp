// Typed directories and the registry entry's command line.
#include <gtest/gtest.h>

#include <vector>

#include "app/entry.h"

namespace {

// Upper-casing depends on ignoreCase alone: the POSIX rows keep their letters because case tells
// names apart there. A separator is added only where the text doesn't end in one. Empty text stays
// empty, since a separator added to it would turn the working directory into the root.
TEST(TypedDirectory, KeptAsTypedOrUpperCasedAndEndingInTheSeparator) {
  struct Case {
    const char* typed;
    bool ignoreCase;
    char separator;
    const char* expected;
  } cases[] = {
      {"/home/bbs/lord/", false, '/', "/home/bbs/lord/"},
      {"/home/bbs/lord", false, '/', "/home/bbs/lord/"},
      {"lord", false, '/', "lord/"},
      {"", false, '/', ""},  // the working directory
      {"c:\\games\\lord\\", true, '\\', "C:\\GAMES\\LORD\\"},
      {"c:\\games\\lord", true, '\\', "C:\\GAMES\\LORD\\"},
      {"c:/games/lord/", true, '\\', "C:/GAMES/LORD/"},  // "/" also ends a Windows path
      {"", true, '\\', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedDirectory(c.typed, c.ignoreCase, c.separator), c.expected) << c.typed;
}

// The steps both directories share at the start drop out, each step left in from becomes "..", and
// the rest of to follows. From /srv/a/b/qg/ to /srv/x/lord/ only srv is shared, so a, b and qg
// give "../../../" and then comes "x/lord/". The same directory gives "./", which keeps the empty
// result for pairs with no way between them, such as two drives.
TEST(RelativeDirectory, TheWayFromOneDirectoryToAnother) {
  struct Case {
    const char* from;
    const char* to;
    char separator;
    bool ignoreCase;
    const char* way;
  } cases[] = {
      {"/srv/bbs/lord/qg/", "/srv/bbs/lord/", '/', false, "../"},
      {"/srv/bbs/lord/", "/srv/bbs/lord/", '/', false, "./"},
      {"/srv/bbs/lord/", "/srv/bbs/lord/doors/qg/", '/', false, "doors/qg/"},
      {"/srv/a/b/qg/", "/srv/x/lord/", '/', false, "../../../x/lord/"},
      {"/qg/", "/", '/', false, "../"},
      // A step that starts like another is not shared.
      {"/srv/lord2/qg/", "/srv/lord/", '/', false, "../../lord/"},
      {"/srv/LORD/qg/", "/srv/lord/", '/', false, "../../lord/"},
      {"C:\\LORD\\QG\\", "c:\\lord\\", '\\', true, "..\\"},
      {"C:\\DOORS\\QG\\", "C:\\GAMES\\LORD\\", '\\', true, "..\\..\\GAMES\\LORD\\"},
      {"D:\\QG\\", "C:\\LORD\\", '\\', true, ""},
      {"\\\\server\\doors\\qg\\", "C:\\LORD\\", '\\', true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RelativeDirectory(c.from, c.to, c.separator, c.ignoreCase), c.way) << c.from << " to " << c.to;
}

// Judges one step of a path, not a whole path. QUARNGLX has eight letters and passes, QUARNGLIX
// has nine and fails, and Q.DIRS fails on its four-letter extension. "." and ".." pass although a
// leading dot is refused otherwise, because relative paths are made of them. Device names are
// refused in either case and with an extension, but only as the whole base name, so "console"
// passes.
TEST(IsDosName, EightDotThreeWithoutWhatDosForbids) {
  struct Case {
    // A hex escape in these literals runs on as long as hex digits follow: "\x1bg" ends before the
    // g, but a letter from a to f in its place would become part of the escape.
    const char* name;
    bool dos;
  } cases[] = {
      {"QG", true},           {"qg", true},       {"QUARNGLX", true}, {"QUARNGLIX", false}, {"Q.G", true},
      {"QUARNGLX.DIR", true}, {"Q.DIRS", false},  {"q.g.x", false},   {".qg", false},       {"qg.", false},
      {"..", true},           {".", true},        {"quarn-gl", true}, {"QUARNG~1", true},   {"quarn glix", false},
      {"q g", false},         {"q+g", false},     {"q=g", false},     {"q;g", false},       {"q,g", false},
      {"q[g]", false},        {"q\"g", false},    {"q|g", false},     {"q<g", false},       {"q\\g", false},
      {"q:g", false},         {"q*g", false},     {"q?g", false},     {"q\tg", false},      {"q\x1bg", false},
      {"q\xc3\xa9", false},  // UTF-8 is not what DOS reads
      {"nul", false},         {"CON.DIR", false}, {"lpt1", false},    {"console", true},    {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDosName(c.name), c.dos) << c.name;
}

// Rows fill these fields by position and all six have the same type, so two swapped values still
// compile. In each row exactly one of line and undosDir is non-empty.
struct LayoutCase {
  const char* layout;
  const char* moduleDir;
  // The module's directory under its DOS aliases, equal to moduleDir where there are none. Shared
  // steps are found with the long names, while the steps written come from here. It may lack the
  // final separator, as in the Windows row "above".
  const char* shortDir;
  const char* lordDir;
  const char* line;      // empty where refused
  // Ends at the step DOS can't use, not at the module: for /srv/BBS doors/qg/ it is /srv/BBS
  // doors/.
  const char* undosDir;  // the directory named in the refusal
};

// The separator and case rule are passed in, not taken from the host, so both sets of layouts run
// on either platform.
void ExpectLines(const std::vector<LayoutCase>& cases, char separator, bool ignoreCase) {
  for (const auto& c : cases) {
    // The order here differs from the fields of LayoutCase: LORD's directory comes before the
    // short one.
    const EntryCommand command = CommandLineFor(c.moduleDir, c.lordDir, c.shortDir, separator, ignoreCase);
    EXPECT_EQ(command.line, c.line) << c.layout;
    // Checked for accepted lines too, where it must be empty.
    EXPECT_EQ(command.undosDir, c.undosDir) << c.layout;
  }
}

// The line has backslashes even though the paths use "/", because DOS reads it. In "far away" only
// the root is shared, so LORD's three steps give three "..", followed by srv\doors\qg.
TEST(CommandLineFor, LayoutsOnPosix) {
  ExpectLines(
      {
          {"the same directory", "/home/bbs/lord/", "/home/bbs/lord/", "/home/bbs/lord/", "GLIX.EXE *", ""},
          {"a subdirectory", "/home/bbs/lord/qg/", "/home/bbs/lord/qg/", "/home/bbs/lord/", "qg\\GLIX.EXE *", ""},
          {"two levels below", "/home/bbs/lord/doors/QG/", "/home/bbs/lord/doors/QG/", "/home/bbs/lord/",
           "doors\\QG\\GLIX.EXE *", ""},
          {"beside", "/home/bbs/qg/", "/home/bbs/qg/", "/home/bbs/lord/", "..\\qg\\GLIX.EXE *", ""},
          {"far away", "/srv/doors/qg/", "/srv/doors/qg/", "/home/bbs/lord/", "..\\..\\..\\srv\\doors\\qg\\GLIX.EXE *",
           ""},
          {"above", "/home/bbs/", "/home/bbs/", "/home/bbs/lord/", "..\\GLIX.EXE *", ""},
          {"the root", "/", "/", "/home/lord/", "..\\..\\GLIX.EXE *", ""},
          {"a name that starts like LORD's", "/home/bbs/lord2/", "/home/bbs/lord2/", "/home/bbs/lord/",
           "..\\lord2\\GLIX.EXE *", ""},
          {"names differing in case only", "/home/bbs/LORD/qg/", "/home/bbs/LORD/qg/", "/home/bbs/lord/",
           "..\\LORD\\qg\\GLIX.EXE *", ""},
          // Only the steps written must be DOS names; LORD's own path is never written.
          {"LORD in a long-named directory", "/home/bbs/Legend of the Red Dragon/QG/",
           "/home/bbs/Legend of the Red Dragon/QG/", "/home/bbs/Legend of the Red Dragon/", "QG\\GLIX.EXE *", ""},
          {"a long name inside", "/home/bbs/lord/quarn-glix/", "/home/bbs/lord/quarn-glix/", "/home/bbs/lord/", "",
           "/home/bbs/lord/quarn-glix/"},
          {"a space inside", "/home/bbs/lord/quarn glix/", "/home/bbs/lord/quarn glix/", "/home/bbs/lord/", "",
           "/home/bbs/lord/quarn glix/"},
          {"two dots beside", "/home/bbs/q.g.x/", "/home/bbs/q.g.x/", "/home/bbs/lord/", "", "/home/bbs/q.g.x/"},
          {"a long name on the way", "/srv/BBS doors/qg/", "/srv/BBS doors/qg/", "/home/lord/", "", "/srv/BBS doors/"},
      },
      '/', false);
}

// With no relative way, as to another drive or a network share, the line holds the full short
// path. In "beside, all long" C:\BBS is shared, so one ".." leads out of Red Dragon and the last
// two steps are written as aliases.
TEST(CommandLineFor, LayoutsOnWindows) {
  ExpectLines(
      {
          {"the same directory", "C:\\LORD\\", "C:\\LORD\\", "C:\\LORD\\", "GLIX.EXE *", ""},
          {"a subdirectory, case aside", "C:\\Lord\\QG\\", "C:\\Lord\\QG\\", "c:/lord/", "QG\\GLIX.EXE *", ""},
          {"a long name inside", "C:\\LORD\\Quarn Glix\\", "C:\\LORD\\QUARNG~1\\", "C:\\LORD\\", "QUARNG~1\\GLIX.EXE *",
           ""},
          // LORD's own long name is shared, so its alias is not written.
          {"inside a long-named LORD", "C:\\Games\\Red Dragon\\QG\\", "C:\\Games\\REDDRA~1\\QG\\",
           "C:\\Games\\Red Dragon\\", "QG\\GLIX.EXE *", ""},
          {"beside, with a long name", "C:\\DOORS\\Quarn Glix\\", "C:\\DOORS\\QUARNG~1\\", "C:\\LORD\\",
           "..\\DOORS\\QUARNG~1\\GLIX.EXE *", ""},
          {"beside, all long", "C:\\BBS\\Long Doors\\The Quarn Glix\\", "C:\\BBS\\LONGDO~1\\THEQUA~1\\",
           "C:\\BBS\\Red Dragon\\", "..\\LONGDO~1\\THEQUA~1\\GLIX.EXE *", ""},
          {"above", "C:\\BBS\\", "C:\\BBS", "C:\\BBS\\LORD\\", "..\\GLIX.EXE *", ""},
          {"another drive", "D:\\QG\\", "D:\\QG\\", "C:\\LORD\\", "D:\\QG\\GLIX.EXE *", ""},
          {"another drive, a long name", "D:\\Doors\\Quarn Glix\\", "D:\\Doors\\QUARNG~1\\", "C:\\LORD\\",
           "D:\\Doors\\QUARNG~1\\GLIX.EXE *", ""},
          {"a network share", "\\\\server\\doors\\qg\\", "\\\\server\\doors\\qg\\", "C:\\LORD\\",
           "\\\\server\\doors\\qg\\GLIX.EXE *", ""},
          // A volume without aliases gives the long names back.
          {"no aliases inside", "C:\\LORD\\Quarn Glix\\", "C:\\LORD\\Quarn Glix\\", "C:\\LORD\\", "",
           "C:\\LORD\\Quarn Glix\\"},
          {"no aliases on another drive", "D:\\Doors\\quarn.glix.x\\", "D:\\Doors\\quarn.glix.x\\", "C:\\LORD\\", "",
           "D:\\Doors\\quarn.glix.x\\"},
      },
      '\\', true);
}

// What the DOS world must mount follows the line: LORD's directory for a
// line inside it, the directory holding both for a climbing one, the drive
// for one that names it.
TEST(MountSentence, FollowsTheLine) {
  struct Case {
    // The start of the line alone picks the sentence: the first row's module lies outside LORD's
    // directory, yet its line doesn't climb, so mounting LORD's directory is enough.
    const char* line;
    const char* lordDir;
    const char* moduleDir;
    char separator;
    const char* sentence;
  } cases[] = {
      {"QG\\GLIX.EXE *", "/srv/lord/", "/srv/store/qg/", '/',
       "Mount LORD's directory /srv/lord/ (or one above it) as a DOS drive."},
      {"GLIX.EXE *", "/srv/lord/", "/srv/lord/", '/',
       "Mount LORD's directory /srv/lord/ (or one above it) as a DOS drive."},
      {"..\\store\\qg\\GLIX.EXE *", "/srv/bbs/lord/", "/srv/bbs/store/qg/", '/',
       "Mount /srv/bbs/ (or one above it) as one DOS drive: the line climbs out of LORD's directory."},
      {"..\\..\\opt\\qg\\GLIX.EXE *", "/srv/lord/", "/opt/qg/", '/',
       "Mount / (or one above it) as one DOS drive: the line climbs out of LORD's directory."},
      {"..\\QG\\GLIX.EXE *", "C:\\BBS\\LORD\\", "c:\\bbs\\qg\\", '\\',
       "Mount C:\\BBS\\ (or one above it) as one DOS drive: the line climbs out of LORD's directory."},
      {"D:\\QG\\GLIX.EXE *", "C:\\LORD\\", "D:\\QG\\", '\\',
       "DOS must have the module's drive as D:, and LORD's directory C:\\LORD\\ on a drive."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MountSentence(c.line, c.lordDir, c.moduleDir, c.separator, c.separator == '\\'), c.sentence) << c.line;
}

}  // namespace
