#include "text/lines.h"

std::size_t LineEndIn(std::string_view bytes, std::size_t from) {
  // A plain scan: find_first_of looks each byte up in the set of two.
  std::size_t end = from;
  while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
  return end;
}

std::string TextLinesBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes.append(line).append("\r\n");
  return bytes;
}
