// LORD's registry and the installer's configuration file: the listing scan,
// the append, the uninstall's filter, byte for byte, and their failures with
// the registry checked intact afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/exit_codes.h"
#include "app/registry.h"
#include "app/state.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/faults.h"
#include "files/pass.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"
#include "support/file_fixtures.h"
#include "support/memory_console.h"

namespace {

using ::testing::HasSubstr;

// A backtick and the character after it set a colour and do not show, so the rows below expect
// this name as "The Quarn Glix".
const std::string Module = "`%T`@he `%Q`@uarn `%G`@lix";
// An entry is a pair of lines, this command line first and the display name second.
const std::string Command = "C:\\DOORS\\QG\\GLIX.EXE *";
// The filter prints this between the module's command line and its display name, on a row without
// a number.
const std::string Bingo = "  ** BINGO!  Found what to delete... **";

// The first rows of the screen, trailing spaces cut.
std::vector<std::string> Rows(std::size_t count) {
  // Cuts the dump at its line feeds: "a\nb\n" with a count of 2 gives "a" and "b". The count must
  // stay within the dump's rows, because the loop ends on the count alone and not at the end of
  // the dump.
  std::vector<std::string> rows;
  std::string dump = ScreenDump();
  std::size_t start = 0;
  while (rows.size() < count) {
    std::size_t end = dump.find('\n', start);
    rows.push_back(dump.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// A fresh console, without file faults; a fatal error says what it means,
// as the program's start arranges.
void Start() {
  StartMemoryConsole();
  SetFatalErrorAdvice(DosErrorAdvice);
  ClearFileFaults();
}

// The install's scan alone: a registry found without the module is let go.
bool Scan(const DirectoryView& lordDir) {
  AppendFile registry;
  const bool found = ScanRegistry(lordDir, registry);
  if (!found) EndPass(registry.file);
  return found;
}

// The install's append alone, in a pass of its own; whether it landed.
bool Append(const DirectoryView& lordDir) {
  AppendFile registry = OpenForAppend(lordDir, "3rdparty.dat");
  return AppendEntry(registry, Command, Module);
}

// ---- Scan -----------------------------------------------------------------

TEST(ScanRegistry, ListsEntriesAndFindsTheModule) {
  struct Case {
    const char* name;
    std::string registry;
    std::vector<std::string> rows;
    bool found;
  } cases[] = {
      {"a comment, another module, then the module",
       ";comment\r\nC:\\X\\A.EXE *\r\n`%Area A\r\n" + Command + "\r\n" + Module + "\r\n",
       {"  (1) Area A", "  (2) The Quarn Glix"},
       true},
      {"LORD's own file: comments only, LF ends",
       ";-=-=-=-= LORD'S INTERNAL 3RD PARTY SOFTWARE OPTION =-=-=-\n;Example of correct usage:\n"
       ";C:\\LORD\\3RD\\PROGRAM.EXE <PARMS>\n;`9Name `3As `3It `2Appears `%to `2Users\n",
       {""},
       false},
      {"empty registry", "", {""}, false},
      {"lower-case command line", "c:\\doors\\qg\\glix.exe *\r\nGlix\r\n", {"  (1) Glix", ""}, true},
      {"relative command line", "QG\\GLIX.EXE *\r\nSomething\r\n", {"  (1) Something", ""}, true},
      {"the module's display name under another program",
       "C:\\QG\\QUARN.EXE *\r\n" + Module + "\r\n",
       {"  (1) The Quarn Glix", ""},
       true},
      {"a display name in other letters is another module",
       "C:\\QG\\Q.EXE *\r\n`%T`@HE `%Q`@UARN `%G`@LIX\r\n",
       {"  (1) THE QUARN GLIX", ""},
       false},
      {"stops at the module",
       "A.EXE\r\nArea A\r\n" + Command + "\r\n" + Module + "\r\nB.EXE\r\nArea B\r\n",
       {"  (1) Area A", "  (2) The Quarn Glix", ""},
       true},
      {"an entry cut short has an empty name", "C:\\X\\A.EXE *", {"  (1)", ""}, false},
      {"LF and CR line ends", "A.EXE\nArea A\rB.EXE\r\nArea B\n", {"  (1) Area A", "  (2) Area B", ""}, false},
      {"an empty line between entries stands alone",
       "A.EXE\r\nArea A\r\n\r\nB.EXE\r\nArea B\r\n",
       {"  (1) Area A", "  (2) Area B", ""},
       false},
      {"Ctrl-Z ends the registry",
       "A.EXE\r\nArea A\r\n\x1a" + Command + "\r\n" + Module + "\r\n",
       {"  (1) Area A", ""},
       false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "3RDPARTY.DAT", c.registry);
    Start();
    bool found = false;
    EXPECT_EQ(ExitCodeOf([&] { found = Scan(dir.Open()); }), -1) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(Rows(c.rows.size()), c.rows) << c.name << "\n" << ScreenDump();
    EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), c.registry) << c.name;
  }
}

// CellAttr takes column and row, counted from 1. In "  (1) Area A" the bracket is in column 3, the
// number in 4 and the name starts in 7. The mask 0x0F keeps the foreground colour and drops the
// background.
TEST(ScanRegistry, NamesShowInTheirOwnColours) {
  TempDir dir;
  WriteBytes(dir / "3rdparty.dat", "A.EXE\r\n`4Area A\r\n");  // found under its lower-case name
  Start();
  Scan(dir.Open());
  EXPECT_EQ(CellAttr(3, 1) & 0x0F, 2);   // "(" green
  EXPECT_EQ(CellAttr(4, 1) & 0x0F, 10);  // the number light green
  EXPECT_EQ(CellAttr(7, 1) & 0x0F, 4);   // the name in its own red
}

// ---- Append ---------------------------------------------------------------

TEST(AppendEntry, AppendsTwoLinesWithProgressAndDelays) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"after an entry", "A.EXE\r\nArea A\r\n", "A.EXE\r\nArea A\r\n" + Command + "\r\n" + Module + "\r\n"},
      {"empty registry", "", Command + "\r\n" + Module + "\r\n"},
      {"trailing Ctrl-Z", "A.EXE\r\nArea A\r\n\x1a", "A.EXE\r\nArea A\r\n" + Command + "\r\n" + Module + "\r\n"},
      {"LF ends stay as they are", ";c\nA.EXE\nArea A\n", ";c\nA.EXE\nArea A\n" + Command + "\r\n" + Module + "\r\n"},
      {"no line end after the last line", "A.EXE\r\n`0Area A",
       "A.EXE\r\n`0Area A\r\n" + Command + "\r\n" + Module + "\r\n"},
      {"after an entry cut short: its name made empty, so the pairs hold", "A.EXE\r\nArea A\r\nB.EXE",
       "A.EXE\r\nArea A\r\nB.EXE\r\n\r\n" + Command + "\r\n" + Module + "\r\n"},
      {"a Ctrl-Z long before the end", "A.EXE\r\nArea A\r\n\x1a" + std::string(300, 'z'),
       "A.EXE\r\nArea A\r\n" + Command + "\r\n" + Module + "\r\n"},
      {"a comment without its line end: no empty line after it", ";c", ";c\r\n" + Command + "\r\n" + Module + "\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "3RDPARTY.DAT", c.before);
    const DirectoryView d = dir.Open();
    Start();
    std::int64_t start = VirtualMilliseconds();
    bool landed = false;
    EXPECT_EQ(ExitCodeOf([&] { landed = Append(d); }), -1) << c.name;
    EXPECT_TRUE(landed) << c.name;
    EXPECT_EQ(VirtualMilliseconds() - start, 420) << c.name << ": two waits of 20 hundredths";
    EXPECT_EQ(Rows(2),
              (std::vector<std::string>{"  Appending Line 1: " + Command, "  Appending Line 2: The Quarn Glix"}))
        << c.name;
    EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), c.after) << c.name;
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"}) << c.name;
    Start();
    EXPECT_TRUE(Scan(d)) << c.name << ": a second install is refused";
  }
}

