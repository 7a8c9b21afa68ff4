// The file layer's policy: name matching, the text-line rules, appending
// with the Ctrl-Z cut, replacing in one step, and the fault seam. The system
// calls themselves are behind files_os.h.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files_os.h"
#include "platform/process.h"

namespace {

// ---- Failure reports ------------------------------------------------------

[[noreturn]] void fail(int error, const char* operation, const std::string& path) {
  FatalIoError(error, std::string(operation) + " of " + path);
}

void check(int error, const char* operation, const std::string& path) {
  if (error != 0) fail(error, operation, path);
}

bool durableFiles = true;

int sync(OsFile file) { return durableFiles ? OsSync(file) : 0; }

// ---- Names ------------------------------------------------------------------

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

struct ResolvedName {
  std::string path;  // the entry's own name, or the name given when none matches
  bool ambiguous = false;
  std::string entries;  // the entries that differ only in case, for the report
};

// The entries of one directory, listed once for all the names an operation
// looks up there. When the directory cannot be listed, names are taken as
// given and the operation on them reports what is wrong.
struct Listing {
  std::string dir;
  bool listed = false;
  std::vector<std::string> names;
};

Listing listingOf(const std::string& dir) {
  Listing listing;
  listing.dir = dir;
  listing.listed = OsListDirectory(dir, listing.names) == 0;
  return listing;
}

// Finds the entry of listing that name names, ignoring letter case.
ResolvedName resolveIn(const Listing& listing, const std::string& name) {
  ResolvedName result;
  result.path = listing.dir + name;
  if (name.empty() || !listing.listed) return result;
  int matches = 0;
  for (const std::string& entry : listing.names) {
    if (!sameIgnoringCase(entry, name)) continue;
    if (++matches == 1) {
      result.path = listing.dir + entry;
      result.entries = entry;
    } else {
      result.entries += " and " + entry;
    }
  }
  result.ambiguous = matches > 1;
  return result;
}

// Finds the directory entry that path names, ignoring letter case.
ResolvedName resolveName(const std::string& path) {
  PathParts parts = SplitPath(path);
  if (parts.name.empty()) {
    ResolvedName given;
    given.path = path;
    return given;
  }
  return resolveIn(listingOf(parts.dir), parts.name);
}

// The name an operation works on; names that differ only in case are
// refused before anything is touched.
std::string ownName(const ResolvedName& resolved, const std::string& path, const char* operation) {
  if (resolved.ambiguous)
    FatalIoError(5, std::string(operation) + " of " + path + " (" + resolved.entries + " differ only in case)");
  return resolved.path;
}

std::string ownName(const std::string& path, const char* operation) {
  return ownName(resolveName(path), path, operation);
}

// Whether the file at its own name can be opened for reading, as FileExists.
bool presentAt(const std::string& own) {
  OsFile file = NoOsFile;
  if (int error = OsOpenRead(own, file)) {
    OsEntry kind = OsEntry::Missing;
    return error == 5 && OsEntryKind(own, kind) == 0 && kind == OsEntry::Other;
  }
  OsClose(file);  // a read-only handle: nothing can be lost by its close
  return true;
}

// ---- Whole-file reading and writing ---------------------------------------

constexpr int OutOfMemory = 8;

// Reads the file whole; a file larger than the memory can hold is DOS's
// error 8, never the end of the program.
int readAll(OsFile file, std::string& bytes, const char*& operation) {
  bytes.clear();
  // Room for what the file may have grown by since its length was taken.
  constexpr std::size_t Growth = 4 * 1024;
  try {
    // The length first, so that a file too large fails at once, and the
    // buffer sized to it rather than to a fixed chunk.
    std::uint64_t size = 0;
    operation = "size";
    if (int error = OsSize(file, size)) return error;
    operation = "read";
    if (size >= bytes.max_size() - 2 * Growth) return OutOfMemory;
    bytes.reserve(static_cast<std::size_t>(size) + 2 * Growth);
    for (;;) {
      std::size_t old = bytes.size();
      std::size_t want = (old < size ? static_cast<std::size_t>(size) - old : 0) + Growth;
      bytes.resize(old + want);
      std::size_t got = 0;
      int error = OsRead(file, old, bytes.data() + old, want, got);
      bytes.resize(old + got);
      if (error != 0) return error;
      if (got == 0) return 0;
    }
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes);
    return OutOfMemory;
  }
}

// The text of bytes read from the file at path.
TextFile textOf(const std::string& path, std::string& bytes) {
  TextFile file;
  file.size = bytes.size();
  try {
    file.text = bytes.substr(0, bytes.find(TextEndMark));
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes);
    fail(OutOfMemory, "read", path);
  }
  file.path = path;
  return file;
}

