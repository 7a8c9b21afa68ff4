// The file layer's policy: name matching, the text-line rules, appending
// with the Ctrl-Z cut, replacing in one step, and the fault seam. The system
// calls themselves are behind files_os.h.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/files_os.h"

namespace {

// ---- Failure reports ------------------------------------------------------

[[noreturn]] void fail(int error, const char* operation, const std::string& path) {
  FatalIoError(error, std::string(operation) + " of " + path);
}

void check(int error, const char* operation, const std::string& path) {
  if (error != 0) fail(error, operation, path);
}

// ---- Names ------------------------------------------------------------------

struct SplitPath {
  std::string dir;   // with its final separator; "" for the working directory
  std::string name;
};

SplitPath splitPath(const std::string& path) {
  std::size_t cut = path.size();
  while (cut > 0 && !OsIsSeparator(path[cut - 1])) --cut;
  return {path.substr(0, cut), path.substr(cut)};
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

struct ResolvedName {
  std::string path;      // the entry's own name, or the name given when none matches
  bool ambiguous = false;
  std::string entries;   // the entries that differ only in case, for the report
};

// Finds the directory entry that path names, ignoring letter case. When the
// directory cannot be listed, the name is taken as given and the operation
// on it reports what is wrong.
ResolvedName resolveName(const std::string& path) {
  ResolvedName result;
  result.path = path;
  SplitPath parts = splitPath(path);
  if (parts.name.empty()) return result;
  std::vector<std::string> names;
  if (OsListDirectory(parts.dir, names) != 0) return result;
  int matches = 0;
  for (const std::string& entry : names) {
    if (!sameIgnoringCase(entry, parts.name)) continue;
    if (++matches == 1) {
      result.path = parts.dir + entry;
      result.entries = entry;
    } else {
      result.entries += " and " + entry;
    }
  }
  result.ambiguous = matches > 1;
  return result;
}

// The name an operation works on; names that differ only in case are
// refused before anything is touched.
std::string ownName(const std::string& path, const char* operation) {
  ResolvedName resolved = resolveName(path);
  if (resolved.ambiguous)
    FatalIoError(5, std::string(operation) + " of " + path + " (" + resolved.entries + " differ only in case)");
  return resolved.path;
}

// ---- Whole-file reading and writing ---------------------------------------

int readAll(OsFile file, std::string& bytes) {
  bytes.clear();
  constexpr std::size_t Chunk = 64 * 1024;
  for (;;) {
    std::size_t old = bytes.size();
    bytes.resize(old + Chunk);
    std::size_t got = 0;
    int error = OsRead(file, old, bytes.data() + old, Chunk, got);
    bytes.resize(old + got);
    if (error != 0) return error;
    if (got == 0) return 0;
  }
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
  if (resolved.ambiguous) return true;
  OsFile file = NoOsFile;
  if (OsOpenRead(resolved.path, file) != 0) return false;
  OsClose(file);  // a read-only handle: nothing can be lost by its close
  return true;
}

void DeleteIfExists(const std::string& path) {
  if (!FileExists(path)) return;
  std::string own = ownName(path, "delete");
  check(OsDelete(own), "delete", own);
}

// ---- Text files -----------------------------------------------------------------

TextFile TextFromBytes(const std::string& bytes) {
  TextFile file;
  file.text = bytes.substr(0, bytes.find(TextEndMark));
  return file;
}

TextFile ReadTextFile(const std::string& path) {
  std::string own = ownName(path, "open");
  OsFile handle = NoOsFile;
  check(OsOpenRead(own, handle), "open", own);
  std::string bytes;
  int error = readAll(handle, bytes);
  if (error != 0) {
    OsClose(handle);
    fail(error, "read", own);
  }
  check(OsClose(handle), "close", own);
  TextFile file = TextFromBytes(bytes);
  file.path = own;
  return file;
}

std::string ReadTextLine(TextFile& file) {
  const std::string& text = file.text;
  if (file.next >= text.size()) return {};
  std::size_t end = text.find_first_of("\r\n", file.next);
  if (end == std::string::npos) end = text.size();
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

AppendFile OpenForAppend(const std::string& path) {
  AppendFile file;
  file.path = ownName(path, "open");
  OsFile handle = NoOsFile;
  check(OsOpenUpdate(file.path, handle), "open", file.path);
  file.handle = handle;
  return file;
}

void AppendLine(AppendFile& file, const std::string& line) { file.pending += line + "\r\n"; }

void CloseAppend(AppendFile& file) {
  OsFile handle = file.handle;
  file.handle = NoOsFile;
  const std::string path = file.path;
  auto giveUp = [&](int error, const char* operation) {
    OsClose(handle);
    fail(error, operation, path);
  };

  // The size and the tail are taken now, right before the write, so that
  // the cut and the append see the file as it is at this moment.
  std::uint64_t size = 0;
  if (int error = OsSize(handle, size)) giveUp(error, "size");
  constexpr std::uint64_t TailLength = 128;
  std::uint64_t tailStart = size > TailLength ? size - TailLength : 0;
  std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
  std::size_t got = 0;
  if (int error = OsRead(handle, tailStart, tail.data(), tail.size(), got)) giveUp(error, "read");
  tail.resize(got);
  std::size_t mark = tail.find(TextEndMark);
  std::uint64_t cut = mark == std::string::npos ? size : tailStart + mark;
  std::string replaced = mark == std::string::npos ? std::string() : tail.substr(mark);

  // Writes over what follows the cut, then trims; a failure on the way
  // writes the old bytes back and restores the old length.
  int error = writeAll(handle, cut, file.pending);
  const char* operation = "write";
  if (error == 0 && cut + file.pending.size() < size) {
    error = OsTruncate(handle, cut + file.pending.size());
    operation = "truncate";
  }
  if (error == 0) {
    error = OsSync(handle);
    operation = "sync";
  }
  if (error != 0) {
    writeAll(handle, cut, replaced);
    OsTruncate(handle, size);
    OsSync(handle);
    giveUp(error, operation);
  }
  file.pending.clear();
  check(OsClose(handle), "close", path);
}

// ---- Replacing in one step ------------------------------------------------------

void ReplaceFile(const std::string& path, const std::string& tempPath, const std::string& content) {
  const std::string target = ownName(path, "rename");
  const std::string temp = ownName(tempPath, "create");

  // Only a plain file left by an earlier run is cleared away; a link planted
  // at the name would otherwise lead the write elsewhere.
  OsEntry kind = OsEntry::Missing;
  check(OsEntryKind(temp, kind), "create", temp);
  if (kind == OsEntry::Regular) check(OsDelete(temp), "delete", temp);
  else if (kind != OsEntry::Missing) fail(5, "create", temp);

  OsFile handle = NoOsFile;
  check(OsCreateNew(temp, handle), "create", temp);
  auto giveUp = [&](int error, const char* operation) {
    OsClose(handle);
    OsDelete(temp);
    fail(error, operation, temp);
  };
  if (int error = writeAll(handle, 0, content)) giveUp(error, "write");
  OsEntry targetKind = OsEntry::Missing;
  if (OsEntryKind(target, targetKind) == 0 && targetKind != OsEntry::Missing)
    if (int error = OsCopyAccess(target, handle)) giveUp(error, "chmod");
  if (int error = OsSync(handle)) giveUp(error, "sync");
  if (int error = OsClose(handle)) {
    OsDelete(temp);
    fail(error, "close", temp);
  }
  if (int error = OsRename(temp, target)) {
    OsDelete(temp);
    fail(error, "rename", temp);
  }
  std::string dir = splitPath(target).dir;
  check(OsSyncDirectory(dir), "sync", dir.empty() ? std::string(".") : dir);
}