// ---- Filter ---------------------------------------------------------------

TEST(FilterRegistry, RemovesTheModuleAndKeepsEveryOtherByte) {
  // 311 characters, more than the 255 the listing shows of a line, to check that the cut applies
  // to the screen and not to the file.
  const std::string longLine = "C:\\X\\" + std::string(300, 'x') + ".EXE *";
  struct Case {
    const char* name;
    std::string before;
    // None and the empty string differ: the empty string is a registry rewritten to nothing, as
    // when the module was its sole entry. A rewrite gives each line it keeps a CR LF end, so
    // ";c\nA.EXE\n" becomes ";c\r\nA.EXE\r\n"; without the module the old LF and CR ends remain.
    std::optional<std::string> after;  // none: the registry is not touched
    // Unlike the scan, the filter numbers every line, comments included. Bingo comes before the
    // name's row even when the name alone gave the module away, so the pair's second line has to
    // be read before it is listed. An empty list skips the screen check.
    std::vector<std::string> rows;
    bool found;
  } cases[] = {
      {"a comment, another module, then the module",
       ";comment\r\nC:\\X\\A.EXE *\r\n`%Area A\r\n" + Command + "\r\n" + Module + "\r\n",
       ";comment\r\nC:\\X\\A.EXE *\r\n`%Area A\r\n",
       {"  (1) ;comment", "  (2) C:\\X\\A.EXE *", "  (3) Area A", "  (4) " + Command, Bingo, "  (5) The Quarn Glix",
        ""},
       true},
      {"lower-case command line, first",
       "c:\\doors\\qg\\glix.exe *\r\nGlix\r\nA.EXE\r\nArea A\r\n",
       "A.EXE\r\nArea A\r\n",
       {"  (1) c:\\doors\\qg\\glix.exe *", Bingo, "  (2) Glix", "  (3) A.EXE", "  (4) Area A", ""},
       true},
      {"two entries of the module in a row",
       Command + "\r\n" + Module + "\r\nQG\\GLIX.EXE *\r\n" + Module + "\r\nA.EXE\r\nArea A\r\n",
       "A.EXE\r\nArea A\r\n",
       {"  (1) " + Command, Bingo, "  (2) The Quarn Glix", "  (3) QG\\GLIX.EXE *", Bingo, "  (4) The Quarn Glix",
        "  (5) A.EXE", "  (6) Area A", ""},
       true},
      {"the module's display name under another program",
       "C:\\QG\\QUARN.EXE *\r\n" + Module + "\r\nA.EXE\r\nA\r\n",
       "A.EXE\r\nA\r\n",
       {"  (1) C:\\QG\\QUARN.EXE *", Bingo, "  (2) The Quarn Glix", "  (3) A.EXE", "  (4) A", ""},
       true},
      {"only the module", Command + "\r\n" + Module + "\r\n", "", {"  (1) " + Command, Bingo}, true},
      {"empty registry", "", std::nullopt, {"  (1)", ""}, false},
      {"no module: not rewritten, LF ends and all",
       "A.EXE\nArea A\rB.EXE\r\n" + longLine + "\n",
       std::nullopt,
       {"  (1) A.EXE", "  (2) Area A", "  (3) B.EXE"},
       false},
      {"LF-only registry",
       ";c\nA.EXE\nArea A\n" + Command + "\n" + Module + "\n",
       ";c\r\nA.EXE\r\nArea A\r\n",
       {"  (1) ;c", "  (2) A.EXE", "  (3) Area A", "  (4) " + Command, Bingo, "  (5) The Quarn Glix", ""},
       true},
      {"mixed ends, a long line kept whole, no end at the last line",
       longLine + "\nLong\r" + Command + "\r\n" + Module + "\nB.EXE\r\nBee",
       longLine + "\r\nLong\r\nB.EXE\r\nBee\r\n",
       {},
       true},
      {"trailing Ctrl-Z",
       "A.EXE\r\nArea A\r\n" + Command + "\r\n" + Module + "\r\n\x1a",
       "A.EXE\r\nArea A\r\n",
       {"  (1) A.EXE", "  (2) Area A", "  (3) " + Command, Bingo, "  (4) The Quarn Glix", ""},
       true},
      {"a comment naming the module stays, with the entry after it",
       ";C:\\QG\\GLIX.EXE *\r\nB.EXE\r\nArea B\r\n" + Command + "\r\n" + Module + "\r\n",
       ";C:\\QG\\GLIX.EXE *\r\nB.EXE\r\nArea B\r\n",
       {"  (1) ;C:\\QG\\GLIX.EXE *", "  (2) B.EXE", "  (3) Area B", "  (4) " + Command, Bingo, "  (5) The Quarn Glix",
        ""},
       true},
      {"only a comment naming the module: not installed",
       ";QG\\GLIX.EXE *\r\nB.EXE\r\nArea B\r\n",
       std::nullopt,
       {"  (1) ;QG\\GLIX.EXE *", "  (2) B.EXE", "  (3) Area B", ""},
       false},
      {"another module's display name naming GLIX.EXE stays, with the next entry",
       "B.EXE\r\nNot GLIX.EXE\r\nC.EXE\r\nArea C\r\n" + Command + "\r\n" + Module + "\r\n",
       "B.EXE\r\nNot GLIX.EXE\r\nC.EXE\r\nArea C\r\n",
       {"  (1) B.EXE", "  (2) Not GLIX.EXE", "  (3) C.EXE", "  (4) Area C", "  (5) " + Command, Bingo,
        "  (6) The Quarn Glix", ""},
       true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "3RDPARTY.DAT", c.before);
    Start();
    FilterOutcome outcome;
    EXPECT_EQ(ExitCodeOf([&] { outcome = FilterRegistry(dir.Open()); }), -1) << c.name << "\n" << ScreenDump();
    EXPECT_EQ(outcome.found, c.found) << c.name;
    // Nothing else writes to the registry in these cases, so no bytes can have arrived late.
    EXPECT_EQ(outcome.lateBytes, 0u) << c.name;
    if (!c.rows.empty()) {
      EXPECT_EQ(Rows(c.rows.size()), c.rows) << c.name << "\n" << ScreenDump();
    }
    EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), c.after.value_or(c.before)) << c.name;
    // The filter builds the new registry in 3RDPARTY.HOL and renames it over the old one, so no
    // working file may be left behind.
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"}) << c.name;
  }
}