constexpr int DiskFull = 101;

// Writes all of data at offset. A write that stores fewer bytes than it was
// given means the disk is full, as DOS reports it.
int writeAll(OsFile file, std::uint64_t offset, const std::string& data) {
  if (data.empty()) return 0;
  std::size_t done = 0;
  int error = OsWrite(file, offset, data.data(), data.size(), done);
  if (error != 0) return error;
  return done < data.size() ? DiskFull : 0;
}

// ---- Fault seam -------------------------------------------------------------

struct FaultPlan {
  bool armed = false;
  std::string kind;
  int nth = 0;
  int seen = 0;
  FileFault fault;
};

FaultPlan plan;

long operationCount = 0;
std::string tracePath;  // empty: no trace

void traceOperation(const char* kind, const std::string& path) {
  ++operationCount;
  if (tracePath.empty()) return;
  if (std::FILE* trace = std::fopen(tracePath.c_str(), "a")) {
    std::fprintf(trace, "%ld %s %s\n", operationCount, kind, path.c_str());
    std::fclose(trace);
  }
}

}  // namespace

// ---- Error numbers ----------------------------------------------------------

int DosErrorOfErrno(int error, bool directoryMissing, bool writing) {
  switch (error) {
    case ENOENT:
      return directoryMissing ? 3 : 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return 5;
    case EBADF:
      return 6;
    case ENOMEM:
      return 8;
    case EXDEV:
      return 17;
    case EIO:
      return writing ? 29 : 30;
    case EEXIST:
      return 80;
    case EINVAL:
      return 87;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:  // not on every system
#endif
      return DiskFull;
    default:
      return 31;
  }
}

void InjectFileFault(const std::string& kind, int nth, FileFaultAction action, int osError) {
  plan = FaultPlan{true, kind, nth, 0, FileFault{action, osError}};
}

void ClearFileFaults() { plan = FaultPlan{}; }

bool ArmFileFault(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() == 2) parts.insert(parts.begin(), std::string());
  if (parts.size() != 3) return false;
  auto number = [](const std::string& digits) {
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::atoi(digits.c_str());
  };
  const int nth = number(parts[1]);
  if (nth <= 0) return false;
  if (parts[2] == "kill") {
    InjectFileFault(parts[0], nth, FileFaultAction::Kill);
  } else if (parts[2] == "short") {
    InjectFileFault(parts[0], nth, FileFaultAction::ShortWrite);
  } else {
    const int error = number(parts[2]);
    if (error <= 0) return false;
    InjectFileFault(parts[0], nth, FileFaultAction::Fail, error);
  }
  return true;
}

void TraceFileOperations(const std::string& path) { tracePath = path; }

FileFault CheckFileFault(const char* kind, const std::string& path) {
  traceOperation(kind, path);
  if (!plan.armed) return {};
  if (!plan.kind.empty() && plan.kind != kind) return {};
  if (++plan.seen < plan.nth) return {};
  plan.armed = false;
  return plan.fault;
}

// ---- Probes -------------------------------------------------------------------

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  ResolvedName resolved = resolveName(path);
  return resolved.ambiguous || presentAt(resolved.path);
}

void DeleteIfExists(const std::string& path) {
  if (path.empty()) return;
  const std::string own = ownName(resolveName(path), path, "delete");
  if (!presentAt(own)) return;
  check(OsDelete(own), "delete", own);
}

// ---- Text files -----------------------------------------------------------------

TextFile TextFromBytes(const std::string& bytes) {
  TextFile file;
  file.text = bytes.substr(0, bytes.find(TextEndMark));
  file.size = bytes.size();
  return file;
}

TextFile ReadTextFile(const std::string& path) {
  std::string own = ownName(path, "open");
  OsFile handle = NoOsFile;
  check(OsOpenRead(own, handle), "open", own);
  std::string bytes;
  const char* operation = "read";
  if (int error = readAll(handle, bytes, operation)) {
    OsClose(handle);
    fail(error, operation, own);
  }
  check(OsClose(handle), "close", own);
  return textOf(own, bytes);
}

