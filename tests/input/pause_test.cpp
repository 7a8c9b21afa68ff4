// The "<MORE>" pause, the progress dots and the waits, on
// the in-memory console's virtual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "input/pause.h"
#include "output/writer.h"
#include "runtime/clock.h"
#include "support/memory_console.h"

namespace {

constexpr std::uint8_t Green = 0x02;
constexpr std::uint8_t GreenOnBlue = 0x12;

// Cells of one row from a column on, as text.
std::string Cells(int column, int row, int count) { return RowText(row).substr(column - 1, count); }

TEST(PauseMore, ShowsGreenPromptWhileWaiting) {
  StartMemoryConsole();
  MoveCursor(1, 5);
  // No key comes: the program ends inside the wait, with the prompt showing.
  EXPECT_EQ(ExitCodeOf(PauseMore), ExitInputEnded);
  EXPECT_EQ(Cells(1, 5, 7), "<MORE> ");
  for (int column = 1; column <= 6; ++column) EXPECT_EQ(CellAttr(column, 5), Green) << column;
  EXPECT_EQ(CursorColumn(), 7);
}

TEST(PauseMore, KeyErasesPromptAndLeavesGreen) {
  StartMemoryConsole("x");
  MoveCursor(1, 5);
  PauseMore();
  EXPECT_EQ(Cells(1, 5, 6), "      ");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_TRUE(MemoryConsoleLog().ends_with("<MORE>\b\b\b\b\b\b      \b\b\b\b\b\b"));
  WriteCodes("next");
  for (int column = 1; column <= 4; ++column) EXPECT_EQ(CellAttr(column, 5), Green) << column;
}

TEST(PauseMore, MidLineKeepsTheTextBeforeAndTheBackground) {
  StartMemoryConsole("x");
  WriteCodes("`r1`%Done.");
  PauseMore();
  EXPECT_EQ(Cells(1, 1, 12), "Done.       ");
  EXPECT_EQ(CursorColumn(), 6);
  for (int column = 6; column <= 11; ++column) EXPECT_EQ(CellAttr(column, 1), GreenOnBlue) << column;
}

TEST(PauseMore, ExtendedKeyLeavesNothingBehind) {
  for (const std::string& key : {KeyUp, KeyF1, KeyDel}) {
    StartMemoryConsole(key + "Z");
    PauseMore();
    EXPECT_EQ(QueuedKeyCount(), 1);
    EXPECT_EQ(NextKey(), 'Z');
  }
}

// The dots read no key, so one typed before they end is left for the pause
// that follows, which then ends at once.
TEST(ProgressDots, LeaveAKeyTypedMeanwhileToEndTheNextPause) {
  StartMemoryConsole("k");
  WriteCodes("  `2That path is");
  ProgressDots();
  EXPECT_EQ(QueuedKeyCount(), 1) << "the wait read a key";
  const std::int64_t before = VirtualMilliseconds();
  PauseMore();
  EXPECT_EQ(QueuedKeyCount(), 0);
  EXPECT_EQ(VirtualMilliseconds(), before);
}

TEST(ProgressDots, ThreeDotsEachAfterAWait) {
  StartMemoryConsole();
  WriteCodes("Examining");
  const std::int64_t before = VirtualMilliseconds();
  ProgressDots();
  EXPECT_EQ(VirtualMilliseconds() - before, 3 * 110);
  EXPECT_EQ(Cells(1, 1, 13), "Examining... ");
  EXPECT_EQ(CursorRow(), 1);
}

TEST(DelayHundredths, NothingOrLessReturnsAtOnce) {
  for (std::int32_t n : {0, -5, INT32_MIN}) {
    StartMemoryConsole("q");
    const std::int64_t before = VirtualMilliseconds();
    DelayHundredths(n);
    EXPECT_EQ(VirtualMilliseconds(), before) << n;
    EXPECT_EQ(QueuedKeyCount(), 1) << n;
  }
}

TEST(DelayHundredths, LastsNPlusOneHundredthsAndReadsNoKey) {
  for (std::int32_t n : {1, 10, 20, 40, 6000, 100000}) {
    StartMemoryConsole("q");
    const std::int64_t before = VirtualMilliseconds();
    DelayHundredths(n);
    EXPECT_EQ(VirtualMilliseconds() - before, (static_cast<std::int64_t>(n) + 1) * 10) << n;
    EXPECT_EQ(QueuedKeyCount(), 1) << n;
  }
}

}  // namespace
