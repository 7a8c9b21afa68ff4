// The programs' attachments, without a terminal to draw on: the commands'
// console reports on standard error as the report is made, and the terminal
// hands the keys it decoded to the console and runs on the real clock.
#include <gtest/gtest.h>

#include <string>

#include "attachments/streams_console.h"
#include "attachments/terminal.h"
#include "console/attachment.h"
#include "console/console.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"

namespace {

TEST(StreamsConsole, AFatalErrorsReportGoesToStandardErrorLineByLine) {
  AttachConsole(StreamsConsole);
  ConsoleStart();
  SetFatalErrorAdvice([](const FatalErrorFacts& facts) { return facts.user + " may not change it."; });
  EXPECT_EXIT(FatalIoError(DosAccessDenied, "open of LORD/3RDPARTY.DAT", "sysop"), ::testing::ExitedWithCode(5),
              "glixcfg: Runtime error 5 at open of LORD/3RDPARTY.DAT\\.\nglixcfg: sysop may not change it");
}

// The report goes to standard error as it is made, not by way of the grid:
// what the grid holds is no part of it.
TEST(StreamsConsole, TheReportPassesTheGridBy) {
  AttachConsole(StreamsConsole);
  ConsoleStart();
  ConsoleWrite(std::string("in the grid"));
  EXPECT_EXIT(FatalIoError(DosAccessDenied, "open of LORD/3RDPARTY.DAT", "sysop"), ::testing::ExitedWithCode(5),
              "glixcfg: Runtime error 5 at open of LORD/3RDPARTY\\.DAT\\.\n");
}

TEST(StreamsConsole, ReadsNoKey) {
  AttachConsole(StreamsConsole);
  ConsoleStart();
  EXPECT_EXIT(NextKey(), ::testing::ExitedWithCode(ExitInputEnded), "glixcfg: input ended while a key was awaited\\.");
}

// Not started: the test's own terminal is left as it is.
TEST(TerminalConsole, HandsDecodedKeysToTheConsolesQueue) {
  AttachConsole(TerminalConsole);
  HandKeys(DecodedKeys{std::string("a\0H", 3), false});
  EXPECT_EQ(NextKey(), 'a');
  EXPECT_EQ(NextKey(), 0);
  EXPECT_EQ(NextKey(), 'H');
}

TEST(TerminalConsole, ACtrlBreakDecodedIsTheBreak) {
  AttachConsole(TerminalConsole);
  EXPECT_EXIT(
      {
        HandKeys(DecodedKeys{"", true});
        NextKey();
      },
      ::testing::ExitedWithCode(ExitBreak), "");
}

TEST(TerminalConsole, WaitsBeforeTheStartOnTheRealClock) {
  AttachConsole(TerminalConsole);
  const std::int64_t before = MonotonicMilliseconds();
  SleepMilliseconds(20);
  EXPECT_GE(MonotonicMilliseconds() - before, 20);
}

}  // namespace
