// The runtime on hooks of the test's own, with no console: the fatal
// error's report is its lines handed to the report hook, then the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/hooks.h"
#include "runtime/runtime.h"
#include "text/dos_numbers.h"

namespace {

struct Ended {
  int code;
  EndKind kind;
  std::string farewell;
};

std::vector<std::string> reported;

void throwEnded(int code, EndKind kind, const std::string& farewell) { throw Ended{code, kind, farewell}; }
void keepLine(const std::string& line) { reported.push_back(line); }
// The program's words are the app's; the runtime only places them.
std::string adviceFor(const FatalErrorFacts& facts) {
  return "error " + std::to_string(facts.number) + " for " + facts.user + "\nat " + facts.place;
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reported.clear();
    SetRuntimeHooks({.end = throwEnded, .milliseconds = nullptr, .sleep = nullptr});
    SetFatalErrorReport(keepLine);
    SetFatalErrorAdvice(adviceFor);
    SetFatalErrorNote("");
  }
  void TearDown() override {
    SetRuntimeHooks({});
    SetFatalErrorReport(nullptr);
    SetFatalErrorAdvice(nullptr);
    SetFatalErrorNote("");
    SetFatalErrorAnswer(nullptr);
  }
};

// The report, the advice (its lines as it gives them) and the note stand a
// line each; a note set back to "" adds none.
TEST_F(RuntimeTest, TheFatalErrorReportsALineEachThenEndsLeavingTheScreen) {
  const std::string note = "The Quarn Glix is registered in 3RDPARTY.DAT, but not announced.";
  struct Case {
    const char* name;
    int number;
    std::string note;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"with a note",
       DosAccessDenied,
       note,
       {RuntimeErrorReport(DosAccessDenied, "open of LORD/3RDPARTY.DAT"), "error 5 for sysop",
        "at open of LORD/3RDPARTY.DAT", note}},
      {"the note cleared",
       DosAccessDenied,
       "",
       {RuntimeErrorReport(DosAccessDenied, "open of LORD/3RDPARTY.DAT"), "error 5 for sysop",
        "at open of LORD/3RDPARTY.DAT"}},
  };
  for (const Case& c : cases) {
    reported.clear();
    SetFatalErrorNote(note);
    SetFatalErrorNote(c.note);
    try {
      FatalIoError(c.number, "open of LORD/3RDPARTY.DAT", "sysop");
      FAIL() << c.name << ": FatalIoError came back";
    } catch (const Ended& end) {
      EXPECT_EQ(end.code, c.number) << c.name;
      EXPECT_EQ(end.kind, EndKind::LeftShowing) << c.name;
      EXPECT_EQ(end.farewell, "") << c.name;
    }
    EXPECT_EQ(reported, c.lines) << c.name;
  }
}

// The note and the advice wrap within 79 characters at spaces; a path longer
// than a line breaks at its separators, a name longer than a line where the
// line ends.
TEST_F(RuntimeTest, TheWordsUnderTheReportFitTheRows) {
  const std::string a(50, 'a'), b(50, 'b'), p(100, 'p');
  struct Case {
    std::string path;
    std::vector<std::string> lines;  // the note's
  } cases[] = {
      {"/srv/" + a + "/" + b + "/",
       {"The way to LORD's directory goes through /srv/", a + "/", b + "/ which is nobody's to", "change."}},
      {"/" + p + "/",
       {"The way to LORD's directory goes through /", p.substr(0, 79),
        p.substr(79) + "/ which is nobody's to change."}},
  };
  for (const Case& c : cases) {
    reported.clear();
    SetFatalErrorNote("The way to LORD's directory goes through " + c.path + " which is nobody's to change.");
    try {
      FatalIoError(DosAccessDenied, "open of LORD/3RDPARTY.DAT", "sysop");
    } catch (const Ended&) {
    }
    SetFatalErrorNote("");
    std::vector<std::string> expected = {RuntimeErrorReport(DosAccessDenied, "open of LORD/3RDPARTY.DAT"),
                                         "error 5 for sysop", "at open of LORD/3RDPARTY.DAT"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(reported, expected) << c.path;
  }
}

// An answer set (status's, on standard output) comes after the report, with
// its first line, and before the end; cleared, it comes no more.
void keepAnswer(const std::string& report) { reported.push_back("answer: " + report); }

TEST_F(RuntimeTest, TheFatalErrorsAnswerComesAfterTheReportAndBeforeTheEnd) {
  const std::string first = RuntimeErrorReport(DosAccessDenied, "read of LORD/3RDPARTY.DAT");
  for (const bool set : {true, false}) {
    reported.clear();
    SetFatalErrorAnswer(keepAnswer);
    if (!set) SetFatalErrorAnswer(nullptr);
    std::vector<std::string> atEnd;
    try {
      FatalIoError(DosAccessDenied, "read of LORD/3RDPARTY.DAT", "sysop");
    } catch (const Ended& end) {
      atEnd = reported;
      EXPECT_EQ(end.code, DosAccessDenied);
    }
    std::vector<std::string> expected{first, "error 5 for sysop", "at read of LORD/3RDPARTY.DAT"};
    if (set) expected.push_back("answer: " + first);
    EXPECT_EQ(atEnd, expected) << (set ? "set" : "cleared");
  }
}

TEST_F(RuntimeTest, TheEndHandsItsCodeKindAndFarewellToTheHook) {
  try {
    EndProgram(ExitInputEnded, EndKind::Restored, "bye");
    FAIL() << "EndProgram came back";
  } catch (const Ended& end) {
    EXPECT_EQ(end.code, ExitInputEnded);
    EXPECT_EQ(end.kind, EndKind::Restored);
    EXPECT_EQ(end.farewell, "bye");
  }
  EXPECT_TRUE(reported.empty());
}

// Before anything has set the hooks, the program still ends with the code.
TEST(RuntimeWithoutHooks, EndsWithTheErrorsCode) {
  EXPECT_EXIT(FatalIoError(DosAccessDenied, "open of LORD/3RDPARTY.DAT", "sysop"), ::testing::ExitedWithCode(5), "");
}

}  // namespace
