#include "text/wrap.h"

#include <algorithm>

namespace {

// The columns text takes on the screen.
std::size_t columnsOf(const std::string& text, bool codes) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (codes && text[at] == '`' && at + 1 < text.size()) {
      ++at;
      continue;
    }
    ++columns;
  }
  return columns;
}

// How many bytes of word fit in room columns: up to and with the last path
// separator among them (atSeparator), else all that fit; a colour code is
// never split.
std::size_t fittingBytes(const std::string& word, std::size_t room, bool codes, bool& atSeparator) {
  std::size_t at = 0, columns = 0, shownEnd = 0, separatorEnd = 0;
  while (at < word.size() && columns < room) {
    if (codes && word[at] == '`' && at + 1 < word.size()) {
      at += 2;  // a code goes with the character after it
      continue;
    }
    ++columns;
    shownEnd = ++at;
    if (word[at - 1] == '/' || word[at - 1] == '\\') separatorEnd = at;
  }
  atSeparator = separatorEnd > 0;
  return atSeparator ? separatorEnd : shownEnd;
}

void wrapParagraph(const std::string& paragraph, std::size_t width, bool codes, std::vector<std::string>& lines) {
  std::size_t start = paragraph.find_first_not_of(' ');
  if (start == std::string::npos) start = paragraph.size();
  // An indent that leaves no room is no indent.
  const std::string indent = start < width ? paragraph.substr(0, start) : "";
  const std::size_t room = width - indent.size();
  std::string line;
  std::size_t columns = 0;
  const auto endLine = [&] {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(indent + line);
    line.clear();
    columns = 0;
  };
  for (std::size_t at = indent.size(); at <= paragraph.size();) {
    const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
    std::string word = paragraph.substr(at, end - at);
    std::size_t wordColumns = columnsOf(word, codes);
    if (columns > 0) {
      // A word that fits a line of its own moves down whole; a longer one
      // starts where the line stands, if there is room to.
      if (columns + 1 + wordColumns > room && (wordColumns <= room || columns + 1 >= room)) {
        endLine();
      } else {
        line += ' ';
        ++columns;
      }
    }
    // Longer than a line: as much as fits where the line stands, up to a
    // separator; cut at the edge only where a whole line holds none.
    while (columns + wordColumns > room) {
      bool atSeparator = false;
      const std::size_t bytes = fittingBytes(word, room - columns, codes, atSeparator);
      if (!atSeparator && columns > 0) {
        endLine();
        continue;
      }
      line += word.substr(0, bytes);
      word.erase(0, bytes);
      endLine();
      wordColumns = columnsOf(word, codes);
    }
    line += word;
    columns += wordColumns;
    at = end + 1;
  }
  endLine();
}

}  // namespace

std::vector<std::string> WrappedLines(const std::string& words, std::size_t width, bool codes) {
  std::vector<std::string> lines;
  if (width == 0) return {words};
  for (std::size_t at = 0; at <= words.size();) {
    const std::size_t end = std::min(words.find('\n', at), words.size());
    wrapParagraph(words.substr(at, end - at), width, codes, lines);
    at = end + 1;
  }
  return lines;
}