// The prefix takes 12 of the 255 characters, but its three colour codes do not show, which leaves
// 6 on the screen. Those and the 243 of the line make 249: three rows of 80 and 9 characters on
// the fourth.
TEST(FilterRegistry, ListsEachLineAsItsFirst255Characters) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", std::string(300, 'x') + "\r\n");
  Start();
  FilterRegistry(dir.Open());
  // The listing text is "  `2(`01`2) " and the line, cut to 255 characters
  // in all: 243 of the line show, over four rows.
  const std::string shown = Rows(4)[0] + Rows(4)[1] + Rows(4)[2] + Rows(4)[3];
  EXPECT_EQ(shown, "  (1) " + std::string(243, 'x'));
}

// Both ways: what the scan takes as the module the filter removes, and what
// the filter would remove the scan takes as the module.
TEST(FilterRegistry, RemovesWhateverTheScanFindsRegistered) {
  const std::string registries[] = {
      ";GLIX.EXE *\r\nA.EXE\r\nArea A\r\n",
      "A.EXE\r\nGLIX.EXE in a name\r\nB.EXE\r\nArea B\r\n",
      "A.EXE\r\nArea A\r\n;c\r\nGLIX.EXE",
      "A.EXE\r\nArea A\r\n\x1a" + Command + "\r\n" + Module + "\r\n",
      Command + "\r\n" + Module + "\r\n",
      ";c\r\nA.EXE\r\nArea A\r\nqg\\glix.exe *\r\nX\r\n",
      ";GLIX.EXE in a comment\r\nC:\\QG\\Q.EXE *\r\n" + Module + "\r\n",
      "A.EXE\r\n" + Module + "\r\n" + Module + "\r\nGLIX.EXE\r\n",
      "\r\n" + Command + "\r\nC:\\QG\\Q.EXE\r\n" + Module + "\r\n",
  };
  for (const auto& registry : registries) {
    TempDir dir;
    WriteBytes(dir / "3RDPARTY.DAT", registry);
    const DirectoryView d = dir.Open();
    Start();
    const bool registered = Scan(d);
    EXPECT_EQ(FilterRegistry(d).found, registered) << registry;
    EXPECT_FALSE(Scan(d)) << registry << "\nleft: " << ReadBytes(dir / "3RDPARTY.DAT");
    if (!registered) {
      EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), registry);
    }
  }
}

