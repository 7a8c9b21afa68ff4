// The running program's path and its user, on POSIX systems.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "system/paths.h"
#include "system/process.h"

std::string ProgramImagePath() {
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

namespace {

// A small file of the system's read whole, up to the first stop byte when
// one is given; empty when it cannot be read. Read with the system's calls:
// a C++ file stream would bring in the locale machinery, most of the
// program's memory.
std::string systemFile(const char* path, int stop = -1) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return {};
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(file, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const auto size = static_cast<std::size_t>(got);
    const char* end = stop < 0 ? nullptr : static_cast<const char*>(std::memchr(buffer, stop, size));
    text.append(buffer, end ? static_cast<std::size_t>(end - buffer) : size);
    if (end) break;
  }
  close(file);
  return text;
}

// Argument 0, as the program was started; empty when unknown.
std::string argumentZero() { return systemFile("/proc/self/cmdline", '\0'); }

}  // namespace

namespace {

// Whether path leads to the very file running.
bool leadsToRunningFile(const std::string& path) {
  struct stat named, running;
  return stat(path.c_str(), &named) == 0 && stat("/proc/self/exe", &running) == 0 && named.st_dev == running.st_dev &&
         named.st_ino == running.st_ino;
}

}  // namespace

std::string WorkingDirectoryAsNamed() {
  const char* named = std::getenv("PWD");
  if (!named || named[0] != '/') return {};
  // PWD is whatever the starter left: it counts only when it names the very
  // directory the program works in.
  struct stat there, here;
  if (stat(named, &there) != 0 || stat(".", &here) != 0 || there.st_dev != here.st_dev || there.st_ino != here.st_ino)
    return {};
  return PathFromNamedDirectory(named, "");
}

std::string ProgramPath() {
  const std::string start = argumentZero();
  // Without a slash the name was looked up in PATH: the running file is it.
  if (start.find('/') == std::string::npos) return ProgramImagePath();
  // A relative argument 0 is taken from the working directory as the shell
  // names it (LORD/QG with QG a link), when it still leads there.
  const std::string named = start[0] == '/' ? std::string() : WorkingDirectoryAsNamed();
  if (!named.empty()) {
    const std::string path = PathFromNamedDirectory(named, start);
    if (leadsToRunningFile(path)) return path;
  }
  // Argument 0 is whatever the starter chose: it counts only when it leads
  // to the very file running.
  if (!leadsToRunningFile(start)) return ProgramImagePath();
  // "." steps say nothing ("./glixcfg"); ".." ones stay, as a link before
  // them would change where they lead.
  std::string path = start;
  for (std::size_t at; (at = path.find("/./")) != std::string::npos;) path.erase(at, 2);
  if (path.rfind("./", 0) == 0 && path.size() > 2) path.erase(0, 2);
  return path;
}

namespace {

// The fields of the user database's line (/etc/passwd) of the user id
// (the one the program runs as by default): read directly, as a statically
// linked program has no name service to ask. Empty when there is none.
std::vector<std::string> userEntry(uid_t id = geteuid()) {
  const std::string text = systemFile("/etc/passwd");
  const std::string uid = std::to_string(id);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    for (std::size_t from = at;;) {
      const std::size_t colon = text.find(':', from);
      if (colon == std::string::npos || colon > end) {
        fields.push_back(text.substr(from, end - from));
        break;
      }
      fields.push_back(text.substr(from, colon - from));
      from = colon + 1;
    }
    if (fields.size() >= 6 && fields[2] == uid) return fields;
    at = end + 1;
  }
  return {};
}

}  // namespace

std::string RunningUserName() {
  const std::vector<std::string> entry = userEntry();
  if (!entry.empty() && !entry[0].empty()) return entry[0];
  return "user " + std::to_string(geteuid());
}

std::string UserNameOf(unsigned id) {
  const std::vector<std::string> entry = userEntry(static_cast<uid_t>(id));
  if (!entry.empty() && !entry[0].empty()) return entry[0];
  return "user " + std::to_string(id);
}

std::string HomeDirectory() {
  const std::vector<std::string> entry = userEntry();
  if (entry.size() < 6 || entry[5].empty() || entry[5][0] != '/') return {};
  std::string home = entry[5];
  if (home.back() != '/') home.push_back('/');
  return home;
}
