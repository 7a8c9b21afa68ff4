// The file layer's system calls on POSIX systems, with errno turned into
// DOS error numbers.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unordered_map>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/files_os.h"
#include "platform/process.h"

namespace {

bool isDirectory(const std::string& path) {
  struct stat info;
  return stat(path.empty() ? "." : Cp437ToSystemName(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int dosError(int error, const std::string& path, bool writing = false) {
  return DosErrorOfErrno(error, error == ENOENT && !isDirectory(SplitPath(path).dir), writing);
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

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A symbolic link in a directory that others can write may have been planted
// there; like the kernel's protected_symlinks, it is followed only when it
// belongs to this user, to root, or to the owner of its target.
bool trustedLink(const struct stat& link, const struct stat& target) {
  return link.st_uid == geteuid() || link.st_uid == 0 || link.st_uid == target.st_uid;
}

// Opens a regular file, or a trusted link to one, checked before the open
// (so that no device or FIFO is ever opened) and after it (so that a link
// swapped in meanwhile is noticed).
int openChecked(const std::string& path, int flags, OsFile& file) {
  const std::string name = Cp437ToSystemName(path);
  struct stat entry, target;
  if (lstat(name.c_str(), &entry) != 0) return dosError(errno, path);
  const bool link = S_ISLNK(entry.st_mode);
  if (link) {
    if (stat(name.c_str(), &target) != 0) return dosError(errno, path);
    if (!S_ISREG(target.st_mode) || !trustedLink(entry, target)) return 5;
  } else if (!S_ISREG(entry.st_mode)) {
    return 5;
  }
  int handle = open(name.c_str(), flags | (link ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle < 0) return errno == ELOOP ? 5 : dosError(errno, path);
  struct stat held, again;
  bool fine = fstat(handle, &held) == 0 && S_ISREG(held.st_mode);
  if (fine && link)
    fine = lstat(name.c_str(), &again) == 0 && sameFile(again, entry) && sameFile(held, target) &&
           trustedLink(again, held);
  if (!fine) {
    close(handle);
    return 5;
  }
  file = opened(handle, path);
  return 0;
}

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
  return openChecked(path, O_RDONLY, file);
}

int OsOpenUpdate(const std::string& path, OsFile& file) {
  file = NoOsFile;
  if (faulted("open", path)) return dosError(errno, path);
  return openChecked(path, O_RDWR, file);
}

int OsLinkTarget(const std::string& path, std::string& target) {
  target = path;
  if (faulted("stat", path)) return dosError(errno, path);
  struct stat entry;
  if (lstat(Cp437ToSystemName(path).c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return 0;
  char* resolved = realpath(Cp437ToSystemName(path).c_str(), nullptr);
  if (!resolved) return dosError(errno, path);
  target = SystemNameToCp437(resolved);
  std::free(resolved);
  return 0;
}

int OsTryLock(OsFile file, bool& busy) {
  busy = false;
  if (faulted("lock", pathOf(file))) return dosError(errno, NoPath, true);
  // A lock of the open file itself (not of the process, as fcntl's are), so
  // that closing another handle of the same file keeps it.
  while (flock(fd(file), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      busy = true;
      return 0;
    }
    if (errno != EINTR) return dosError(errno, NoPath, true);
  }
  return 0;
}

int OsSameFile(OsFile file, const std::string& path, bool& same) {
  same = false;
  if (faulted("stat", path)) return dosError(errno, path);
  struct stat held, named;
  if (fstat(fd(file), &held) != 0) return dosError(errno, NoPath);
  if (stat(Cp437ToSystemName(path).c_str(), &named) != 0) return errno == ENOENT ? 0 : dosError(errno, path);
  same = held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  return 0;
}

int OsCreateNew(const std::string& path, OsFile& file) {
  file = NoOsFile;
  if (faulted("create", path)) return dosError(errno, path, true);
  int handle =
      open(Cp437ToSystemName(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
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

int OsAppend(OsFile file, const char* data, std::size_t size, std::size_t& done) {
  done = 0;
  bool shortWrite = false;
  if (faulted("write", pathOf(file), &shortWrite)) return dosError(errno, NoPath, true);
  if (shortWrite) size /= 2;
  const int flags = fcntl(fd(file), F_GETFL);
  if (flags < 0 || fcntl(fd(file), F_SETFL, flags | O_APPEND) != 0) return dosError(errno, NoPath, true);
  ssize_t n;
  do n = write(fd(file), data, size);
  while (n < 0 && errno == EINTR);
  const int error = errno;
  fcntl(fd(file), F_SETFL, flags);
  if (n < 0) return dosError(error, NoPath, true);
  done = static_cast<std::size_t>(n);
  return 0;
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

int OsCopyAccess(OsFile model, OsFile file) {
  if (faulted("chmod", pathOf(model))) return dosError(errno, pathOf(model), true);
  struct stat info;
  if (fstat(fd(model), &info) != 0) return dosError(errno, NoPath);
  // The owner first: a change of owner may clear permission bits. Only root
  // may give a file away; anyone may keep its group when a member of it, and
  // the group matters to LORD's user when the owners differ.
  if (geteuid() != 0 || fchown(fd(file), info.st_uid, info.st_gid) != 0) {
    if (fchown(fd(file), static_cast<uid_t>(-1), info.st_gid) != 0) {
      // not a member of the group: the new file keeps the creator's
    }
  }
  // Set-id and sticky bits are never passed on: a planted set-id file must
  // not become one of root's.
  if (fchmod(fd(file), info.st_mode & 0777) != 0) return dosError(errno, NoPath, true);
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

bool OsRenameReplacesOpenFiles() { return true; }