// Which entry is the module's, asked of the install's scan, of status
// (FindModuleEntry) and of the uninstall's filter alike: the program its
// command line starts, by its last path step, or the module's display name.
TEST(FilterRegistry, TheModulesEntryByTheProgramItStarts) {
  const std::string other = "C:\\X\\A.EXE *\r\n`%Area A\r\n";
  struct Case {
    const char* name;
    std::string before;
    std::size_t line;  // the module's first line, from 1; 0: not there
    std::string after;
  } cases[] = {
      {"a program whose name ends in GLIX.EXE is another module's", "NOTGLIX\\NOTGLIX.EXE *\r\nNot Glix\r\n", 0, ""},
      {"GLIX.EXE as an argument of another program", "Y.EXE GLIX.EXE\r\nWhy\r\n", 0, ""},
      {"a directory named GLIX.EXE on the way", "GLIX.EXE\\RUN.EXE *\r\nRun\r\n", 0, ""},
      {"the module elsewhere, after another entry", other + "C:\\GAMES\\GLIX.EXE *\r\nGames Glix\r\n", 3, other},
      {"any letter case, a drive without a backslash", "c:glix.exe\r\nGlix\r\n" + other, 1, other},
      {"a climbing path with forward slashes", "../X/Glix.Exe *\r\nGlix\r\n", 1, ""},
      {"an empty line before the module's entry: the empty line stays",
       ";comment\r\n\r\nQG\\GLIX.EXE *\r\n" + Module + "\r\n" + other, 3, ";comment\r\n\r\n" + other},
      {"a line of spaces stands alone too", other + "   \r\nQG\\GLIX.EXE *\r\nGlix\r\n", 4, other + "   \r\n"},
      {"a comment naming GLIX.EXE stays", ";QG\\GLIX.EXE *\r\n" + other, 0, ""},
      {"two entries of the module, both removed",
       "QG\\GLIX.EXE *\r\n" + Module + "\r\n" + other + "D:\\QG\\GLIX.EXE\r\nAgain\r\n", 1, other},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "3RDPARTY.DAT", c.before);
    const DirectoryView d = dir.Open();
    Start();
    EXPECT_EQ(Scan(d), c.line != 0) << c.name;
    const std::optional<ModuleEntry> entry = FindModuleEntry(d);
    EXPECT_EQ(entry ? entry->line : 0, c.line) << c.name;
    EXPECT_EQ(FilterRegistry(d, PassMode{false}).found, c.line != 0) << c.name;
    EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), c.line != 0 ? c.after : c.before) << c.name;
  }
}

