// Random texts broken into screen lines, with and without colour codes, at
// any width: every line fits the width as the writer shows it (its own
// reading of the codes), and nothing but blanks is lost or added.
//
// Input layout (FuzzedDataProvider): the width (1 to 100), whether codes
// count, then the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "output/writer.h"
#include "text/wrap.h"

namespace {

std::string withoutBlanks(const std::string& text) {
  std::string kept;
  for (char ch : text)
    if (ch != ' ' && ch != '\n') kept.push_back(ch);
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::size_t width = input.ConsumeIntegralInRange<std::size_t>(1, 100);
  const bool codes = input.ConsumeBool();
  const std::string text = input.ConsumeRemainingBytesAsString();
  const std::vector<std::string> lines = WrappedLines(text, width, codes);
  std::string joined;
  for (const std::string& line : lines) {
    // A lone backtick at a line's end is a column the writer may read as a
    // code with the next line's character; the wrapper counts it, so the
    // writer can only show fewer.
    const std::size_t shown = codes ? StripCodes(line).size() : line.size();
    Require(shown <= width, "a line wider than the width");
    joined += line;
  }
  Require(withoutBlanks(joined) == withoutBlanks(text), "the words changed");
  return 0;
}
