// The runtime errors' words.
#include "text/dos_numbers.h"

#include <algorithm>

std::string RuntimeErrorReport(int number, const std::string& place) {
  return "Runtime error " + std::to_string(number) + " at " + place + ".";
}

std::vector<std::string> ReportWordLines(const std::string& words, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at <= words.size()) {
    const std::size_t end = std::min(words.find_first_of(" \n", at), words.size());
    const std::string word = words.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
    if (end == words.size() || words[end] == '\n') {
      lines.push_back(line);
      line.clear();
    }
    at = end + 1;
  }
  return lines;
}

std::string TerminalOutputFailedReport() { return RuntimeErrorReport(DosDiskFull, "terminal output") + "\n"; }

std::string NoKeysReport() { return "glixcfg: no keys and no terminal; try glixcfg install, uninstall or status.\n"; }

// Before any screen there is no place to name, only what was missing.
std::string ScreenMemoryMissingReport() {
  return "Runtime error " + std::to_string(DosHeapOverflow) + ": not enough memory for the screen.\n";
}