// The passes read the file a piece at a time: a line longer than a piece
// is kept whole, the program's name split between two pieces is found, and
// a CR LF split between two is one line end.
TEST(FilterRegistry, LinesAcrossThePiecesReadAtATime) {
  constexpr std::size_t Piece = 64 * 1024;
  const std::string kept = "A" + std::string(3 * Piece, 'y') + "\r\nArea A\r\n";
  std::string registry = kept;
  // "GLIX.EXE" from three bytes before a piece's end.
  const std::size_t split = 4 * Piece - 3;
  registry += std::string(split - registry.size() - 1, 'c') + "\\GLIX.EXE *\r\nOther name\r\n";
  // The CR the last byte of a piece, its LF the first of the next.
  const std::size_t cr = 5 * Piece - 1;
  const std::string last = std::string(cr - registry.size(), 'z') + "\r\nArea Z\r\n";
  registry += last;
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", registry);
  const DirectoryView d = dir.Open();
  Start();
  EXPECT_TRUE(Scan(d));
  const std::optional<ModuleEntry> entry = FindModuleEntry(d);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->line, 3u);
  EXPECT_EQ(entry->commandLine, std::string(255, 'c')) << "a text of its first 255 characters";
  EXPECT_TRUE(FilterRegistry(d, PassMode{false}).found);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), kept + last);
}

// The module's entry longer than a piece is taken back out of what the
// filter had already written, and the zeros of a line after it (left a hole
// in the new file) read as zeros, not as the entry's bytes.
TEST(FilterRegistry, AnEntryLongerThanAPieceGoesWhole) {
  constexpr std::size_t Piece = 64 * 1024;
  const std::string before = "A.EXE\r\nArea A\r\n";
  const std::string after = std::string(3 * Piece, '\0') + "\r\nArea Z\r\n";
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", before + "GLIX.EXE " + std::string(3 * Piece, 'x') + "\r\nN\r\n" + after);
  Start();
  EXPECT_TRUE(FilterRegistry(dir.Open(), PassMode{false}).found);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), before + after);
}

