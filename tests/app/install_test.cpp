// The install procedure, driven by keys on the in-memory console against a
// LORD installation in a temporary directory.
#include "app/install.h"
#include "app/prompts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "app/lord_tree.h"
#include "app/waits.h"
#include "files/directory.h"
#include "files/faults.h"
#include "files/probes.h"
#include "runtime/clock.h"
#include "support/announcement.h"
#include "support/file_fixtures.h"
#include "terminal/keys.h"
#include "text/wrap.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Install = LordTree;

const std::string NewsItem = AnnouncedNewsItem();
const std::string BarMessage = AnnouncedBarMessage();

MenuOutcome Installing(RunState& run, const std::string& keys) {
  QueueKeys(keys);
  return InstallModule(run);
}

TEST_F(Install, RegistersTheModuleAndAnnouncesIt) {
  MakeLord();
  const std::int64_t start = VirtualMilliseconds();
  // Enter at the Choice prompt counts as Y.
  EXPECT_EQ(Installing(run, Typed(lord) + "\r" + " "), MenuOutcome::LeaveProgram);
  EXPECT_EQ(QueuedKeyCount(), 0);
  // It took the waits of its table and no others (tools/bench.sh times them).
  std::int64_t waits = 0;
  for (const std::int32_t n : InstallWaits) waits += (n + 1) * 10;
  EXPECT_EQ(VirtualMilliseconds() - start, waits);

  EXPECT_EQ(Read(module + "GLIXCFG.CFG"), lord + "\r\n");
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule + Crlf({"qg\\GLIX.EXE *", DisplayNameLine}));
  EXPECT_EQ(Read(lord + "LOGNOW.TXT"), Crlf({"  `2Old news."}) + NewsItem);
  EXPECT_EQ(Read(lord + "bar.txt"), BarLines(3, 18) + BarMessage);
  EXPECT_FALSE(Exists(lord + "BAR1.BAK"));

  const std::string shown = Transcript();
  // LORD's directory as the system names it, from the handle.
  std::string lordPath;
  Directory lordDir = OpenDir(lord);
  ASSERT_TRUE(DirectoryFullPath(lordDir, lordPath));
  CloseDirectory(lordDir);
  for (const std::string& text : std::vector<std::string>{
           "  Please specify which directory LORD.EXE is in.\r\n  Directory :",
           "\r\n  That path is....VERIFIED!\r\n\r\n  Examining 3RDPARTY.DAT file...\r\n\r\n",
           "  (1) Area A\r\n\r\n  Everything looks good!\r\n  Opening " + lord + "3RDPARTY.DAT...\r\n\r\n",
           "  Appending Line 1: qg\\GLIX.EXE *\r\n  Appending Line 2: The Quarn Glix\r\n",
           "\r\n  May I announce that it is here in the Daily Happenings and such?\r\n  Choice [Y] : Y\r\n",
           "\r\n  Successfully installed The Quarn Glix. (Yes, it's that easy!)\r\n  Mount LORD's directory ",
           " drive.\r\n\r\n"
           "  To try it out locally, play LORD, probably like this:\r\n"
           "  START.BAT 1 /L  <- From the LORD directory of course!\r\n\r\n<MORE>",
       })
    EXPECT_THAT(shown, HasSubstr(text)) << text << "\nin\n" << ScreenDump();
  // The mount sentence, indented and inside the 80 columns however long
  // LORD's path is.
  const std::size_t mount = shown.find("  Mount LORD's directory ");
  ASSERT_NE(mount, std::string::npos);
  const std::string sentence = shown.substr(mount, shown.find("\r\n\r\n", mount) - mount);
  std::string joined;
  for (std::size_t at = 0; at <= sentence.size();) {
    const std::size_t end = std::min(sentence.find("\r\n", at), sentence.size());
    const std::string line = sentence.substr(at, end - at);
    EXPECT_LT(line.size(), 80u) << line;
    EXPECT_EQ(line.substr(0, 2), "  ") << line;
    joined += (joined.empty() ? "" : " ") + line.substr(2);
    at = end + 2;
  }
  EXPECT_EQ(joined, "Mount LORD's directory " + lordPath + " (or one above it) as a DOS drive.");
}

