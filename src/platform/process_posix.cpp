// The running program's path and the working directory, on POSIX systems.
#include <limits.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/cp437.h"
#include "platform/process.h"

std::string ProgramImagePath() {
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return SystemNameToCp437(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

namespace {

// Argument 0, as the program was started; empty when unknown.
std::string argumentZero() {
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string first;
  std::getline(cmdline, first, '\0');
  return first;
}

}  // namespace

std::string ProgramPath() {
  const std::string start = argumentZero();
  // Without a slash the name was looked up in PATH: the running file is it.
  if (start.find('/') == std::string::npos) return ProgramImagePath();
  std::string path = start;
  if (path[0] != '/') {
    const std::string dir = WorkingDirectory();
    if (dir.empty()) return ProgramImagePath();
    path = dir + path;
  }
  // "." steps say nothing ("./glixcfg"); ".." ones stay, as a link before
  // them would change where they lead.
  for (std::size_t at; (at = path.find("/./")) != std::string::npos;) path.erase(at, 2);
  return path;
}

std::string WorkingDirectory() {
  std::vector<char> buffer(PATH_MAX + 1);
  if (!getcwd(buffer.data(), buffer.size())) return {};
  std::string dir = SystemNameToCp437(buffer.data());
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

char PathSeparator() { return '/'; }
bool FileNamesIgnoreCase() { return false; }
