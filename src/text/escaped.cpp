// Terminal text: octal escapes for what a terminal would act on.
#include "text/escaped.h"

#include <cstdint>

#include "text/cp437.h"

namespace {

void octal(std::string& out, char byte) {
  const auto b = static_cast<std::uint8_t>(byte);
  out += '\\';
  out += static_cast<char>('0' + (b >> 6));
  out += static_cast<char>('0' + ((b >> 3) & 7));
  out += static_cast<char>('0' + (b & 7));
}

// How many bytes at at go out escaped: the whole character for a C1
// control, the one byte for a control or a byte that is no UTF-8; 0 for a
// character kept as it is, whose length is then in length.
std::size_t escapedAt(const std::string& text, std::size_t at, std::size_t& length) {
  char32_t ch = 0;
  length = Utf8CharAt(text, at, ch);
  if (length == 0) return 1;
  if ((ch < 0x20 && ch != '\t') || (ch >= 0x7F && ch < 0xA0)) return length;
  return 0;
}

}  // namespace

std::string EscapedText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    if (const std::size_t escaped = escapedAt(text, at, length)) {
      for (std::size_t k = 0; k < escaped; ++k) octal(out, text[at + k]);
      at += escaped;
      continue;
    }
    if (text[at] == '\\') {
      // A run of backslashes is doubled when what follows it would read as
      // an escape with them.
      std::size_t end = at;
      while (end < text.size() && text[end] == '\\') ++end;
      std::size_t unused = 0;
      const bool before = end < text.size() && ((text[end] >= '0' && text[end] <= '7') || escapedAt(text, end, unused));
      out.append((end - at) * (before ? 2 : 1), '\\');
      at = end;
      continue;
    }
    out.append(text, at, length);
    at += length;
  }
  return out;
}