TEST_F(Install, DirectoryKeptAsTypedAndGivenItsSeparator) {
  MakeLord();
  std::string typed = lord.substr(0, lord.size() - 1);  // .../Games/Lord
  EXPECT_EQ(Installing(run, Typed(typed) + "n" + " "), MenuOutcome::LeaveProgram);
  EXPECT_EQ(run.GameDir, lord);
  EXPECT_EQ(Read(module + "GLIXCFG.CFG"), lord + "\r\n");
  EXPECT_THAT(Transcript(), HasSubstr("  Opening " + lord + "3RDPARTY.DAT..."));
}

// Keys as a terminal sends them, through the key decoder.
std::string FromTerminal(const std::string& bytes) {
  KeyDecoder decoder;
  DecodedKeys keys;
  for (char ch : bytes) FeedKeyByte(decoder, static_cast<std::uint8_t>(ch), keys);
  KeyInputEnded(decoder, keys);
  return keys.codes;
}

TEST_F(Install, AltKeysAndUnknownSequencesInTheFieldChangeNothing) {
  MakeLord();
  Remember(elsewhere);
  // Alt-D, Alt-Shift-Q, the linux console's keypad 5, rxvt's Ctrl-Home and
  // an unknown sequence, typed in the field: none of them is an Esc (which
  // would give back the proposed directory) nor leaves a letter behind for
  // the prompts after the field.
  const std::string keys = FromTerminal(lord +
                                        "\x1b"
                                        "d\x1bQ\x1b[G\x1b[7^\x1b[99~"
                                        "\r"
                                        "n"
                                        " ");
  EXPECT_EQ(Installing(run, keys), MenuOutcome::LeaveProgram) << ScreenDump();
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_EQ(run.GameDir, lord);
  EXPECT_EQ(Read(module + "GLIXCFG.CFG"), lord + "\r\n");
  EXPECT_THAT(Transcript(), HasSubstr("  Choice [Y] : N")) << ScreenDump();
  EXPECT_EQ(Read(lord + "LOGNOW.TXT"), Crlf({"  `2Old news."}));
}

TEST_F(Install, AsksAgainUntilLordIsFound) {
  MakeLord();
  EXPECT_EQ(Installing(run, Typed(elsewhere) + Typed(lord) + "n" + " "), MenuOutcome::LeaveProgram);
  const std::string shown = Transcript();
  EXPECT_THAT(shown,
              HasSubstr("  That path is....BAD!\r\n\r\n  Er, sorry.  LORD.EXE isn't in there.  Try again please.\r\n"
                        "\r\n  Please specify which directory LORD.EXE is in.\r\n"))
      << ScreenDump();
  EXPECT_EQ(Read(module + "GLIXCFG.CFG"), lord + "\r\n");
}

TEST_F(Install, AnswersOtherThanYesPostNothing) {
  struct Case {
    const char* name;
    std::string key;
    std::string echo;
  } cases[] = {
      {"n", "n", "N"},
      {"Esc", "\x1b", ""},
      // An arrow reads as 0 at the prompt; its scan code answers the pause.
      {"an extended key", KeyUp, std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLord();
    Restart();
    EXPECT_EQ(Installing(run, Typed(lord) + c.key + (c.key == KeyUp ? "" : " ")), MenuOutcome::LeaveProgram);
    EXPECT_EQ(QueuedKeyCount(), 0);
    EXPECT_EQ(Read(lord + "LOGNOW.TXT"), Crlf({"  `2Old news."}));
    EXPECT_EQ(Read(lord + "bar.txt"), BarLines(1, 18));
    EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule + Crlf({"qg\\GLIX.EXE *", DisplayNameLine}));
    if (c.key != "\x1b") {
      EXPECT_THAT(Transcript(), HasSubstr("Choice [Y] : " + c.echo + "\r\n"));
    }
  }
}

TEST_F(Install, RefusesASecondInstall) {
  MakeLord();
  Remember(lord);
  EXPECT_EQ(Installing(run, "\r\r "), MenuOutcome::LeaveProgram);  // the remembered directory is proposed
  const std::string once = Read(lord + "3RDPARTY.DAT");

  Restart();
  EXPECT_EQ(Installing(run, "\r "), MenuOutcome::BackToMenu);
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), once);
  EXPECT_THAT(Transcript(), HasSubstr("  (2) The Quarn Glix\r\n\r\n  WOAH THERE!\r\n\r\n"
                                      "  The Quarn Glix appears to already be installed.  Please\r\n"
                                      "  uninstall before using this option.\r\n\r\n<MORE>"))
      << ScreenDump();
}