namespace {

// own: the file's own name, as ownName gives it.
TextFile lockText(const std::string& own, bool update) {
  // Long enough for another run's pass (its waits are tenths of seconds).
  constexpr std::int64_t LockWait = 5000, Retry = 100;
  const std::int64_t start = MonotonicMilliseconds();
  for (;;) {
    OsFile handle = NoOsFile;
    check(update ? OsOpenUpdate(own, handle) : OsOpenRead(own, handle), "open", own);
    auto giveUp = [&](int error, const char* operation) {
      OsClose(handle);
      fail(error, operation, own);
    };
    bool busy = false;
    if (int error = OsTryLock(handle, busy)) giveUp(error, "lock");
    if (!busy) {
      // A pass that ended meanwhile may have replaced the file: its new self
      // is the one to lock.
      bool same = false;
      if (int error = OsSameFile(handle, own, same)) giveUp(error, "open");
      if (same) {
        std::string bytes;
        const char* operation = "read";
        if (int error = readAll(handle, bytes, operation)) giveUp(error, operation);
        TextFile file = textOf(own, bytes);
        file.lock = handle;
        return file;
      }
    }
    OsClose(handle);
    // Also a name given one new file after another runs out of time.
    if (MonotonicMilliseconds() - start >= LockWait)
      FatalIoError(33, "lock of " + own + " (in use by another program)");
    if (busy) SleepMilliseconds(Retry);
  }
}

}  // namespace

// A pass that replaces the file reads it only: the lock needs no write
// access, and a read-only file in a writable directory can still be replaced.
TextFile LockTextFile(const std::string& path) { return lockText(ownName(path, "open"), false); }

void EndPass(TextFile& file) {
  OsFile handle = file.lock;
  file.lock = NoOsFile;
  check(OsClose(handle), "close", file.path);
}

std::string ReadTextLine(TextFile& file) {
  const std::string& text = file.text;
  if (file.next >= text.size()) return {};
  // A plain scan: find_first_of looks each byte up in the set of two.
  std::size_t end = file.next;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  std::string line = text.substr(file.next, end - file.next);
  file.next = end;
  if (file.next < text.size()) {
    if (text[file.next] == '\r' && file.next + 1 < text.size() && text[file.next + 1] == '\n') ++file.next;
    ++file.next;
  }
  return line;
}

bool TextEnded(const TextFile& file) { return file.next >= file.text.size(); }

std::string TextLinesBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// ---- Appending ---------------------------------------------------------------------

AppendFile OpenForAppend(const std::string& path) { return AppendFile{lockText(ownName(path, "open"), true), {}}; }

void AppendLine(AppendFile& file, const std::string& line) { file.pending += line + "\r\n"; }

void CloseAppend(AppendFile& append) {
  TextFile& file = append.file;
  OsFile handle = file.lock;
  file.lock = NoOsFile;
  const std::string path = file.path;
  auto giveUp = [&](int error, const char* operation) {
    OsClose(handle);
    fail(error, operation, path);
  };

  // LORD takes no lock: the file may have grown since it was read, so its
  // length and last byte are looked at again now.
  std::uint64_t size = 0;
  if (int error = OsSize(handle, size)) giveUp(error, "size");
  const std::uint64_t cut = file.text.size();
  const bool marked = file.size > cut && size > cut;
  std::string replaced;  // what the cut takes away, for putting it back
  std::string last = cut > 0 ? file.text.substr(cut - 1) : std::string();
  if (marked) {
    replaced.assign(static_cast<std::size_t>(size - cut), '\0');
    std::size_t got = 0;
    if (int error = OsRead(handle, cut, replaced.data(), replaced.size(), got)) giveUp(error, "read");
    replaced.resize(got);
  } else if (size > 0) {
    last.assign(1, '\0');
    std::size_t got = 0;
    if (int error = OsRead(handle, size - 1, last.data(), 1, got)) giveUp(error, "read");
    last.resize(got);
  }
  const bool lineEnded = last.empty() || last[0] == '\r' || last[0] == '\n';
  const std::string bytes = (lineEnded ? std::string() : std::string("\r\n")) + append.pending;

  // The cut comes first: up to the Ctrl-Z the text is the old one, with or
  // without what follows the Ctrl-Z, and then the new one.
  const std::uint64_t base = marked ? cut : size;
  const char* operation = "truncate";
  int error = marked ? OsTruncate(handle, cut) : 0;
  if (error == 0) {
    operation = "write";
    std::size_t done = 0;
    error = OsAppend(handle, bytes.data(), bytes.size(), done);
    if (error == 0 && done < bytes.size()) error = DiskFull;
  }
  if (error == 0) {
    operation = "sync";
    error = sync(handle);
  }
  if (error != 0) {
    OsTruncate(handle, base);
    writeAll(handle, base, replaced);
    sync(handle);
    giveUp(error, operation);
  }
  append.pending.clear();
  check(OsClose(handle), "close", path);
}

// ---- Replacing in one step ------------------------------------------------------

