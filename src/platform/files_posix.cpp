// The file layer's system calls on POSIX systems, with errno turned into
// DOS error numbers.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/files_os.h"

namespace {

bool isDirectory(const std::string& path) {
  struct stat info;
  return stat(path.empty() ? "." : Cp437ToSystemName(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string directoryOf(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

int dosError(int error, const std::string& path, bool writing = false) {
  return DosErrorOfErrno(error, error == ENOENT && !isDirectory(directoryOf(path)), writing);
}

// Asks the fault seam; true (with errno set) when the operation is to fail.
bool faulted(const char* kind, const std::string& path, bool* shortWrite = nullptr) {
  FileFault fault = CheckFileFault(kind, path);
  switch (fault.action) {
    case FileFaultAction::None:
      return false;
    case FileFaultAction::Kill:
      raise(SIGKILL);
      return false;
    case FileFaultAction::ShortWrite:
      if (shortWrite) *shortWrite = true;
      return false;
    case FileFaultAction::Fail:
      errno = fault.osError;
      return true;
  }
  return false;
}

// Errors of handles are never about a missing path.
const std::string NoPath;

// The path each open handle was opened by, for the fault seam's trace.
std::unordered_map<int, std::string> openPaths;

const std::string& pathOf(OsFile file) { return openPaths[static_cast<int>(file)]; }

OsFile opened(int handle, const std::string& path) {
  openPaths[handle] = path;
  return handle;
}

int fd(OsFile file) { return static_cast<int>(file); }

}  // namespace

int OsEntryKind(const std::string& path, OsEntry& kind) {
  kind = OsEntry::Missing;
  if (faulted("stat", path)) return dosError(errno, path);
  struct stat info;
  if (lstat(Cp437ToSystemName(path).c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return 0;
    return dosError(errno, path);
  }
  kind = S_ISREG(info.st_mode) ? OsEntry::Regular : S_ISDIR(info.st_mode) ? OsEntry::Directory : OsEntry::Other;
  return 0;
}

int OsListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  const std::string path = dir.empty() ? std::string(".") : dir;
  if (faulted("list", path)) return dosError(errno, path + "/");
  DIR* stream = opendir(Cp437ToSystemName(path).c_str());
  if (!stream) return dosError(errno, path + "/");
  while (dirent* entry = readdir(stream)) {
    std::string name = SystemNameToCp437(entry->d_name);
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(stream);
  return 0;
}

int OsOpenRead(const std::string& path, OsFile& file) {
  file = NoOsFile;
  if (faulted("open", path)) return dosError(errno, path);
  // Non-blocking, so that a FIFO at the name cannot hold the program up.
  int handle = open(Cp437ToSystemName(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle < 0) return dosError(errno, path);
  struct stat info;
  if (fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(handle);
    return 5;
  }
  file = opened(handle, path);
  return 0;
}

int OsOpenUpdate(const std::string& path, OsFile& file) {
  file = NoOsFile;
  if (faulted("open", path)) return dosError(errno, path);
  int handle = open(Cp437ToSystemName(path).c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle < 0) return dosError(errno, path);
  file = opened(handle, path);
  return 0;
}

int OsCreateNew(const std::string& path, OsFile& file) {
  file = NoOsFile;
  if (faulted("create", path)) return dosError(errno, path, true);
  int handle = open(Cp437ToSystemName(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (handle < 0) return dosError(errno, path, true);
  file = opened(handle, path);
  return 0;
}

int OsRead(OsFile file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (faulted("read", pathOf(file))) return dosError(errno, NoPath);
  for (;;) {
    ssize_t n = pread(fd(file), buffer, size, static_cast<off_t>(offset));
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return dosError(errno, NoPath);
  }
}

int OsWrite(OsFile file, std::uint64_t offset, const char* data, std::size_t size, std::size_t& done) {
  done = 0;
  bool shortWrite = false;
  if (faulted("write", pathOf(file), &shortWrite)) return dosError(errno, NoPath, true);
  if (shortWrite) size /= 2;
  for (;;) {
    ssize_t n = pwrite(fd(file), data, size, static_cast<off_t>(offset));
    if (n >= 0) {
      done = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return dosError(errno, NoPath, true);
  }
}

int OsSize(OsFile file, std::uint64_t& size) {
  size = 0;
  if (faulted("size", pathOf(file))) return dosError(errno, NoPath);
  struct stat info;
  if (fstat(fd(file), &info) != 0) return dosError(errno, NoPath);
  size = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int OsTruncate(OsFile file, std::uint64_t size) {
  if (faulted("truncate", pathOf(file))) return dosError(errno, NoPath, true);
  if (ftruncate(fd(file), static_cast<off_t>(size)) != 0) return dosError(errno, NoPath, true);
  return 0;
}

int OsSync(OsFile file) {
  if (faulted("sync", pathOf(file))) return dosError(errno, NoPath, true);
  if (fsync(fd(file)) != 0) return dosError(errno, NoPath, true);
  return 0;
}

int OsClose(OsFile file) {
  if (file == NoOsFile) return 0;
  const bool fail = faulted("close", pathOf(file));
  const int error = errno;
  openPaths.erase(fd(file));
  if (fail) {
    close(fd(file));  // the handle goes in any case
    return dosError(error, NoPath, true);
  }
  if (close(fd(file)) != 0 && errno != EINTR) return dosError(errno, NoPath, true);
  return 0;
}

int OsCopyAccess(const std::string& model, OsFile file) {
  if (faulted("chmod", model)) return dosError(errno, model, true);
  struct stat info;
  if (stat(Cp437ToSystemName(model).c_str(), &info) != 0) {
    // A dangling link has no permissions to pass on.
    return errno == ENOENT ? 0 : dosError(errno, model);
  }
  // The owner first: a change of owner may clear the set-id bits. Only a
  // privileged process may give a file away; others keep their own.
  if (fchown(fd(file), info.st_uid, info.st_gid) != 0) {
    // not ours to give: the permission bits still follow the old file
  }
  if (fchmod(fd(file), info.st_mode & 07777) != 0) return dosError(errno, model, true);
  return 0;
}

int OsDelete(const std::string& path) {
  if (faulted("delete", path)) return dosError(errno, path, true);
  if (unlink(Cp437ToSystemName(path).c_str()) != 0) return dosError(errno, path, true);
  return 0;
}

int OsRename(const std::string& from, const std::string& to) {
  if (faulted("rename", from)) return dosError(errno, from, true);
  if (rename(Cp437ToSystemName(from).c_str(), Cp437ToSystemName(to).c_str()) != 0) return dosError(errno, from, true);
  return 0;
}

int OsSyncDirectory(const std::string& dir) {
  const std::string path = dir.empty() ? std::string(".") : dir;
  if (faulted("syncdir", path)) return dosError(errno, path + "/", true);
  int handle = open(Cp437ToSystemName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return dosError(errno, path + "/");
  int result = 0;
  // Some file systems cannot flush a directory; the rename stands anyway.
  if (fsync(handle) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) result = dosError(errno, path, true);
  close(handle);
  return result;
}

bool OsIsSeparator(char ch) { return ch == '/'; }
