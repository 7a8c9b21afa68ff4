// Directory texts and the registry entry's command line.
#include "app/command_line.h"

#include <algorithm>
#include <vector>

namespace {

const std::string ProgramWord = "GLIX.EXE *";

bool isSeparator(char ch, char separator) { return ch == separator || (separator == '\\' && ch == '/'); }

// The names of a path's steps. On Windows the first one is the drive ("C:")
// or the server of a network path; on POSIX paths start at the root, which
// yields no step of its own.
std::vector<std::string> stepsOf(const std::string& path, char separator) {
  std::vector<std::string> steps;
  std::string step;
  for (char ch : path) {
    if (isSeparator(ch, separator)) {
      if (!step.empty()) steps.push_back(step);
      step.clear();
    } else {
      step.push_back(ch);
    }
  }
  if (!step.empty()) steps.push_back(step);
  return steps;
}

bool sameName(const std::string& a, const std::string& b, bool ignoreCase) {
  return ignoreCase ? UpperText(a) == UpperText(b) : a == b;
}

}  // namespace

ShortText TypedDirectory(const ShortText& typed, bool namesIgnoreCase, char separator) {
  ShortText dir = namesIgnoreCase ? UpperText(typed) : typed;
  if (!dir.empty() && !isSeparator(dir.back(), separator)) dir.push_back(separator);
  return dir;
}

ShortText CommandLineFor(const std::string& moduleDir, const std::string& lordDir, const std::string& shortModuleDir,
                         char separator, bool namesIgnoreCase) {
  const std::vector<std::string> module = stepsOf(moduleDir, separator);
  const std::vector<std::string> lord = stepsOf(lordDir, separator);
  auto [moduleLeft, lordLeft] = std::mismatch(module.begin(), module.end(), lord.begin(), lord.end(),
                                              [&](const std::string& a, const std::string& b) {
                                                return sameName(a, b, namesIgnoreCase);
                                              });
  const bool windows = separator == '\\';
  const bool belowLord = lordLeft == lord.end();
  // Another drive shares nothing with LORD's directory, so the absolute form
  // is the only one there is.
  const bool otherDrive = windows && moduleLeft == module.begin();

  std::string line;
  if (windows && (otherDrive || !belowLord)) {
    line = shortModuleDir;
    std::replace(line.begin(), line.end(), '/', '\\');
    if (line.empty() || line.back() != '\\') line.push_back('\\');
    return Short(line + ProgramWord);
  }
  for (auto step = lordLeft; step != lord.end(); ++step) line += "..\\";
  for (auto step = moduleLeft; step != module.end(); ++step) line += *step + "\\";
  return Short(line + ProgramWord);
}