// GLIXCFG.CFG is written only when it holds another text than the line it
// would get: its file is then not replaced at all (no temporary file is
// made, which the fault seam would refuse), any other bytes are.
TEST_F(Install, RemembersOnlyWhatGlixcfgDoesNotHoldAlready) {
  struct Case {
    const char* name;
    std::string held;
    bool kept;
  } cases[] = {
      {"the very line", lord + "\r\n", true},
      {"a lone LF after it", lord + "\n", false},
      {"a second line", lord + "\r\nC:\\LORD\\\r\n", false},
      {"a Ctrl-Z after it", lord + "\r\x1a", false},
      {"another directory", "C:\\LORD\\\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLord();
    Write(module + "GLIXCFG.CFG", c.held);
    Restart();
    QueueKeys(Typed(lord) + "n ");
    InjectFileFault("create", 1, FileFaultAction::Fail, EACCES);
    EXPECT_EQ(ExitCodeOf([&] { InstallModule(run); }), c.kept ? -1 : 5) << ScreenDump();
    EXPECT_EQ(Read(module + "GLIXCFG.CFG"), c.held);
    EXPECT_EQ(Read(lord + "3RDPARTY.DAT").find("GLIX.EXE") != std::string::npos, c.kept);
  }
}

TEST_F(Install, RefusesWithoutARegistry) {
  MakeLord();
  fs::remove(lord + "3RDPARTY.DAT");
  EXPECT_EQ(Installing(run, Typed(lord) + " "), MenuOutcome::BackToMenu);
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_FALSE(Exists(lord + "3RDPARTY.DAT"));
  EXPECT_FALSE(Exists(lord + "3rdparty.dat"));
  // The directory is remembered all the same.
  EXPECT_EQ(Read(module + "GLIXCFG.CFG"), lord + "\r\n");
  EXPECT_THAT(Transcript(), HasSubstr("  Examining 3RDPARTY.DAT file...\r\n\r\n  ERROR MAN!\r\n\r\n"
                                      "  No 3RDPARTY.DAT file found in that dir.  Remember, LORD will\r\n"
                                      "  automatically create it, after your 1st user plays.  (actually, \r\n"
                                      "  LORDBOOT.EXE does, and that is run in the START.BAT each time\r\n"
                                      "  LORD is played.\r\n\r\n<MORE>"))
      << ScreenDump();
}

// A module directory whose name DOS cannot use: refused where names have no
// DOS alias (POSIX), written under its alias where they have one (Windows).
TEST_F(Install, ALongModuleDirectoryIsRefusedOrWrittenUnderItsAlias) {
  MakeLord();
  const std::string separator(1, PathSeparator());
  fs::create_directory(lord + "quarn-glix");
  // The module's program is there, so that only the name stands in the way.
  Write(lord + "quarn-glix" + separator + "GLIX.EXE", "MZ");
  UseModuleDir(lord + "quarn-glix" + separator);
  if (PathSeparator() == '\\') {
    EXPECT_EQ(Installing(run, Typed(lord) + "n "), MenuOutcome::LeaveProgram);
    const std::string registry = Read(lord + "3RDPARTY.DAT");
    const std::string line =
        registry.substr(OtherModule.size(), registry.find("\r\n", OtherModule.size()) - OtherModule.size());
    EXPECT_TRUE(line.size() > 11 && line.substr(line.size() - 11) == "\\GLIX.EXE *") << line;
    EXPECT_TRUE(IsDosName(line.substr(0, line.size() - 11))) << line;
    return;
  }
  EXPECT_EQ(Installing(run, Typed(lord) + " "), MenuOutcome::BackToMenu);
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule);
  // Wrapped wherever the directory's length puts the breaks.
  EXPECT_THAT(Unbroken(Transcript()),
              HasSubstr(Unbroken("  (1) Area A\r\n\r\n  NOT SO FAST!\r\n\r\n"
                                 "  DOS has no name for the directory " +
                                 run.OwnDir +
                                 " so LORD could never start The Quarn Glix from there.  Please rename it to a DOS "
                                 "name such as QG (1 to 8 letters, digits or marks such as _ and -), best inside "
                                 "LORD's directory, and install again.  (See \"Where to put it\" in GLIXCFG.TXT.)"
                                 "\r\n\r\n<MORE>")))
      << ScreenDump();
  EXPECT_THAT(Transcript(), Not(HasSubstr("Everything looks good!")));
}