namespace {

// Writes content to a fresh file at temp, gives it the access of the open
// file model (when there is one: the replaced file, whose handle holds the
// pass's lock) and renames it over target.
void replaceWith(const std::string& target, const std::string& temp, const std::string& content, OsFile model) {
  auto giveUpAll = [&](int error, const char* operation, const std::string& name) {
    OsClose(model);
    fail(error, operation, name);
  };
  // Only a plain file left by an earlier run is cleared away; a link planted
  // at the name would otherwise lead the write elsewhere.
  OsEntry kind = OsEntry::Missing;
  if (int error = OsEntryKind(temp, kind)) giveUpAll(error, "create", temp);
  if (kind == OsEntry::Regular) {
    if (int error = OsDelete(temp)) giveUpAll(error, "delete", temp);
  } else if (kind != OsEntry::Missing) {
    giveUpAll(5, "create", temp);
  }

  OsFile handle = NoOsFile;
  if (int error = OsCreateNew(temp, handle)) giveUpAll(error, "create", temp);
  auto giveUp = [&](int error, const char* operation) {
    OsClose(handle);
    OsDelete(temp);
    giveUpAll(error, operation, temp);
  };
  if (int error = writeAll(handle, 0, content)) giveUp(error, "write");
  if (model != NoOsFile)
    if (int error = OsCopyAccess(model, handle)) giveUp(error, "chmod");
  if (int error = sync(handle)) giveUp(error, "sync");
  if (int error = OsClose(handle)) {
    OsDelete(temp);
    giveUpAll(error, "close", temp);
  }
  // Where the held file blocks the rename, the lock goes just before it; a
  // waiting pass may then, in that moment, still read the old file.
  if (!OsRenameReplacesOpenFiles()) {
    const OsFile held = model;
    model = NoOsFile;
    if (int error = OsClose(held)) {
      OsDelete(temp);
      fail(error, "close", target);
    }
  }
  if (int error = OsRename(temp, target)) {
    OsDelete(temp);
    giveUpAll(error, "rename", temp);
  }
  std::string dir = SplitPath(target).dir;
  if (int error = durableFiles ? OsSyncDirectory(dir) : 0)
    giveUpAll(error, "sync", dir.empty() ? std::string(".") : dir);
  // The lock goes once the new file is in place: a waiting pass then finds
  // the name changed and locks the new file.
  check(OsClose(model), "close", target);
}

// ReplaceText with the temporary file already found in listing, when
// that is the directory where it belongs.
void replaceLocked(TextFile& locked, const std::string& tempPath, const std::string& content, const Listing* listing) {
  OsFile model = locked.lock;
  locked.lock = NoOsFile;
  std::string target;
  if (int error = OsLinkTarget(locked.path, target)) {
    OsClose(model);
    fail(error, "rename", locked.path);
  }
  std::string temp = tempPath;
  if (target != locked.path) {
    // Others may have given the name a new link during the pass: only the
    // very file held locked is replaced, never where a new link leads.
    bool same = false;
    if (int error = OsSameFile(model, target, same)) {
      OsClose(model);
      fail(error, "rename", locked.path);
    }
    if (!same) {
      OsClose(model);
      fail(5, "rename", locked.path);
    }
    temp = SplitPath(target).dir + SplitPath(tempPath).name;
  }
  const PathParts parts = SplitPath(temp);
  const ResolvedName resolved =
      listing && listing->dir == parts.dir ? resolveIn(*listing, parts.name) : resolveName(temp);
  if (resolved.ambiguous) {
    OsClose(model);
    ownName(resolved, temp, "create");
  }
  replaceWith(target, resolved.path, content, model);
}

}  // namespace

void ReplaceText(TextFile& locked, const std::string& tempPath, const std::string& content) {
  replaceLocked(locked, tempPath, content, nullptr);
}

void ReplaceFile(const std::string& path, const std::string& tempPath, const std::string& content) {
  const PathParts targetParts = SplitPath(path);
  const PathParts tempParts = SplitPath(tempPath);
  const Listing listing = listingOf(targetParts.dir);
  const std::string target = ownName(resolveIn(listing, targetParts.name), path, "rename");
  const std::string temp = ownName(
      tempParts.dir == listing.dir ? resolveIn(listing, tempParts.name) : resolveName(tempPath), tempPath, "create");
  OsEntry kind = OsEntry::Missing;
  check(OsEntryKind(target, kind), "rename", target);
  // Nothing to pass on from a dangling link, which the rename replaces
  // itself without following it.
  if (kind == OsEntry::Missing || !presentAt(target)) {
    replaceWith(target, temp, content, NoOsFile);
    return;
  }
  TextFile locked = lockText(target, false);
  replaceLocked(locked, temp, content, &listing);
}

void SetFilesDurable(bool durable) { durableFiles = durable; }
