// The running program's path and the working directory, on POSIX systems.
#include <limits.h>
#include <unistd.h>

#include <vector>

#include "platform/cp437.h"
#include "platform/process.h"

std::string ProgramPath() {
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return SystemNameToCp437(std::string(buffer.data(), static_cast<std::size_t>(length)));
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