// A module linked into LORD's directory goes through LORD's directory by
// the name there that leads to it, whatever it resolves to: the name the
// program was started through, else the shortest DOS name; only a module
// reached from nowhere inside LORD's directory climbs.
TEST_F(Install, CommandLineThroughTheNameInLordsDirectory) {
  const fs::path store = root / "store" / "qg";
  fs::create_directories(store);
  std::error_code noLinks;  // where making a link takes privileges
  fs::create_directory_symlink(store, fs::path(lord) / "QUARN", noLinks);
  if (noLinks) GTEST_SKIP() << "no directory links here";
  fs::create_directory_symlink(store, fs::path(lord) / "QG2", noLinks);
  fs::create_directory_symlink(store, fs::path(lord) / "quarn glix", noLinks);
  fs::create_directory_symlink(root / "store", fs::path(lord) / "STORE", noLinks);
  const std::string sep(1, PathSeparator());
  struct Case {
    const char* name;
    std::string startedDir;  // the module's directory as the program's path names it
    std::string line;
  } cases[] = {
      {"started through a link in LORD's directory", lord + "QUARN" + sep, "QUARN\\GLIX.EXE *"},
      {"started through a relative path", "QUARN" + sep, "QUARN\\GLIX.EXE *"},
      {"started through two steps inside", lord + "STORE" + sep + "qg" + sep, "STORE\\qg\\GLIX.EXE *"},
      {"started by its physical path: the shortest DOS name", store.string() + sep, "QG2\\GLIX.EXE *"},
      {"started through a name DOS has none for: the shortest DOS name", lord + "quarn glix" + sep, "QG2\\GLIX.EXE *"},
      {"started in the module's directory (./glixcfg)", "." + sep, "QG2\\GLIX.EXE *"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Directory module = OpenDir(store.string() + sep), lordDir = OpenDir(lord);
    const EntryCommand command = ModuleCommandLine(module, lordDir, c.startedDir);
    EXPECT_EQ(command.line, c.line);
    EXPECT_EQ(command.mount, "Mount LORD's directory " + lord + " (or one above it) as a DOS drive.");
    CloseDirectory(module);
    CloseDirectory(lordDir);
  }
  // No name inside LORD's directory leads there any more: the line climbs.
  for (const char* name : {"QUARN", "QG2", "quarn glix", "STORE"}) fs::remove(fs::path(lord) / name);
  Directory module = OpenDir(store.string() + sep), lordDir = OpenDir(lord);
  const EntryCommand command = ModuleCommandLine(module, lordDir, lord + "QUARN" + sep);
  EXPECT_EQ(command.line, "..\\..\\store\\qg\\GLIX.EXE *");
  EXPECT_EQ(command.mount, "Mount " + root.string() + sep +
                               " (or one above it) as one DOS drive: the line climbs out of LORD's directory.");
  CloseDirectory(module);
  CloseDirectory(lordDir);
}

// The module's parent, for "../" in the field and its proposal, is the
// parent of the path the program was started through where that path leads
// to the module's directory: LORD's, for a link QG in LORD's directory. A
// text climbing further goes up that path's steps too; the climb tells
// where it went and where the directory itself would have led.
TEST_F(Install, TheParentIsTheOneTheProgramWasStartedThrough) {
  const fs::path store = root / "store" / "qg";
  fs::create_directories(store);
  std::error_code noLinks;
  fs::create_directory_symlink(store, fs::path(lord) / "QG", noLinks);
  if (noLinks) GTEST_SKIP() << "no directory links here";
  MakeLord();
  const std::string sep(1, PathSeparator());
  const std::string games = (root / "Games").string() + sep, stored = (root / "store").string() + sep;
  struct Case {
    const char* name;
    std::string startedDir;
    std::string typed;
    std::string reached;   // the full path of the directory opened; empty: none
    std::string named;     // the climb's named path
    std::string arrived;   // where its parent steps went
    std::string physical;  // where they go from the directory itself
    bool throughNamed;
  } cases[] = {
      {"started through the link", lord + "QG" + sep, ".." + sep, lord, lord + "QG" + sep, lord, stored, true},
      {"..", lord + "QG" + sep, "..", lord, lord + "QG" + sep, lord, stored, true},
      {"a step below the parent", lord + "QG" + sep, ".." + sep + "qg" + sep, lord + "qg" + sep, lord + "QG" + sep,
       lord, stored, true},
      {"separators doubled", lord + "QG" + sep, ".." + sep + sep, lord, lord + "QG" + sep, lord, stored, true},
      {"two steps up", lord + "QG" + sep, ".." + sep + ".." + sep, games, lord + "QG" + sep, games, root.string() + sep,
       true},
      {"started by the physical path", store.string() + sep, ".." + sep, stored, store.string() + sep, stored, stored,
       true},
      {"started as ./glixcfg: nothing named", "." + sep, ".." + sep, stored, "", "", "", false},
      {"a path that does not lead to the module", lord + "qg" + sep, ".." + sep, stored, lord + "qg" + sep, stored,
       stored, false},
      {"no climb", lord + "QG" + sep, "..qg", "", "", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseModuleDir(store.string() + sep);
    run.StartedDir = c.startedDir;
    run.GameDir = Short(c.typed);
    const bool opened = OpenLordDirectory(run);
    EXPECT_EQ(opened, !c.reached.empty());
    std::string full;
    if (opened) {
      EXPECT_TRUE(DirectoryFullPath(run.LordDir, full));
    }
    EXPECT_EQ(full, c.reached);
    EXPECT_EQ(run.LordClimb.named, c.named);
    EXPECT_EQ(run.LordClimb.arrived, c.arrived);
    EXPECT_EQ(run.LordClimb.physical, c.physical);
    EXPECT_EQ(run.LordClimb.throughNamed, c.throughNamed);
    CloseDirectory(run.LordDir);
  }
}

TEST_F(Install, CommandLineFollowsTheLayout) {
  struct Case {
    const char* name;
    std::string moduleDir;
    std::string expected;
  } cases[] = {
      {"LORD's own directory", "", "GLIX.EXE *"},
      {"a subdirectory", "qg/", "qg\\GLIX.EXE *"},
      {"beside LORD", "../Quarn/", "..\\Quarn\\GLIX.EXE *"},
  };
  fs::create_directory(root / "Games" / "Quarn");
  // The line of the module in moduleDir for LORD in lordDir, both opened.
  auto lineFor = [](const std::string& moduleDir, const std::string& lordDir) {
    Directory module = OpenDir(moduleDir), lord = OpenDir(lordDir);
    const std::string line = ModuleCommandLine(module, lord, "").line;
    CloseDirectory(module);
    CloseDirectory(lord);
    return line;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lineFor(lord + c.moduleDir, lord), c.expected);
  }
  // LORD's directory reached through a link, and as the working directory.
  std::error_code noLinks;  // where making a link takes privileges
  fs::create_directory_symlink(lord, root / "link", noLinks);
  if (!noLinks) {
    EXPECT_EQ(lineFor(module, (root / "link").string() + "/./"), "qg\\GLIX.EXE *");
  }
  fs::current_path(lord);
  EXPECT_EQ(lineFor(module, ""), "qg\\GLIX.EXE *");
}

// LORD's registry as LORD ships it, comments only with LF ends: the entry
// follows the last comment at once. An empty line there would be read as an
// entry's first line, and the module's two lines out of step.
TEST_F(Install, OntoLordsOwnRegistryTheEntryFollowsTheComments) {
  const std::string shipped =
      ";-=-=-=-= LORD'S INTERNAL 3RD PARTY SOFTWARE OPTION =-=-=-\n;Example of correct usage:\n"
      ";C:\\LORD\\3RD\\PROGRAM.EXE <PARMS>\n;`9Name `3As `3It `2Appears `%to `2Users\n";
  MakeLord(shipped);
  EXPECT_EQ(Installing(run, Typed(lord) + "n "), MenuOutcome::LeaveProgram) << ScreenDump();
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), shipped + Crlf({"qg\\GLIX.EXE *", DisplayNameLine}));
}

