// Text for an operator's terminal: whatever bytes a line holds, it reaches
// the terminal as text, never as something the terminal acts on.
#pragma once

#include <string>

// The text with each byte the terminal could act on, or could not show,
// written as a backslash and three octal digits, as git quotes names: bytes
// 0-31 but the tab, 127, each byte of a C1 control's UTF-8 (U+0080-U+009F:
// "\302\233"), and each byte that is no UTF-8 (cut short, overlong, a
// surrogate, past Unicode). Other UTF-8 stays as it is. A backslash stays a
// backslash (Windows' paths are full of them) except where it could be read
// as the start of such an escape, before a digit 0-7 or an escaped byte, or
// before other backslashes that are: there it is doubled.
std::string EscapedText(const std::string& text);