// LORD and other installers write the registry without this pass's lock.
TEST(FilterRegistry, KeepsWhatAnotherProgramWroteMeanwhile) {
  const std::string before = "A.EXE\r\nArea A\r\n" + Command + "\r\n" + Module + "\r\n";
  const std::string other = "C.EXE\r\nArea C\r\n";
  struct Case {
    const char* name;
    const char* moment;  // the operation it comes just before
    bool inPlace;        // written over the start of the file, else appended
    std::string written;
    std::string after;
    std::uint64_t lateBytes;
  } cases[] = {
      // The new content is made again from the file as it is then: the
      // module's entry appended meanwhile goes too.
      {"after the registry was read", "create", false, other + Command + "\r\n" + Module + "\r\n",
       "A.EXE\r\nArea A\r\n" + other, 0},
      // Same length, the new content already made: made again, not undone.
      {"rewritten in place", "chmod", true, "B.EXE\r\nArea B", "B.EXE\r\nArea B\r\n", 0},
#ifndef _WIN32  // where a rename may replace a file held open, and the pass holds it across
      // Too late to make it again: the lines go on in the new file.
      {"in the moment of the rename", "rename", false, other, "A.EXE\r\nArea A\r\n" + other, other.size()},
      // What follows a Ctrl-Z is no text of LORD's, late or not.
      {"late, with a Ctrl-Z", "rename", false, other + "\x1a" + "D.EXE\r\nArea D\r\n", "A.EXE\r\nArea A\r\n" + other,
       other.size()},
#endif
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "3RDPARTY.DAT", before);
    const DirectoryView d = dir.Open();
    Start();
    InjectFileAction(c.moment, 1, [&] {
      const auto mode = std::ios::binary | (c.inPlace ? std::ios::in | std::ios::out : std::ios::app);
      std::fstream(dir / "3RDPARTY.DAT", mode) << c.written;
    });
    FilterOutcome outcome;
    EXPECT_EQ(ExitCodeOf([&] { outcome = FilterRegistry(d); }), -1) << c.name << "\n" << ScreenDump();
    EXPECT_TRUE(outcome.found) << c.name;
    EXPECT_EQ(outcome.lateBytes, c.lateBytes) << c.name;
    EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), c.after) << c.name;
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"}) << c.name;
  }
}

// Another program that changes the registry again at every try: the pass
// gives up with error 33, the file as that program left it.
TEST(FilterRegistry, GivesUpOnAFileChangedAtEveryTry) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", Command + "\r\n" + Module + "\r\n");
  const DirectoryView d = dir.Open();
  Start();
  int appended = 0;
  std::string lines;
  std::function<void()> appender = [&] {
    const std::string line = "X" + std::to_string(++appended) + ".EXE\r\nArea X\r\n";
    lines += line;
    std::ofstream(dir / "3RDPARTY.DAT", std::ios::binary | std::ios::app) << line;
    InjectFileAction("create", 1, appender);
  };
  InjectFileAction("create", 1, appender);
  EXPECT_EQ(ExitCodeOf([&] { FilterRegistry(d); }), 33);
  ClearFileFaults();
  // The report and its words, whatever rows the path makes them wrap at.
  std::string screen = ScreenDump();
  screen.erase(std::remove(screen.begin(), screen.end(), '\n'), screen.end());
  EXPECT_THAT(screen,
              HasSubstr(Report(33, "replace of " + dir / "3RDPARTY.DAT (changed by another program all the while)")));
  EXPECT_THAT(screen, HasSubstr("Replacing LORD's file failed: another program kept changing the file all"));
  EXPECT_GT(appended, 1) << "the pass read the file again";
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), Command + "\r\n" + Module + "\r\n" + lines);
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"});
}

// ---- Failures ----------------------------------------------------------------

const std::string Registry = "A.EXE\r\nArea A\r\n" + Command + "\r\n" + Module + "\r\n";

// LORD's directory removed since the procedure opened it.
TEST(RegistryFailures, MissingDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir / "gone");
  // Opened while the directory exists and removed afterwards, so the passes hold a valid handle to
  // a directory that is gone. The error thus comes from opening the registry, not from opening the
  // directory.
  Directory gone = OpenDir(dir / "gone/");
  std::filesystem::remove(dir / "gone");
  struct Case {
    const char* name;
    std::function<void()> pass;
  } cases[] = {
      {"scan", [&] { Scan(gone); }},
      {"append", [&] { Append(gone); }},
      {"filter", [&] { FilterRegistry(gone); }},
  };
  for (const auto& c : cases) {
    Start();
    EXPECT_EQ(ExitCodeOf(c.pass), 2) << c.name;
    // With no file to find, the message gives the name that was asked for: lower case from the
    // append, upper case from the scan and the filter.
    const std::string place = dir / "gone/" + (std::string(c.name) == "append" ? "3rdparty.dat" : "3RDPARTY.DAT");
    EXPECT_EQ(Rows(1)[0], "Runtime error 2 at open of " + place + ".") << c.name << "\n" << ScreenDump();
  }
  CloseDirectory(gone);  // on Windows the removed directory's name goes with its last handle
  // A failed pass must not bring the directory back or leave a file beside it.
  EXPECT_TRUE(Entries(dir.path).empty());
}

