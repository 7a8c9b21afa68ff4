// The colour-code writer.
#include "output/writer.h"

#include <cstdint>

#include "output/ansi.h"
#include "platform/console.h"

namespace {

// The clear code: screen blanked in the current colours, the escape state
// dropped, then two empty lines so the next text stands on row 3.
void clearCode() {
  ClearScreen();
  ResetEscapeState();
  ConsoleLineEnd();
  ConsoleLineEnd();
}

// The character after a backtick, other than "r".
void foregroundCode(char code) {
  switch (code) {
    case '1': SetTextColour(1); break;
    case '2': SetTextColour(2); break;
    case '3': SetTextColour(3); break;
    case '4': SetTextColour(4); break;
    case '5': SetTextColour(5); break;
    case '6': SetTextColour(6); break;
    case '7': SetTextColour(7); break;
    case '8': SetTextColour(8); break;
    case '9': SetTextColour(9); break;
    case '0': SetTextColour(10); break;
    case '!': SetTextColour(11); break;
    case '@': SetTextColour(9); break;  // light blue, like "9"; nothing sets 12
    case '#': SetTextColour(13); break;
    case '$': SetTextColour(14); break;
    case '%': SetTextColour(15); break;
    case 'b': SetTextColour(20); break;  // red, blinking
    case 'c':
    case 'C': clearCode(); break;
    default: break;  // not a code: both characters vanish
  }
}

void backgroundCode(char code) {
  // "8" gives value 8, which shows as black; anything else changes nothing.
  if (code >= '0' && code <= '8') SetBackColour(code - '0');
}

}  // namespace

void WriteCodes(const ShortText& text) {
  ResetEscapeState();
  const std::size_t length = text.size();
  for (std::size_t p = 0; p < length; ++p) {
    const auto ch = static_cast<std::uint8_t>(text[p]);
    if (ch == 12) {
      ClearScreen();
    } else if (ch == 9) {
      ConsoleWrite(std::uint8_t{' '});
      while (CursorColumn() % 8 != 0) ConsoleWrite(std::uint8_t{' '});
    } else if (ch == 27) {
      BeginEscape();
    } else if (ch == '`') {
      if (p + 1 >= length) break;  // a trailing backtick is dropped
      const char code = text[++p];
      if (code == 'r') {
        if (p + 1 >= length) break;  // "`r" at the end changes nothing
        backgroundCode(text[++p]);
      } else {
        foregroundCode(code);
      }
    } else if (EscapeCollecting()) {
      CollectEscape(ch);
    } else {
      ConsoleWrite(ch);
    }
  }
}

void WriteCodesLn(const ShortText& text) {
  WriteCodes(text);
  ConsoleLineEnd();
}
