// Typed directories and the registry entry's command line.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// A separator is added only where the text does not end in one. An empty text stays empty, since a
// separator alone would name the root instead of the working directory.
TEST(TypedDirectory, KeptAsTypedOrUpperCasedAndEndingInTheSeparator) {
  struct Case {
    const char* typed;
    bool ignoreCase;
    // Passed in with ignoreCase rather than taken from the platform, so the rules of both systems
    // are tested on either one.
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

// Steps up lead out of LORD's directory, then the names down to the program's, joined by
// backslashes even here. "/srv/doors/qg/" shares no name with "/home/bbs/lord/", hence three "..".
// Names are compared whole and by case, so lord2 and LORD are other directories.
TEST(CommandLineFor, LayoutsOnPosix) {
  struct Case {
    const char* layout;
    const char* moduleDir;
    const char* lordDir;
    const char* expected;
  } cases[] = {
      {"the same directory", "/home/bbs/lord/", "/home/bbs/lord/", "GLIX.EXE *"},
      {"a subdirectory", "/home/bbs/lord/qg/", "/home/bbs/lord/", "qg\\GLIX.EXE *"},
      {"two levels below", "/home/bbs/lord/doors/QG/", "/home/bbs/lord/", "doors\\QG\\GLIX.EXE *"},
      {"beside", "/home/bbs/qg/", "/home/bbs/lord/", "..\\qg\\GLIX.EXE *"},
      {"far away", "/srv/doors/qg/", "/home/bbs/lord/", "..\\..\\..\\srv\\doors\\qg\\GLIX.EXE *"},
      {"above", "/home/bbs/", "/home/bbs/lord/", "..\\GLIX.EXE *"},
      {"the root", "/", "/home/lord/", "..\\..\\GLIX.EXE *"},
      {"a name that starts like LORD's", "/home/bbs/lord2/", "/home/bbs/lord/", "..\\lord2\\GLIX.EXE *"},
      {"names differing in case only", "/home/bbs/LORD/qg/", "/home/bbs/lord/", "..\\LORD\\qg\\GLIX.EXE *"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandLineFor(c.moduleDir, c.lordDir, c.moduleDir, '/', false), c.expected) << c.layout;
}

// Only a program in or below LORD's directory gets a relative path, with case and the kind of
// slash ignored in the comparison; elsewhere the short directory is used in full.
TEST(CommandLineFor, LayoutsOnWindows) {
  struct Case {
    const char* layout;
    const char* moduleDir;
    // The short form has no space in it, which would otherwise split the path on the command line.
    // It may lack its last separator, as "C:\\BBS" does, and then gets one.
    const char* shortDir;
    const char* lordDir;
    const char* expected;
  } cases[] = {
      {"the same directory", "C:\\LORD\\", "C:\\LORD\\", "C:\\LORD\\", "GLIX.EXE *"},
      {"a subdirectory, case aside", "C:\\Lord\\QG\\", "C:\\Lord\\QG\\", "c:/lord/", "QG\\GLIX.EXE *"},
      {"beside, with a long name", "C:\\DOORS\\Quarn Glix\\", "C:\\DOORS\\QUARNG~1\\", "C:\\LORD\\",
       "C:\\DOORS\\QUARNG~1\\GLIX.EXE *"},
      {"above", "C:\\BBS\\", "C:\\BBS", "C:\\BBS\\LORD\\", "C:\\BBS\\GLIX.EXE *"},
      {"another drive", "D:\\QG\\", "D:\\QG\\", "C:\\LORD\\", "D:\\QG\\GLIX.EXE *"},
      {"a network share", "\\\\server\\doors\\qg\\", "\\\\server\\doors\\qg\\", "C:\\LORD\\",
       "\\\\server\\doors\\qg\\GLIX.EXE *"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandLineFor(c.moduleDir, c.lordDir, c.shortDir, '\\', true), c.expected) << c.layout;
}

}  // namespace