TEST(RegistryFailures, ReadOnlyDirectory) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", Registry);
  Means means = MakeReadOnly(dir.path);
  const DirectoryView d = dir.Open();  // opened after the mount that makes it read-only
  Start();
  if (means == Means::Seam) InjectFileFault("create", 1, FileFaultAction::Fail, EACCES);
  EXPECT_EQ(ExitCodeOf([&] { FilterRegistry(d); }), 5);
  EXPECT_EQ(Rows(6)[5], "Runtime error 5 at create of " + dir / "3RDPARTY.HOL" + ".") << ScreenDump();
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), Registry);
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"});
}

TEST(RegistryFailures, FullDisk) {
  TempDir outer;
  const std::string disk = outer / "lord/";
  std::filesystem::create_directory(disk);
  // A registry filling its last page exactly, so the append needs a new one.
  const std::string full = Registry + std::string(4096 - Registry.size() - 2, ';') + "\r\n";
  Means means = MakeFullDisk(disk, {{"3RDPARTY.DAT", full}});
  const auto before = Entries(disk);
  const DirectoryView d = outer.Open("lord/");  // the small file system mounted there

  StartMemoryConsole();
  if (means == Means::Seam) InjectFileFault("write", 1, FileFaultAction::Fail, ENOSPC);
  EXPECT_EQ(ExitCodeOf([&] { Append(d); }), 101);
  EXPECT_THAT(ScreenDump(), HasSubstr("Runtime error 101 at write of " + disk + "3RDPARTY.DAT.")) << ScreenDump();
  EXPECT_EQ(ReadBytes(disk + "3RDPARTY.DAT"), full);

  StartMemoryConsole();
  if (means == Means::Seam) InjectFileFault("write", 1, FileFaultAction::ShortWrite);
  EXPECT_EQ(ExitCodeOf([&] { FilterRegistry(d); }), 101);
  EXPECT_THAT(ScreenDump(), HasSubstr("Runtime error 101 at write of " + disk + "3RDPARTY.HOL.")) << ScreenDump();
  EXPECT_EQ(ReadBytes(disk + "3RDPARTY.DAT"), full);
  EXPECT_EQ(Entries(disk), before);
}

#ifndef _WIN32  // a child process killed midway: fork
TEST(RegistryFailures, KilledBeforeTheRename) {
  TempDir dir;
  WriteBytes(dir / "3RDPARTY.DAT", Registry);
  const DirectoryView d = dir.Open();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Start();
    InjectFileFault("rename", 1, FileFaultAction::Kill);
    ExitCodeOf([&] { FilterRegistry(d); });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), Registry);
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.HOL"), "A.EXE\r\nArea A\r\n");

  // The uninstall run again finishes the job over the leftover.
  Start();
  EXPECT_TRUE(FilterRegistry(d).found);
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"3RDPARTY.DAT"});
  EXPECT_EQ(ReadBytes(dir / "3RDPARTY.DAT"), "A.EXE\r\nArea A\r\n");
}
#endif

// ---- GLIXCFG.CFG ---------------------------------------------------------------

TEST(ConfigFile, Read) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no configuration file
    std::optional<std::string> gameDir;
  } cases[] = {
      {"no file, no directory", std::nullopt, std::nullopt},
      {"first line", "C:\\GAMES\\LORD\\\r\nmore\r\n", "C:\\GAMES\\LORD\\"},
      {"empty file", "", ""},
      {"LF end", "/srv/lord/\n", "/srv/lord/"},
      {"no line end", "D:\\L\\", "D:\\L\\"},
      {"Ctrl-Z", "D:\\L\\\x1a", "D:\\L\\"},
      {"a long line gives its first 255 characters", std::string(300, 'd') + "\r\n", std::string(255, 'd')},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.file) WriteBytes(dir / "GLIXCFG.CFG", *c.file);
    Start();
    std::optional<RememberedDirectory> read;
    EXPECT_EQ(ExitCodeOf([&] { read = ReadConfigFile(dir.Open()); }), -1) << c.name;
    EXPECT_EQ(read.has_value(), c.gameDir.has_value()) << c.name;
    if (read && c.gameDir) {
      EXPECT_EQ(read->dir, *c.gameDir) << c.name;
      EXPECT_TRUE(read->believed) << c.name << ": a file of the running user's";
    }
  }
}

