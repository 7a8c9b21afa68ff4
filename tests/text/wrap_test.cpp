// Lines that fit the screen: breaks at spaces, then at path separators,
// then at the edge; colour codes take no column; indents carried on.
#include "text/wrap.h"

#include <gtest/gtest.h>

namespace {

TEST(WrappedLines, BreakWhereAReaderExpects) {
  struct Case {
    const char* what;
    std::string words;
    // Most columns a line may take, inclusive: "ab.  cd" has 7 characters and stays whole at 7,
    // but breaks at 4.
    std::size_t width;
    // When true, a backtick and the character after it count as zero columns, so the 11 characters
    // of "  `%ab `0cd" fit a width of 7.
    bool codes;
    // Compared exactly, so spaces count: a carried indent must appear, spaces at a break must not,
    // and a separator stays on the line it ends.
    std::vector<std::string> lines;
  } cases[] = {
      {"short enough", "  a b c", 10, false, {"  a b c"}},
      {"at spaces, indented as the first", "  one two three four", 10, false, {"  one two", "  three", "  four"}},
      {"a double space at the break left out", "ab.  cd", 4, false, {"ab.", "cd"}},
      {"a double space kept inside", "ab.  cd", 7, false, {"ab.  cd"}},
      {"a line end ends a line", "ab\n  cd ef", 5, false, {"ab", "  cd", "  ef"}},
      {"an empty paragraph kept", "ab\n\ncd", 5, false, {"ab", "", "cd"}},
      {"a path that fits a line moves down whole", "in /x/yy/", 7, false, {"in", "/x/yy/"}},
      {"a longer path breaks at its separators", "in /aa/bb/cc/", 7, false, {"in /aa/", "bb/cc/"}},
      {"DOS separators too", "in C:\\AA\\BB\\", 7, false, {"in C:\\", "AA\\BB\\"}},
      {"a name longer than a line at the edge", "x abcdefghij", 4, false, {"x", "abcd", "efgh", "ij"}},
      {"codes take no column", "  `%ab `0cd", 7, true, {"  `%ab `0cd"}},
      {"codes move with their word", "  `%ab `0cd", 5, true, {"  `%ab", "  `0cd"}},
      {"a code never split from its letter", "`%a`0b`%c", 2, true, {"`%a`0b", "`%c"}},
      {"backticks count without codes", "`%ab", 3, false, {"`%a", "b"}},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed text tells which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(WrappedLines(c.words, c.width, c.codes), c.lines) << c.what;
}

}  // namespace
