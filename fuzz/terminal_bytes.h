// What a terminal may be sent: the drawing sequences of the console's own
// renderer and the text of the cells, never a sequence that could change the
// terminal's title, reset it, touch the clipboard or open a hyperlink.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The control sequences a renderer of the grid needs: cursor moves and
// positions, colours, erasing, the cursor's shape and visibility, screen
// modes (alternate screen, autowrap) and the scroll region's reset; the
// cells' text as UTF-8; line ends and the bell. Returns
// an empty text when the bytes hold nothing else, or what was found.
inline std::string ForeignTerminalBytes(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const auto where = [](std::size_t i) { return " at byte " + std::to_string(i); };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char ch = at(i);
    if (ch == 0x1b) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return "escape not starting a CSI" + where(i);
      std::size_t j = i + 2;
      const bool isPrivate = j < bytes.size() && bytes[j] == '?';
      while (j < bytes.size() && ((at(j) >= '0' && at(j) <= '9') || at(j) == ';' || at(j) == '?')) ++j;
      if (j < bytes.size() && bytes[j] == ' ') ++j;  // DECSCUSR: CSI n SP q
      if (j >= bytes.size()) return "unfinished CSI" + where(i);
      // CSI ? n c is the Linux console's cursor shape; a plain CSI c would
      // ask the terminal for an answer on the keyboard line.
      const bool allowed = std::string_view("ABCDGHJKXdfhlmqr").find(bytes[j]) != std::string_view::npos ||
                           (bytes[j] == 'c' && isPrivate);
      if (!allowed) return std::string("CSI ending in '") + bytes[j] + "'" + where(i);
      i = j + 1;
    } else if (ch < 0x20 || ch == 0x7f) {
      if (ch != '\r' && ch != '\n' && ch != 0x07) return "control character " + std::to_string(ch) + where(i);
      ++i;
    } else if (ch < 0x80) {
      ++i;
    } else {
      // UTF-8 text: well formed, and no C1 control (U+0080 to U+009F).
      std::size_t length = ch >= 0xf0 ? 4 : ch >= 0xe0 ? 3 : ch >= 0xc0 ? 2 : 0;
      if (length == 0 || ch > 0xf4 || i + length > bytes.size()) return "broken UTF-8" + where(i);
      unsigned long point = ch & (0x7f >> length);
      for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xc0) != 0x80) return "broken UTF-8" + where(i);
        point = point << 6 | (at(i + k) & 0x3f);
      }
      const unsigned long least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return "broken UTF-8" + where(i);
      if (point < 0xa0) return "C1 control" + where(i);
      i += length;
    }
  }
  return "";
}