#ifndef _WIN32
// Only a GLIXCFG.CFG no one but the running user and root could have
// written is believed: anyone else's, or one others may write or put in
// place, may have been planted to steer the run to another LORD.
TEST(ConfigFile, BelievedOnlyWhereNoOneElseCouldHaveWrittenIt) {
  if (geteuid() != 0) GTEST_SKIP() << "files of other users take root to make";
  struct Case {
    const char* name;
    uid_t owner;
    mode_t mode;
    uid_t dirOwner;
    mode_t dirMode;
    bool linked;  // GLIXCFG.CFG a link to a file of a directory beside
    bool believed;
  } cases[] = {
      {"root's", 0, 0644, 0, 0755, false, true},
      {"nobody's", 65534, 0644, 0, 0755, false, false},
      {"another user's", 1, 0644, 0, 0755, false, false},
      {"root's, others may write it", 0, 0666, 0, 0755, false, false},
      {"root's, in nobody's directory", 0, 0644, 65534, 0755, false, false},
      {"root's, in a directory others may write", 0, 0644, 0, 0777, false, false},
      {"root's, a group may write it", 0, 0664, 0, 0755, false, false},
      {"root's, reached through root's link", 0, 0644, 0, 0755, true, false},
  };
  for (const auto& c : cases) {
    TempDir top;
    const std::string dir = top / "QG", beside = top / "V";
    std::filesystem::create_directory(dir);
    std::filesystem::create_directory(beside);
    const std::string file = (c.linked ? beside : dir) + "/GLIXCFG.CFG";
    WriteBytes(file, "C:\\LORD\\\r\n");
    if (c.linked) std::filesystem::create_symlink(file, dir + "/GLIXCFG.CFG");
    ASSERT_EQ(chown(file.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    ASSERT_EQ(chown(dir.c_str(), c.dirOwner, c.dirOwner), 0);
    ASSERT_EQ(chmod(dir.c_str(), c.dirMode), 0);
    Start();
    std::optional<RememberedDirectory> read;
    Directory opened;
    ASSERT_EQ(OpenDirectory(dir, dir + "/", opened), 0) << c.name;
    EXPECT_EQ(ExitCodeOf([&] { read = ReadConfigFile(opened); }), -1) << c.name;
    CloseDirectory(opened);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read->dir, "C:\\LORD\\") << c.name << ": its text stays, for a proposal";
    EXPECT_EQ(read->believed, c.believed) << c.name;
  }
}
#endif

TEST(ConfigFile, WriteReplacesTheOldOne) {
  TempDir dir;
  const DirectoryView d = dir.Open();
  Start();
  WriteConfigFile(d, "C:\\GAMES\\LORD\\");
  EXPECT_EQ(ReadBytes(dir / "GLIXCFG.CFG"), "C:\\GAMES\\LORD\\\r\n");
  WriteConfigFile(d, "");
  EXPECT_EQ(ReadBytes(dir / "GLIXCFG.CFG"), "\r\n");
  rename((dir / "GLIXCFG.CFG").c_str(), (dir / "glixcfg.cfg").c_str());
  // (wine reports a rename of letter case alone as done and keeps the name)
  const auto renamed = Entries(dir.path);
  WriteConfigFile(d, "D:\\");
  EXPECT_EQ(ReadConfigFile(d)->dir, "D:\\");
  EXPECT_EQ(Entries(dir.path), renamed);
  EXPECT_EQ(ReadBytes(dir / "glixcfg.cfg"), "D:\\\r\n");
}

TEST(ConfigFile, WriteFailuresKeepTheOldFile) {
  TempDir dir;
  WriteBytes(dir / "GLIXCFG.CFG", "C:\\OLD\\\r\n");
  std::filesystem::create_directory(dir / "gone");
  Directory gone = OpenDir(dir / "gone/");
  std::filesystem::remove(dir / "gone");
#ifndef _WIN32  // Windows removes a directory held open only at its last close; wine makes files in it until then
  Start();
  EXPECT_EQ(ExitCodeOf([&] { WriteConfigFile(gone, "C:\\NEW\\"); }), 2);
  EXPECT_EQ(Rows(1)[0], "Runtime error 2 at create of " + dir / "gone/" + "GLIXCFG.TMP.");
#endif
  CloseDirectory(gone);

  Means means = MakeReadOnly(dir.path);
  const DirectoryView d = dir.Open();  // opened after the mount that makes it read-only
  Start();
  if (means == Means::Seam) InjectFileFault("create", 1, FileFaultAction::Fail, EACCES);
  EXPECT_EQ(ExitCodeOf([&] { WriteConfigFile(d, "C:\\NEW\\"); }), 5);
  EXPECT_EQ(ReadBytes(dir / "GLIXCFG.CFG"), "C:\\OLD\\\r\n");
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"GLIXCFG.CFG"});
}

}  // namespace
