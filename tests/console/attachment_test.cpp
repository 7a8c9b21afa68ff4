// The console's side of the attachment: what it asks of whatever is attached,
// and when. A recording attachment stands in for the terminal.
#include <gtest/gtest.h>

#include <string>

#include "console/attachment.h"
#include "console/snapshot.h"
#include "runtime/clock.h"
#include "support/memory_console.h"

namespace {

std::string calls;       // what the console asked, in order
std::string keysToGive;  // handed over at the next waits, one each
bool inputEnds = false;  // a wait with nothing to give ends input
int foreignGrids = 0;    // calls handed a grid other than the console's

void noteGrid(const ConsoleGrid& grid) {
  if (&grid != &Screen) ++foreignGrids;
}

struct Ended {
  int code;
  std::string farewell;
};

void recordStart() { calls += "start "; }
void recordFlush(const ConsoleGrid& grid) {
  noteGrid(grid);
  calls += "flush ";
}
bool giveAKey(const ConsoleGrid& grid, int timeoutMs) {
  noteGrid(grid);
  calls += "wait(" + std::to_string(timeoutMs) + ") ";
  if (keysToGive.empty()) return !inputEnds;
  PushKeyCode(static_cast<std::uint8_t>(keysToGive.front()));
  keysToGive.erase(0, 1);
  return true;
}
void recordWritten(std::uint8_t ch) { calls += std::string("w") + static_cast<char>(ch) + " "; }
void recordBell() { calls += "bell "; }
void recordSaved(const ConsoleGrid& grid) {
  noteGrid(grid);
  calls += "saved ";
}
void throwEnded(const ConsoleGrid& grid, int code, EndKind, const std::string& farewell) {
  noteGrid(grid);
  throw Ended{code, farewell};
}
std::int64_t fixedMilliseconds() { return 4242; }
void recordSleep(const ConsoleGrid& grid, std::int64_t ms) {
  noteGrid(grid);
  calls += "sleep(" + std::to_string(ms) + ") ";
}

const ConsoleAttachment Recording = {
    .start = recordStart,
    .flush = recordFlush,
    .waitForInput = giveAKey,
    .written = recordWritten,
    .bell = recordBell,
    .screenSaved = recordSaved,
    .end = throwEnded,
    .milliseconds = fixedMilliseconds,
    .sleep = recordSleep,
};

class AttachmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    keysToGive.clear();
    inputEnds = false;
    foreignGrids = 0;
    AllocateSnapshot();
    AttachConsole(Recording);
    ConsoleStart();
  }
  // The next test's console is the in-memory one again.
  void TearDown() override { ResetMemoryConsole(); }
};

TEST_F(AttachmentTest, KeyReadFlushesAndWaitsUntilAKeyCame) {
  keysToGive = "x";
  EXPECT_EQ(NextKey(), 'x');
  EXPECT_EQ(calls, "start flush wait(-1) ");
}

TEST_F(AttachmentTest, InputEndingWhileAKeyIsAwaitedEndsTheProgram) {
  inputEnds = true;
  try {
    NextKey();
    FAIL() << "NextKey returned with no key";
  } catch (const Ended& end) {
    EXPECT_EQ(end.code, ExitInputEnded);
    EXPECT_EQ(end.farewell, "glixcfg: input ended while a key was awaited.");
  }
}

TEST_F(AttachmentTest, BytesWrittenReachItAndOnlyTheActedOnBellRings) {
  ConsoleWrite(std::string("a\a"));
  ConsoleWriteGlyph(7);
  EXPECT_EQ(calls, "start wa w\a bell w\a ");
  EXPECT_EQ(Screen.cells[0][0].ch, 'a');
  EXPECT_EQ(Screen.cells[0][1].ch, 7) << "the glyph goes into the grid";
}

TEST_F(AttachmentTest, ScreenSaveFlushAndClockAreItsOwn) {
  SaveScreen();
  ConsoleFlush();
  SleepMilliseconds(0);  // no wait at all
  SleepMilliseconds(30);
  EXPECT_EQ(calls, "start saved flush sleep(30) ");
  EXPECT_EQ(MonotonicMilliseconds(), 4242);
}

TEST_F(AttachmentTest, WhatItShowsIsHandedToItAsTheConsolesGrid) {
  keysToGive = "x";
  NextKey();
  SaveScreen();
  SleepMilliseconds(30);
  inputEnds = true;
  EXPECT_THROW(NextKey(), Ended);
  EXPECT_EQ(calls, "start flush wait(-1) saved sleep(30) flush wait(-1) ");
  EXPECT_EQ(foreignGrids, 0);
}

}  // namespace
