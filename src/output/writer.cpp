// The colour-code writer.
#include "output/writer.h"

#include <cstdint>

#include "console/console.h"
#include "output/ansi.h"

namespace {

// The clear code: screen blanked in the current colours, the escape state
// dropped, then two empty lines so the next text stands on row 3.
void clearCode() {
  ClearScreen();
  ResetEscapeState();
  ConsoleLineEnd();
  ConsoleLineEnd();
}

// The backtick codes: what the character after a backtick does. Any
// other character is no code, and both vanish. "@" gives light blue like
// "9" (no code sets 12), "b" red blinking; the character after "r" is the
// background's.
enum class CodeAction { None, Foreground, Background, Clear };
struct BacktickCode {
  char code;
  CodeAction action;
  int colour;  // the foreground's
};
constexpr BacktickCode BacktickCodes[] = {
    {'1', CodeAction::Foreground, 1},  {'2', CodeAction::Foreground, 2},  {'3', CodeAction::Foreground, 3},
    {'4', CodeAction::Foreground, 4},  {'5', CodeAction::Foreground, 5},  {'6', CodeAction::Foreground, 6},
    {'7', CodeAction::Foreground, 7},  {'8', CodeAction::Foreground, 8},  {'9', CodeAction::Foreground, 9},
    {'0', CodeAction::Foreground, 10}, {'!', CodeAction::Foreground, 11}, {'@', CodeAction::Foreground, 9},
    {'#', CodeAction::Foreground, 13}, {'$', CodeAction::Foreground, 14}, {'%', CodeAction::Foreground, 15},
    {'b', CodeAction::Foreground, 20}, {'c', CodeAction::Clear, 0},       {'C', CodeAction::Clear, 0},
    {'r', CodeAction::Background, 0},
};

// The table by code character, for one look-up per code.
struct CodeIndex {
  BacktickCode byCharacter[256] = {};
  constexpr CodeIndex() {
    for (const BacktickCode& code : BacktickCodes) byCharacter[static_cast<std::uint8_t>(code.code)] = code;
  }
};
constexpr CodeIndex Codes;

const BacktickCode& codeOf(char ch) { return Codes.byCharacter[static_cast<std::uint8_t>(ch)]; }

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
      const BacktickCode& code = codeOf(text[++p]);
      if (code.action == CodeAction::Foreground) {
        SetTextColour(code.colour);
      } else if (code.action == CodeAction::Clear) {
        clearCode();
      } else if (code.action == CodeAction::Background) {
        if (p + 1 >= length) break;  // "`r" at the end changes nothing
        backgroundCode(text[++p]);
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

ShortText StripCodes(const ShortText& text) {
  ShortText result;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (text[p] == '`')
      ++p;  // the code's character goes with it; a backtick at the end goes alone
    else
      result.push_back(text[p]);
  }
  return result;
}
