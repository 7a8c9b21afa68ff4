// The file layer's system calls on POSIX systems, with errno turned into
// DOS error numbers. Every name is looked up in an open directory (openat
// and its kin), never through the directory's path again.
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

#include "files/directory.h"
#include "files/faults.h"
#include "files/files_os.h"
#include "files/text_file.h"
#include "files/walk.h"
#include "files/walk_os.h"
#include "runtime/runtime.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"

namespace {

int dosError(int error, bool writing = false) {
  // The directory of a name is open, so a missing entry is a missing file.
  return DosErrorOfErrno(error, false, writing);
}

// Asks the fault seam; true (with errno set) when the operation is to fail.
bool faulted(const char* kind, const std::string& path, bool* shortWrite = nullptr) {
  FileFault fault = CheckFileFault(kind, path);
  switch (fault.action) {
    case FileFaultAction::None:
    case FileFaultAction::Run:
      return false;
    case FileFaultAction::Kill:
      raise(SIGKILL);
      return false;
    case FileFaultAction::ShortWrite:
      if (shortWrite) *shortWrite = true;
      return false;
    case FileFaultAction::Fail:
    case FileFaultAction::FailSystem:
      errno = fault.osError;
      return true;
  }
  return false;
}

// The path each open handle was opened by, for the fault seam's trace.
std::unordered_map<int, std::string> openPaths;

const std::string& pathOf(OsFile file) { return openPaths[static_cast<int>(file)]; }

OsFile opened(int handle, const std::string& path) {
  openPaths[handle] = path;
  return handle;
}

int fd(OsFile file) { return static_cast<int>(file); }
int dirFd(const DirectoryView& dir) { return static_cast<int>(dir.handle); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
bool missing(int error) { return error == ENOENT || error == ENOTDIR; }

// Directories are held by a handle that only names them (where the system
// has one): it needs no read permission, and what is done through it asks
// the directory's own permissions at each step.
#ifdef O_PATH
constexpr int DirectoryHandle = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int DirectoryHandle = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The directory of the handle itself, opened for reading (a listing, a flush).
// A descriptor of the call's own, closed when its holder goes, as
// files_windows.cpp's Held holds a handle.
struct Held {
  int fd = -1;

  explicit Held(int held = -1) : fd(held) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (fd >= 0) close(fd);
  }
  int release() {
    const int held = fd;
    fd = -1;
    return held;
  }
};

int openItself(const DirectoryView& dir) { return openat(dirFd(dir), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Opens the regular file of the handle pathHandle (a handle that only names
// it) for flags, without looking up any name again.
int reopen(int pathHandle, int flags) {
#ifdef O_PATH
  const std::string self = "/proc/self/fd/" + std::to_string(pathHandle);
  return open(self.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
#else
  (void)pathHandle;
  (void)flags;
  errno = ENOENT;
  return -1;
#endif
}

}  // namespace

namespace {

// A walk's end as OsOpenDirectory hands it on: a refused step stops the run.
int walkedDirectory(int error, WayEnd& end, std::intptr_t& handle) {
  if (error == 0) {
    // A directory the user may not search holds nothing the program can use.
    struct stat itself;
    if (fstatat(static_cast<int>(end.handle), ".", &itself, 0) != 0) error = DosErrorOfErrno(errno, true, false);
  }
  if (error != 0) {
    CloseWayEnd(end);
    return error;
  }
  handle = end.handle;
  end.handle = -1;
  CloseWayEnd(end);
  return 0;
}

void refuseIfJudged(const WayEnd& end) {
  if (!end.note.empty()) RefuseStep(end.refused, end.note);
}

}  // namespace

int OsOpenDirectory(std::intptr_t base, const std::string& path, const std::string& trace, std::intptr_t& handle) {
  handle = -1;
  if (faulted("opendir", trace.empty() ? std::string(".") : trace)) return DosErrorOfErrno(errno, true, false);
  // Steps are named as the reports name the directory: trace is the base's
  // name followed by path's text.
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
  };
  const std::string shownPath = trimmed(SystemNameToCp437(path)), shownWhole = trimmed(trace);
  const bool named = !path.empty() && path[0] != '/' && shownWhole.size() >= shownPath.size() &&
                     shownWhole.compare(shownWhole.size() - shownPath.size(), shownPath.size(), shownPath) == 0;
  WayEnd end;
  const int error = WalkWay(base, named ? shownWhole.substr(0, shownWhole.size() - shownPath.size()) : std::string(),
                            path.empty() ? std::string(".") : path, WayTo::Directory, true, end);
  refuseIfJudged(end);
  return walkedDirectory(error, end, handle);
}

int OsOpenProgramDirectory(const std::string& path, const std::string& trace, std::intptr_t& handle) {
  handle = -1;
  auto pathError = [](int error) { return DosErrorOfErrno(error, true, false); };
  if (faulted("opendir", trace.empty() ? std::string(".") : trace)) return pathError(errno);
  std::string whole = path.empty() ? std::string(".") : path;
  while (whole.size() > 1 && whole.back() == '/') whole.pop_back();
  const std::size_t slash = whole.rfind('/');
  const std::string last = slash == std::string::npos ? whole : whole.substr(slash + 1);
  const std::string parentPath = slash == std::string::npos ? std::string(".")
                                 : slash == 0               ? std::string("/")
                                                            : whole.substr(0, slash);
  // The steps before the last are followed as the system follows them; the
  // last one, a link perhaps, is walked with its links judged.
  Held parent(openat(AT_FDCWD, parentPath.c_str(), DirectoryHandle));
  if (parent.fd < 0) return pathError(errno);
  WayEnd end;
  const int error = WalkWay(parent.fd, "", last.empty() ? std::string(".") : last, WayTo::Directory, false, end);
  // Reported as the directory's own path, the note saying who owns what.
  if (!end.note.empty()) SetFatalErrorNote(end.note);
  return walkedDirectory(error, end, handle);
}

int OsCloseDirectory(std::intptr_t handle) {
  if (handle >= 0 && close(static_cast<int>(handle)) != 0 && errno != EINTR) return dosError(errno);
  return 0;
}

int OsEntryKind(const DirectoryView& dir, const std::string& name, OsEntry& kind) {
  kind = OsEntry::Missing;
  if (faulted("stat", FilePath(dir, name))) return dosError(errno);
  struct stat info;
  if (fstatat(dirFd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (missing(errno)) return 0;
    return dosError(errno);
  }
  kind = S_ISREG(info.st_mode) ? OsEntry::Regular : S_ISDIR(info.st_mode) ? OsEntry::Directory : OsEntry::Other;
  return 0;
}

int OsListDirectory(const DirectoryView& dir, std::vector<std::string>& names) {
  names.clear();
  if (faulted("list", dir.path.empty() ? std::string("./") : dir.path)) return dosError(errno);
  Held handle(openItself(dir));
  if (handle.fd < 0) return dosError(errno);
  DIR* stream = fdopendir(handle.fd);
  if (!stream) return dosError(errno);
  handle.release();  // the stream's now
  // The end of the listing and a failure both come as no entry; errno tells.
  for (;;) {
    errno = 0;
    dirent* entry = readdir(stream);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int error = errno;
  closedir(stream);
  return error == 0 ? 0 : dosError(error);
}

int OsLeadsTo(const DirectoryView& dir, const std::string& way, const DirectoryView& target, bool& same) {
  same = false;
  if (faulted("stat", FilePath(dir, way))) return dosError(errno);
  struct stat named, held;
  if (fstat(dirFd(target), &held) != 0) return dosError(errno);
  if (fstatat(dirFd(dir), way.c_str(), &named, 0) != 0)
    return missing(errno) || errno == EACCES || errno == ELOOP ? 0 : dosError(errno);
  same = S_ISDIR(named.st_mode) && sameFile(named, held);
  return 0;
}

int OsProbe(const DirectoryView& dir, const std::string& name, bool& present) {
  present = false;
  if (faulted("open", FilePath(dir, name))) return missing(errno) ? 0 : dosError(errno);
  struct stat entry;
  if (fstatat(dirFd(dir), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return missing(errno) ? 0 : dosError(errno);
  if (S_ISLNK(entry.st_mode)) {
    struct stat target;
    if (fstatat(dirFd(dir), name.c_str(), &target, 0) != 0) {
      if (missing(errno)) return 0;  // a link to nothing
      if (errno != ELOOP) return dosError(errno);
      present = true;  // a loop of links: no file, refused when opened
      return 0;
    }
    present = !S_ISDIR(target.st_mode);
    return 0;
  }
  present = !S_ISDIR(entry.st_mode);
  return 0;
}

int OsOpenFile(const DirectoryView& dir, const std::string& name, OsOpen mode, OsFile& file) {
  file = NoOsFile;
  const std::string path = FilePath(dir, name);
  if (faulted("open", path)) return dosError(errno);
  const int flags = mode == OsOpen::Update ? O_RDWR : O_RDONLY;
  WayEnd end;
  const int error = WalkWay(dir.handle, dir.path, name, WayTo::File, true, end);
  refuseIfJudged(end);
  if (error != 0) return error;
  const int named = static_cast<int>(end.handle);
  Held handle;
  struct stat entry, held;
  // The handle that only names the file, looked at before anything opens
  // it: no device or FIFO is opened, whatever is put at the name meanwhile.
  if (fstat(named, &entry) != 0 || !S_ISREG(entry.st_mode)) {
    CloseWayEnd(end);
    return RefusedFor(FailureCause::NoPlainFile);
  }
#ifdef O_PATH
  handle.fd = reopen(named, flags);
  const int reopenError = errno;
  // Without /proc the name is opened once more, and looked at after.
  if (handle.fd < 0 && reopenError != ENOENT) {
    CloseWayEnd(end);
    return dosError(reopenError);
  }
#endif
  if (handle.fd < 0)
    handle.fd =
        openat(static_cast<int>(end.parent), end.leaf.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle.fd < 0) {
    const int openError = errno;
    CloseWayEnd(end);
    return openError == ELOOP ? RefusedFor(FailureCause::NoPlainFile) : dosError(openError);
  }
  bool fine = fstat(handle.fd, &held) == 0 && S_ISREG(held.st_mode) && sameFile(held, entry);
  // A file with other names, of someone other than its directory's owner,
  // is not the directory's to change: a hard link to another user's file.
  if (fine && mode != OsOpen::Read && held.st_nlink > 1) {
    struct stat directory;
    fine = fstat(static_cast<int>(end.parent), &directory) == 0 &&
           MayChangeLinkedFile(OwnerOfUid(directory.st_uid), OwnerOfUid(held.st_uid));
  }
  CloseWayEnd(end);
  if (!fine) return RefusedFor(FailureCause::OthersWay);
  file = opened(handle.release(), path);
  return 0;
}

int OsReplaceTarget(const DirectoryView& dir, const std::string& name, OsFile file, Directory& target,
                    std::string& targetName) {
  target = Directory{};
  targetName = name;
  if (faulted("stat", FilePath(dir, name))) return dosError(errno);
  struct stat held, reached;
  if (fstat(fd(file), &held) != 0) return dosError(errno);
  // The way walked again, link by link and judged as the open judged it:
  // its last directory must hold the very file the pass holds.
  WayEnd end;
  const int error = WalkWay(dir.handle, dir.path, name, WayTo::File, true, end);
  refuseIfJudged(end);
  // Nothing at the name: nothing to keep a link to. A link that leads
  // nowhere now no longer leads to the file held.
  if (error != 0 && end.links > 0) return RefusedFor(FailureCause::OthersWay);
  if (error == DosFileNotFound || error == DosPathNotFound) return 0;
  if (error != 0) return error;
  if (end.links == 0) {
    CloseWayEnd(end);
    return 0;
  }
  if (fstat(static_cast<int>(end.handle), &reached) != 0 || !S_ISREG(reached.st_mode) || !sameFile(reached, held)) {
    CloseWayEnd(end);
    return RefusedFor(FailureCause::OthersWay);  // the name no longer leads to the file held
  }
  target.handle = end.parent;
  target.path = end.parentShown;
  targetName = end.leaf;
  end.parent = -1;
  CloseWayEnd(end);
  return 0;
}

int OsTryLock(OsFile file, bool& busy) {
  busy = false;
  if (faulted("lock", pathOf(file))) return dosError(errno, true);
  // A lock of the open file itself (not of the process, as fcntl's are), so
  // that closing another handle of the same file keeps it.
  while (flock(fd(file), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      busy = true;
      return 0;
    }
    if (errno != EINTR) return dosError(errno, true);
  }
  return 0;
}

int OsSameFile(OsFile file, const DirectoryView& dir, const std::string& name, bool& same) {
  same = false;
  if (faulted("stat", FilePath(dir, name))) return dosError(errno);
  struct stat held, named;
  if (fstat(fd(file), &held) != 0) return dosError(errno);
  if (fstatat(dirFd(dir), name.c_str(), &named, 0) != 0) return missing(errno) ? 0 : dosError(errno);
  same = sameFile(held, named);
  return 0;
}

int OsCreateNew(const DirectoryView& dir, const std::string& name, OsFile& file) {
  file = NoOsFile;
  const std::string path = FilePath(dir, name);
  if (faulted("create", path)) return dosError(errno, true);
  int handle = openat(dirFd(dir), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (handle < 0) return dosError(errno, true);
  file = opened(handle, path);
  return 0;
}

int OsNoOtherWriter(const DirectoryView& dir, const std::string& name, OsFile file, bool& none) {
  none = false;
  struct stat held, named, holder;
  if (fstat(fd(file), &held) != 0 || fstat(dirFd(dir), &holder) != 0) return dosError(errno);
  // Through a link the file is another directory's entry, which dir's bits
  // say nothing about. (Another run may have renamed a new file to the name
  // since the open: what only the running user and root may change, no one
  // else swapped.)
  if (fstatat(dirFd(dir), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
    if (!missing(errno)) return dosError(errno);
  } else if (S_ISLNK(named.st_mode)) {
    return 0;
  }
  const auto access = [](const struct stat& info) {
    return WriteAccess{static_cast<std::uint32_t>(info.st_uid), static_cast<std::uint32_t>(info.st_mode & 07777)};
  };
  none = NoOtherWriter(access(held), access(holder), static_cast<std::uint32_t>(geteuid()));
  return 0;
}

int OsMayWrite(const DirectoryView& dir, const std::string& name, bool& may) {
  may = false;
  if (faulted("stat", FilePath(dir, name))) return dosError(errno);
  if (faccessat(dirFd(dir), name.empty() ? "." : name.c_str(), W_OK, AT_EACCESS) == 0) {
    may = true;
    return 0;
  }
  if (errno == EACCES || errno == EROFS || errno == EPERM) return 0;
  return missing(errno) ? 0 : dosError(errno);
}

int OsRead(OsFile file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (faulted("read", pathOf(file))) return dosError(errno);
  for (;;) {
    ssize_t n = pread(fd(file), buffer, size, static_cast<off_t>(offset));
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return dosError(errno);
  }
}

int OsWrite(OsFile file, std::uint64_t offset, const char* data, std::size_t size, std::size_t& done) {
  done = 0;
  bool shortWrite = false;
  if (faulted("write", pathOf(file), &shortWrite)) return dosError(errno, true);
  if (shortWrite) size /= 2;
  for (;;) {
    ssize_t n = pwrite(fd(file), data, size, static_cast<off_t>(offset));
    if (n >= 0) {
      done = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return dosError(errno, true);
  }
}

int OsAppend(OsFile file, const char* data, std::size_t size, std::size_t& done) {
  done = 0;
  bool shortWrite = false;
  if (faulted("write", pathOf(file), &shortWrite)) return dosError(errno, true);
  if (shortWrite) size /= 2;
  const int flags = fcntl(fd(file), F_GETFL);
  if (flags < 0 || fcntl(fd(file), F_SETFL, flags | O_APPEND) != 0) return dosError(errno, true);
  ssize_t n;
  do n = write(fd(file), data, size);
  while (n < 0 && errno == EINTR);
  const int error = errno;
  fcntl(fd(file), F_SETFL, flags);
  if (n < 0) return dosError(error, true);
  done = static_cast<std::size_t>(n);
  return 0;
}

int OsSize(OsFile file, std::uint64_t& size) {
  size = 0;
  if (faulted("size", pathOf(file))) return dosError(errno);
  struct stat info;
  if (fstat(fd(file), &info) != 0) return dosError(errno);
  size = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int OsStampOf(OsFile file, OsStamp& stamp) {
  stamp = OsStamp{};
  if (faulted("size", pathOf(file))) return dosError(errno);
  struct stat info;
  if (fstat(fd(file), &info) != 0) return dosError(errno);
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return 0;
}

int OsTruncate(OsFile file, std::uint64_t size) {
  if (faulted("truncate", pathOf(file))) return dosError(errno, true);
  if (ftruncate(fd(file), static_cast<off_t>(size)) != 0) return dosError(errno, true);
  return 0;
}

int OsSync(OsFile file) {
  if (faulted("sync", pathOf(file))) return dosError(errno, true);
  if (fsync(fd(file)) != 0) return dosError(errno, true);
  return 0;
}

int OsClose(OsFile file) {
  if (file == NoOsFile) return 0;
  const bool fail = faulted("close", pathOf(file));
  const int error = errno;
  openPaths.erase(fd(file));
  if (fail) {
    close(fd(file));  // the handle goes in any case
    return dosError(error, true);
  }
  if (close(fd(file)) != 0 && errno != EINTR) return dosError(errno, true);
  return 0;
}

int OsCopyAccess(OsFile model, OsFile file) {
  if (faulted("chmod", pathOf(model))) return dosError(errno, true);
  struct stat info;
  if (fstat(fd(model), &info) != 0) return dosError(errno);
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
  if (fchmod(fd(file), info.st_mode & 0777) != 0) return dosError(errno, true);
  return 0;
}

int OsDelete(const DirectoryView& dir, const std::string& name) {
  if (faulted("delete", FilePath(dir, name))) return dosError(errno, true);
  if (unlinkat(dirFd(dir), name.c_str(), 0) != 0) return dosError(errno, true);
  return 0;
}

int OsRename(const DirectoryView& dir, const std::string& from, const std::string& to) {
  if (faulted("rename", FilePath(dir, from))) return dosError(errno, true);
  if (renameat(dirFd(dir), from.c_str(), dirFd(dir), to.c_str()) != 0) return dosError(errno, true);
  return 0;
}

int OsSyncDirectory(const DirectoryView& dir) {
  const std::string shown = dir.path.empty() ? std::string("./") : dir.path;
  if (faulted("syncdir", shown)) return dosError(errno, true);
  const Held handle(openItself(dir));
  if (handle.fd < 0) return dosError(errno);
  // Some file systems cannot flush a directory; the rename stands anyway.
  if (fsync(handle.fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) return dosError(errno, true);
  return 0;
}

bool OsRenameReplacesOpenFiles() { return true; }

int OsDirectoryPath(const DirectoryView& dir, std::string& path) {
  path.clear();
  if (faulted("stat", dir.path.empty() ? std::string("./") : dir.path)) return dosError(errno);
  std::vector<char> buffer(PATH_MAX + 1);
  const std::string self = "/proc/self/fd/" + std::to_string(dirFd(dir));
  ssize_t length = readlink(self.c_str(), buffer.data(), buffer.size() - 1);
  if (length > 0 && buffer[0] == '/') {
    path.assign(buffer.data(), static_cast<std::size_t>(length));
  } else {
    // Without /proc: the working directory moved there for a moment.
    const Held here(open(".", DirectoryHandle));
    if (here.fd < 0) return dosError(errno);
    int error = 0;
    if (fchdir(dirFd(dir)) != 0 || !getcwd(buffer.data(), buffer.size())) error = dosError(errno);
    if (fchdir(here.fd) != 0 && error == 0) error = dosError(errno);
    if (error != 0) return error;
    path = buffer.data();
  }
  if (path.empty() || path.back() != '/') path.push_back('/');
  return 0;
}

int OsOpenPlain(const DirectoryView& dir, const std::string& name, OsFile& file) {
  file = NoOsFile;
  const std::string path = FilePath(dir, name);
  if (faulted("open", path)) return dosError(errno);
  Held handle;
#ifdef O_PATH
  int reopenError = 0;
  {
    // Looked at before it is opened: no device or FIFO is opened.
    const Held named(openat(dirFd(dir), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (named.fd < 0) return errno == ELOOP ? DosAccessDenied : dosError(errno);
    struct stat held;
    if (fstat(named.fd, &held) != 0 || !S_ISREG(held.st_mode)) return DosAccessDenied;
    handle.fd = reopen(named.fd, O_RDONLY);
    reopenError = errno;
  }
  if (handle.fd < 0 && reopenError != ENOENT) return dosError(reopenError);
#endif
  if (handle.fd < 0)
    handle.fd = openat(dirFd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle.fd < 0) return errno == ELOOP ? DosAccessDenied : dosError(errno);
  struct stat info;
  if (fstat(handle.fd, &info) != 0 || !S_ISREG(info.st_mode)) return DosAccessDenied;
  file = opened(handle.release(), path);
  return 0;
}

int OsOthersControl(const DirectoryView& dir, const std::string& name, bool& others) {
  others = false;
  if (faulted("stat", FilePath(dir, name))) return dosError(errno);
  struct stat directory, entry;
  if (fstat(dirFd(dir), &directory) != 0) return dosError(errno);
  const uid_t self = geteuid();
  auto foreign = [self](uid_t owner) { return owner != 0 && owner != self; };
  if (foreign(directory.st_uid)) {
    others = true;
    return 0;
  }
  // A group's members are others only to root, who passes by the
  // permissions that keep the group from the running user's files.
  const mode_t writers = self == 0 ? (S_IWGRP | S_IWOTH) : S_IWOTH;
  if (!(directory.st_mode & writers)) return 0;
  if (!(directory.st_mode & S_ISVTX)) {
    others = true;
    return 0;
  }
  // In a sticky directory each writer controls the files they own.
  if (fstatat(dirFd(dir), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return missing(errno) ? 0 : dosError(errno);
  others = foreign(entry.st_uid);
  return 0;
}

bool OsMomentaryFailure(int) { return false; }