#ifndef _WIN32  // a file held open renamed over: POSIX
// Another program puts a new registry in place while the entry is being
// appended: the entry is not in the file LORD reads, so the install says
// so and announces nothing.
TEST_F(Install, ARegistryReplacedWhileTheEntryIsAppendedIsReportedAndNothingAnnounced) {
  MakeLord();
  const std::string replacement = Crlf({"; put in place by another program", "C:\\Y\\B.EXE *", "`%Area B"});
  // The second write of the install: the first is GLIXCFG.CFG's.
  InjectFileAction("write", 2, [&] {
    Write(lord + "3RDPARTY.NEW", replacement);
    fs::rename(lord + "3RDPARTY.NEW", lord + "3RDPARTY.DAT");
  });
  EXPECT_EQ(Installing(run, Typed(lord) + " "), MenuOutcome::BackToMenu) << ScreenDump();
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), replacement);
  EXPECT_EQ(Read(lord + "LOGNOW.TXT"), Crlf({"  `2Old news."}));
  EXPECT_EQ(Read(lord + "bar.txt"), BarLines(1, 18));
  EXPECT_THAT(Transcript(), HasSubstr("  Appending Line 2: The Quarn Glix\r\n\r\n  ACK!\r\n\r\n"
                                      "  Another program put a new 3RDPARTY.DAT in place while the entry was\r\n"
                                      "  being appended, so The Quarn Glix is not registered.  Please install\r\n"
                                      "  again.\r\n\r\n<MORE>"))
      << ScreenDump();
  EXPECT_THAT(Transcript(), Not(HasSubstr("May I announce")));
}
#endif

