// Ctrl-Break at a key read: Ctrl-C typed, or the break the terminal
// signalled, ends the program with "^C" and exit code 255, as DOS does.
#include <gtest/gtest.h>

#include "console/attachment.h"
#include "support/memory_console.h"

namespace {

TEST(NextKey, CtrlBreakEndsTheProgramWithCaretC) {
  struct Case {
    const char* name;
    const char* keys;
    bool signalled;
  } cases[] = {
      {"Ctrl-C typed",
       "\x03"
       "a",
       false},
      {"the break signalled, keys still queued", "a", true},
  };
  for (const auto& c : cases) {
    StartMemoryConsole(c.keys);
    if (c.signalled) SignalBreak();
    EXPECT_EQ(ExitCodeOf([] { NextKey(); }), ExitBreak) << c.name;
    EXPECT_EQ(RowText(1).substr(0, 3), "^C ") << c.name;
  }
}

TEST(NextKey, KeysBeforeCtrlCAreGivenFirst) {
  StartMemoryConsole("ab\x03");
  EXPECT_EQ(NextKey(), 'a');
  EXPECT_EQ(NextKey(), 'b');
  EXPECT_EQ(ExitCodeOf([] { NextKey(); }), ExitBreak);
}

}  // namespace