// Once the entry is in place, a failure says what it leaves done; before,
// there is nothing to say.
TEST_F(Install, AFailureWhileAnnouncingSaysTheEntryIsRegistered) {
  // The news item went in before the bar's rotation failed.
  const std::string note =
      "The Quarn Glix is registered in 3RDPARTY.DAT and its news item is in LOGNOW.TXT, "
      "but the bar message was not posted.";
  struct Case {
    const char* name;
    int create;  // the creation refused: GLIXCFG.CFG's temporary file is the first
    std::string place;
    bool noted;
  } cases[] = {
      {"remembering the directory", 1, "create of " + module + "GLIXCFG.TMP", false},
      {"rotating the bar", 2, "create of " + lord + "BAR1.BAK", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLord();
    fs::remove(module + "GLIXCFG.CFG");
    Restart();
    QueueKeys(Typed(lord) + "y");
    InjectFileFault("create", c.create, FileFaultAction::Fail, EACCES);
    EXPECT_EQ(ExitCodeOf([&] { InstallModule(run); }), 5);
    // The report, then what it means in words, then the note if any.
    std::string report = "Runtime error 5 at " + c.place + ".\r\n";
    for (const std::string& line :
         WrappedLines(DosErrorAdvice({5, c.place, RunningUserName(), FailureCause::Permission})))
      report += line + "\r\n";
    EXPECT_THAT(Transcript(), HasSubstr(report)) << ScreenDump();
    if (c.noted) {
      std::string noteLines;
      for (const std::string& line : WrappedLines(note)) noteLines += line + "\r\n";
      EXPECT_THAT(Transcript(), HasSubstr(report + noteLines)) << ScreenDump();
      EXPECT_THAT(Read(lord + "LOGNOW.TXT"), HasSubstr("Read all about it")) << "the note is true of the files";
    } else {
      EXPECT_THAT(Transcript(), Not(HasSubstr("registered in 3RDPARTY.DAT"))) << ScreenDump();
    }
  }
}

#ifndef _WIN32  // names of UTF-8 bytes
// Typed in code page 437, a directory's name goes to the system as the
// UTF-8 of its glyphs, whatever else those bytes could be read as: E2 82 A4
// is "Γéñ", though as UTF-8 it would be a lira sign, which code page 437
// lacks.
TEST_F(Install, ADirectoryTypedInCodePage437IsFoundUnderItsSystemName) {
  const std::string games = (root / "Games").string() + "/";
  lord = games + "\xce\x93\xc3\xa9\xc3\xb1/";  // "Γéñ" on the disk
  fs::create_directories(lord + "qg");
  Write(lord + "qg/GLIX.EXE", "MZ");
  MakeLord();
  UseModuleDir(lord + "qg/");
  const std::string typed = games + "\xe2\x82\xa4/";
  EXPECT_EQ(Installing(run, Typed(typed) + "n "), MenuOutcome::LeaveProgram) << ScreenDump();
  EXPECT_THAT(Transcript(), HasSubstr("That path is....VERIFIED!")) << ScreenDump();
  EXPECT_THAT(Transcript(), HasSubstr("  Opening " + typed + "3RDPARTY.DAT...")) << ScreenDump();
  EXPECT_EQ(Read(lord + "3RDPARTY.DAT"), OtherModule + Crlf({"qg\\GLIX.EXE *", DisplayNameLine}));
  EXPECT_EQ(Read(lord + "qg/GLIXCFG.CFG"), typed + "\r\n") << "remembered as typed";
}
#endif

}  // namespace
