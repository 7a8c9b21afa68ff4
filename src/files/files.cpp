// The file layer's policy: name matching, directories, reading texts,
// passes, appending with the Ctrl-Z cut, replacing in one step. The system
// calls themselves are behind files_os.h, the fault seam in faults.cpp.
#include "files/files.h"

#include <algorithm>
#include <cerrno>

#include "files/append.h"
#include "files/directory.h"
#include "files/files_os.h"
#include "files/pass.h"
#include "files/probes.h"
#include "files/replace.h"
#include "files/text_file.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"
#include "system/paths.h"
#include "system/process.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"
#include "text/lines.h"

namespace {

// ---- Failure reports ------------------------------------------------------

[[noreturn]] void fail(int error, const char* operation, const std::string& path) {
  FileOperationFailed(error, std::string(operation) + " of " + path);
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
  std::string name;  // the entry's own name, or the name given when none matches
  bool ambiguous = false;
  std::string entries;  // the entries that differ only in case, for the report
};

// The entries of one directory, listed once for all the names an operation
// looks up there. When the directory cannot be listed, names are taken as
// given and the operation on them reports what is wrong.
struct Listing {
  bool listed = false;
  std::vector<std::string> names;
};

Listing listingOf(const DirectoryView& dir) {
  Listing listing;
  listing.listed = OsListDirectory(dir, listing.names) == 0;
  return listing;
}

// Finds the entry of listing that name names, ignoring letter case.
ResolvedName resolveIn(const Listing& listing, const std::string& name) {
  ResolvedName result;
  result.name = name;
  if (name.empty() || !listing.listed) return result;
  int matches = 0;
  for (const std::string& entry : listing.names) {
    if (!sameIgnoringCase(entry, name)) continue;
    if (++matches == 1) {
      result.name = entry;
      result.entries = SystemNameToCp437(entry);
    } else {
      result.entries += " and " + SystemNameToCp437(entry);
    }
  }
  result.ambiguous = matches > 1;
  return result;
}

ResolvedName resolveName(const DirectoryView& dir, const std::string& name) { return resolveIn(listingOf(dir), name); }

// The name an operation works on; names that differ only in case are
// refused before anything is touched.
std::string ownName(const ResolvedName& resolved, const DirectoryView& dir, const std::string& name,
                    const char* operation) {
  if (resolved.ambiguous) {
    NoteFailureCause(FailureCause::CaseTwins);
    FileOperationFailed(DosAccessDenied, std::string(operation) + " of " + FilePath(dir, name) + " (" +
                                             resolved.entries + " differ only in case)");
  }
  return resolved.name;
}

std::string ownName(const DirectoryView& dir, const std::string& name, const char* operation) {
  return ownName(resolveName(dir, name), dir, name, operation);
}

// Whether the file at its own name is there, as FileExists.
bool presentAt(const DirectoryView& dir, const std::string& own) {
  bool present = false;
  check(OsProbe(dir, own, present), "open", FilePath(dir, own));
  return present;
}

// ---- Reading in chunks and writing ------------------------------------------

// What a text reads at a time: the passes hold a chunk, never the file.
constexpr std::size_t ChunkSize = 64 * 1024;

constexpr std::uint64_t DigestStart = 0xcbf29ce484222325, DigestPrime = 0x100000001b3;

// FNV-1a over the text's bytes, eight at a time from its start, whatever
// pieces they were read in: a change anywhere in the text shows.
void addToDigest(TextFile& file, std::string_view bytes) {
  std::uint64_t digest = file.digest, carry = file.digestCarry;
  std::size_t filled = static_cast<std::size_t>(file.length % 8), i = 0;
  const auto take = [&](char byte) {
    carry |= std::uint64_t{static_cast<unsigned char>(byte)} << (8 * filled);
    if (++filled < 8) return;
    digest = (digest ^ carry) * DigestPrime;
    carry = 0;
    filled = 0;
  };
  while (filled != 0 && i < bytes.size()) take(bytes[i++]);
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < 8; ++k) word |= std::uint64_t{static_cast<unsigned char>(bytes[i + k])} << (8 * k);
    digest = (digest ^ word) * DigestPrime;
  }
  while (i < bytes.size()) take(bytes[i++]);
  file.digest = digest;
  file.digestCarry = carry;
}

// The bytes of the chunk from `from` on become text, up to a character 26.
void takeChunk(TextFile& file, std::size_t from) {
  const std::size_t end = file.chunk.find(TextEndMark, from);
  if (end != std::string::npos) {
    file.chunk.resize(end);
    file.marked = true;
    file.ended = true;
  }
  const std::string_view taken = std::string_view(file.chunk).substr(from);
  addToDigest(file, taken);
  file.length += taken.size();
  if (!taken.empty()) file.lastByte = taken.back();
}

void endReading(TextFile& file) {
  file.ended = true;
  if (file.own.handle == -1) return;
  const OsFile handle = file.own.handle;
  file.own.handle = -1;
  file.source = NoOsFile;
  if (int error = OsClose(handle); error != 0 && file.error == 0) {
    file.error = error;
    file.failed = "close";
  }
}

// The next chunk, once the one before is taken: read until it is full or
// the file ends, so that a file shorter than a chunk is read and closed at
// once.
void refill(TextFile& file) {
  if (file.at < file.chunk.size() || file.ended) return;
  file.at = 0;
  file.chunk.clear();
  while (!file.ended && file.chunk.size() < ChunkSize) {
    const std::size_t old = file.chunk.size();
    file.chunk.resize(ChunkSize);
    std::size_t got = 0;
    const int error = OsRead(file.source, file.offset, file.chunk.data() + old, ChunkSize - old, got);
    file.chunk.resize(old + (error == 0 ? got : 0));
    if (error != 0) {
      file.error = error;
      file.failed = "read";
      endReading(file);
      break;
    }
    file.offset += got;
    if (got == 0) {
      endReading(file);
      break;
    }
    takeChunk(file, old);
    if (file.ended) endReading(file);
  }
  if (file.error != 0 && !file.holdErrors) fail(file.error, file.failed, file.path);
}

// Reads the text of the handle from its start, with the stamp it has now;
// 0 or the DOS error number of the operation.
int startReading(TextFile& file, OsFile handle, const char*& operation) {
  OsStamp stamp;
  operation = "size";
  if (int error = OsStampOf(handle, stamp)) return error;
  // Past what a DOS file can hold, no text is LORD's: a planted sparse
  // file of terabytes would keep a pass reading for hours.
  constexpr std::uint64_t LongestText = 0xFFFFFFFF;
  operation = "read";
  if (stamp.size > LongestText) return DosOutOfMemory;
  file.size = stamp.size;
  file.changed = stamp.changed;
  file.source = handle;
  file.chunk.clear();
  file.at = 0;
  file.offset = 0;
  file.ended = false;
  file.marked = false;
  file.length = 0;
  file.lastByte = 0;
  file.digest = DigestStart;
  file.digestCarry = 0;
  file.error = 0;
  const bool held = file.holdErrors;
  file.holdErrors = true;
  refill(file);
  file.holdErrors = held;
  operation = file.failed;
  return file.error;
}

// Takes the rest of the text, for its length and digest.
void skipText(TextFile& file) {
  while (!TextEnded(file)) {
    file.at = file.chunk.size();
    refill(file);
  }
}

// Writes all of data at offset. A write that stores fewer bytes than it was
// given means the disk is full, as DOS reports it.
int writeAll(OsFile file, std::uint64_t offset, const std::string& data) {
  if (data.empty()) return 0;
  std::size_t done = 0;
  int error = OsWrite(file, offset, data.data(), data.size(), done);
  if (error != 0) return error;
  return done < data.size() ? DosDiskFull : 0;
}

}  // namespace

namespace {

FailureCause failureCause = FailureCause::Unknown;

}  // namespace

void NoteFailureCause(FailureCause cause) { failureCause = cause; }
int RefusedFor(FailureCause cause) {
  NoteFailureCause(cause);
  return DosAccessDenied;
}

void FileOperationFailed(int number, const std::string& place) {
  // The cause is DOS's error 5's alone: the other numbers tell their own.
  const FailureCause cause = number == DosAccessDenied ? failureCause : FailureCause::Unknown;
  failureCause = FailureCause::Unknown;
  FatalIoError(number, place, RunningUserName(), cause);
}

// ---- Error numbers ----------------------------------------------------------

int DosErrorOfErrno(int error, bool directoryMissing, bool writing) {
  switch (error) {
    case EACCES:
    case EPERM:
      NoteFailureCause(FailureCause::Permission);
      break;
    case EROFS:
      NoteFailureCause(FailureCause::ReadOnly);
      break;
    case ETXTBSY:
    case EBUSY:
      NoteFailureCause(FailureCause::InUse);
      break;
    case EISDIR:
      NoteFailureCause(FailureCause::NoPlainFile);
      break;
    default:
      NoteFailureCause(FailureCause::Unknown);
  }
  switch (error) {
    case ENOENT:
      return directoryMissing ? DosPathNotFound : DosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return DosAccessDenied;
    case EBADF:
      return DosInvalidHandle;
    case ENOMEM:
      return DosOutOfMemory;
    case EXDEV:
      return DosNotSameDevice;
    case EIO:
      return writing ? DosWriteFault : DosReadFault;
    case EEXIST:
      return DosFileExists;
    case EINVAL:
      return DosInvalidParameter;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:  // not on every system
#endif
      return DosDiskFull;
    default:
      return DosGeneralFailure;
  }
}

// ---- Directories ---------------------------------------------------------------

namespace {

int openDirectory(std::intptr_t base, const std::string& systemPath, const std::string& shown, Directory& dir) {
  std::intptr_t handle = -1;
  const int error = OsOpenDirectory(base, systemPath, shown, handle);
  CloseDirectory(dir);
  if (error != 0) return error;
  dir.handle = handle;
  dir.path = shown;
  return 0;
}

}  // namespace

int OpenDirectory(const std::string& systemPath, const std::string& shown, Directory& dir) {
  return openDirectory(-1, systemPath, shown, dir);
}

int OpenDirectoryFrom(const DirectoryView& base, const std::string& systemPath, const std::string& shown,
                      Directory& dir) {
  return openDirectory(base.handle, systemPath, shown, dir);
}

int OpenSubdirectory(const DirectoryView& dir, const std::string& name, Directory& sub) {
  const ResolvedName resolved = resolveName(dir, name);
  if (resolved.ambiguous) return RefusedFor(FailureCause::CaseTwins);
  return openDirectory(dir.handle, resolved.name, FilePath(dir, resolved.name) + PathSeparator(), sub);
}

bool LeadsTo(const DirectoryView& dir, const std::string& way, const DirectoryView& target) {
  bool same = false;
  check(OsLeadsTo(dir, way, target, same), "open", FilePath(dir, way));
  return same;
}

std::vector<std::string> NamesLeadingTo(const DirectoryView& dir, const DirectoryView& target) {
  std::vector<std::string> names, leading;
  check(OsListDirectory(dir, names), "open", dir.path.empty() ? std::string(".") : dir.path);
  for (const std::string& name : names)
    if (LeadsTo(dir, name, target)) leading.push_back(name);
  return leading;
}

bool MayWrite(const DirectoryView& dir, const std::string& name) {
  bool may = false;
  if (name.empty()) {
    check(OsMayWrite(dir, "", may), "open", dir.path.empty() ? std::string(".") : dir.path);
    return may;
  }
  const std::string own = ownName(dir, name, "open");
  // A file that is not there yet is made in its directory.
  OsEntry kind = OsEntry::Missing;
  check(OsEntryKind(dir, own, kind), "open", FilePath(dir, own));
  if (kind == OsEntry::Missing) return MayWrite(dir, "");
  check(OsMayWrite(dir, own, may), "open", FilePath(dir, own));
  return may;
}

Directory OpenDirectoryOrFail(const std::string& systemPath, const std::string& shown) {
  Directory dir;
  std::intptr_t handle = -1;
  check(OsOpenProgramDirectory(systemPath, shown, handle), "open", shown.empty() ? std::string(".") : shown);
  dir.handle = handle;
  dir.path = shown;
  return dir;
}

bool DirectoryFullPath(const DirectoryView& dir, std::string& path) { return OsDirectoryPath(dir, path) == 0; }

std::string DirectoryFullPathOrFail(const DirectoryView& dir) {
  std::string path;
  check(OsDirectoryPath(dir, path), "stat", dir.path.empty() ? std::string("./") : dir.path);
  return path;
}

std::string OwnFileName(const DirectoryView& dir, const std::string& name) {
  const ResolvedName resolved = resolveName(dir, name);
  return resolved.ambiguous ? name : resolved.name;
}

std::string FilePath(const DirectoryView& dir, const std::string& name) { return dir.path + SystemNameToCp437(name); }

Directory::Directory(Directory&& other) noexcept : handle(other.handle), path(std::move(other.path)) {
  other.handle = -1;
}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    CloseDirectory(*this);
    handle = other.handle;
    path = std::move(other.path);
    other.handle = -1;
  }
  return *this;
}

Directory::~Directory() { CloseDirectory(*this); }

void CloseDirectory(Directory& dir) {
  if (dir.handle != -1) OsCloseDirectory(dir.handle);  // nothing was written through it
  dir.handle = -1;
}

// ---- Probes -------------------------------------------------------------------

bool FileExists(const DirectoryView& dir, const std::string& name) {
  if (name.empty()) return false;
  ResolvedName resolved = resolveName(dir, name);
  return resolved.ambiguous || presentAt(dir, resolved.name);
}

void DeleteIfExists(const DirectoryView& dir, const std::string& name) {
  if (name.empty()) return;
  const std::string own = ownName(dir, name, "delete");
  if (!presentAt(dir, own)) return;
  check(OsDelete(dir, own), "delete", FilePath(dir, own));
}

// ---- Text files -----------------------------------------------------------------

TextFile TextFromBytes(const std::string& bytes) {
  TextFile file;
  file.digest = DigestStart;
  file.chunk = bytes;
  file.size = bytes.size();
  takeChunk(file, 0);
  file.ended = true;
  return file;
}

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
  if (this != &other) {
    if (handle != -1) OsClose(handle);
    handle = other.handle;
    other.handle = -1;
  }
  return *this;
}

OwnedFile::~OwnedFile() {
  if (handle != -1) OsClose(handle);  // only read from
}

namespace {

TextFile fileOf(const DirectoryView& dir, const std::string& own) {
  TextFile file;
  file.dir = dir;
  file.name = own;
  file.path = FilePath(dir, own);
  return file;
}

// How long a run waits for another run's pass, a lock or a file held: long
// enough for its whole pass (its waits are tenths of seconds).
constexpr std::int64_t LockWait = 5000, Retry = 100;

bool waitedTooLong(std::int64_t start) { return MonotonicMilliseconds() - start >= LockWait; }

// OsOpenFile. Another run's rename between the open's look at the name and
// its open shows as a refusal; looked at again at once, the new file is
// there to be judged. Another program holding the file for a moment (a
// sharing violation on Windows) is waited out within the lock's bound.
int openFile(const DirectoryView& dir, const std::string& own, OsOpen mode, OsFile& handle) {
  const std::int64_t start = MonotonicMilliseconds();
  for (;;) {
    int error = OsOpenFile(dir, own, mode, handle);
    if (error == DosAccessDenied) error = OsOpenFile(dir, own, mode, handle);
    if (error == 0 || error == DosAccessDenied || !OsMomentaryFailure(error) || waitedTooLong(start)) return error;
    SleepMilliseconds(Retry);
  }
}

}  // namespace

bool NoOtherWriter(const WriteAccess& file, const WriteAccess& dir, std::uint32_t user) {
  const std::uint32_t othersWrite = user == 0 ? 0022 : 0002;
  for (const WriteAccess& access : {file, dir})
    if ((access.owner != 0 && access.owner != user) || (access.mode & othersWrite) != 0) return false;
  return true;
}

TextFile ReadTextFile(const DirectoryView& dir, const std::string& name, bool* noOtherWriter) {
  TextFile file = fileOf(dir, ownName(dir, name, "open"));
  OsFile handle = NoOsFile;
  check(openFile(dir, file.name, OsOpen::Read, handle), "open", file.path);
  file.own = OwnedFile(handle);
  if (noOtherWriter)
    if (int error = OsNoOtherWriter(dir, file.name, handle, *noOtherWriter)) fail(error, "open", file.path);
  const char* operation = "read";
  if (int error = startReading(file, handle, operation)) fail(error, operation, file.path);
  return file;
}

namespace {

// own: the file's own name in dir, as ownName gives it.
LockedText lockText(const DirectoryView& dir, const std::string& own, OsOpen mode) {
  const std::int64_t start = MonotonicMilliseconds();
  LockedText pass{fileOf(dir, own), {}};
  const std::string& path = pass.text.path;
  for (;;) {
    OsFile handle = NoOsFile;
    check(openFile(dir, own, mode, handle), "open", path);
    bool busy = false, same = false;
    const char* operation = "lock";
    int error = OsTryLock(handle, busy);
    if (error == 0 && !busy) {
      // A pass that ended meanwhile may have replaced the file: its new self
      // is the one to lock.
      operation = "open";
      error = OsSameFile(handle, dir, own, same);
    }
    if (error == 0 && same) {
      operation = "read";
      error = startReading(pass.text, handle, operation);
    }
    if (error == 0 && same) {
      pass.lock = PassLock(handle);
      return pass;
    }
    OsClose(handle);
    if (error != 0) fail(error, operation, path);
    // Also a name given one new file after another runs out of time.
    if (MonotonicMilliseconds() - start >= LockWait)
      FileOperationFailed(DosLockViolation, "lock of " + path + " (in use by another program)");
    if (busy) SleepMilliseconds(Retry);
  }
}

// Lets go of a pass's lock now; 0 or the DOS error number of the close.
int letGo(PassLock& lock) {
  const OsFile handle = lock.handle;
  lock.handle = NoOsFile;
  return handle == NoOsFile ? 0 : OsClose(handle);
}

}  // namespace

// A pass that replaces the file reads it only: the lock needs no write
// access, and a read-only file in a writable directory can still be replaced.
LockedText LockTextFile(const DirectoryView& dir, const std::string& name) {
  return lockText(dir, ownName(dir, name, "open"), OsOpen::ReadForChange);
}

PassLock& PassLock::operator=(PassLock&& other) noexcept {
  if (this != &other) {
    letGo(*this);
    handle = other.handle;
    other.handle = -1;
  }
  return *this;
}

PassLock::~PassLock() { letGo(*this); }

void EndPass(LockedText& pass) { check(letGo(pass.lock), "close", pass.text.path); }

std::string_view ReadTextLine(TextFile& file, std::size_t keep, const std::function<void(std::string_view)>& take) {
  file.line.clear();
  while (!TextEnded(file)) {
    const std::string& chunk = file.chunk;
    const std::size_t end = LineEndIn(chunk, file.at);
    const std::string_view piece(chunk.data() + file.at, end - file.at);
    if (file.line.size() < keep) file.line.append(piece.substr(0, keep - file.line.size()));
    if (take) take(piece);
    file.at = end;
    if (end == chunk.size()) {
      refill(file);
      continue;
    }
    const bool cr = chunk[file.at++] == '\r';
    refill(file);
    if (cr && !TextEnded(file) && file.chunk[file.at] == '\n') {
      ++file.at;
      refill(file);
    }
    break;
  }
  return file.line;
}

std::string_view ReadTextLine(TextFile& file) {
  std::string whole;
  ReadTextLine(file, 0, [&](std::string_view piece) { whole.append(piece); });
  file.line = std::move(whole);
  return file.line;
}

bool TextEnded(const TextFile& file) { return file.ended && file.at >= file.chunk.size(); }

void RewindText(TextFile& file) {
  if (file.source == NoOsFile) {
    file.at = 0;
    return;
  }
  const char* operation = "read";
  if (int error = startReading(file, file.source, operation)) fail(error, operation, file.path);
}

// ---- Appending ---------------------------------------------------------------------

AppendFile OpenForAppend(const DirectoryView& dir, const std::string& name) {
  return AppendFile{lockText(dir, ownName(dir, name, "open"), OsOpen::Update), {}};
}

void AppendLine(AppendFile& file, std::string_view line) { file.pending.append(line).append("\r\n"); }

bool CloseAppend(AppendFile& append) {
  TextFile& file = append.file.text;
  PassLock lock = std::move(append.file.lock);
  const OsFile handle = lock.handle;
  const std::string path = file.path;
  auto giveUp = [&](int error, const char* operation) {
    letGo(lock);
    fail(error, operation, path);
  };

  // LORD takes no lock: the file may have grown since it was read, so its
  // length and last byte are looked at again now.
  file.holdErrors = true;
  skipText(file);
  if (file.error != 0) giveUp(file.error, file.failed);
  std::uint64_t size = 0;
  if (int error = OsSize(handle, size)) giveUp(error, "size");
  const std::uint64_t cut = file.length;
  const bool marked = file.marked && size > cut;
  // What the cut takes away, for putting it back: its first piece, so that
  // a file of a Ctrl-Z and gigabytes after it is not held.
  std::string replaced;
  std::string last = cut > 0 ? std::string(1, file.lastByte) : std::string();
  if (marked) {
    replaced.assign(static_cast<std::size_t>(std::min<std::uint64_t>(size - cut, ChunkSize)), '\0');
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
    if (error == 0 && done < bytes.size()) error = DosDiskFull;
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
  // Another program may have put a new file at the name since it was opened.
  bool landed = false;
  if (int failed = OsSameFile(handle, file.dir, file.name, landed)) giveUp(failed, "open");
  check(letGo(lock), "close", path);
  return landed;
}

// ---- Replacing in one step ------------------------------------------------------

namespace {

// How often a pass reads a file again that another program changed while
// the new content was being made.
constexpr int ChangedRetries = 3;

struct Replacement {
  DirectoryView dir;  // where the file and the temporary file are
  std::string name;   // the file's name there
  std::string temp;   // the temporary file's own name there
  std::string path;   // how reports name the file
  std::string tempPath;
  bool linked = false;  // dir was reached through a symbolic link
  // A live temporary file is not waited for but answered with 33 at once:
  // its run is to rename it over the file this pass holds, which (where a
  // held file cannot be renamed over) it cannot do until the pass lets go.
  bool yields = false;
};

// What a look at a plain file found at the temporary name tells.
enum class Found { Live, Cleared, Changed };

// A plain file at the temporary name: another run's, live while that run
// holds its lock, or left by a run that ended, which is cleared away (when
// it is the program's own to clear: see createTemp).
int clearStale(const Replacement& where, Found& found, const char*& operation) {
  found = Found::Changed;
  OsFile held = NoOsFile;
  operation = "open";
  // Gone since the look at the name: renamed into place by its run.
  if (int error = OsOpenPlain(where.dir, where.temp, held)) return error == DosFileNotFound ? 0 : error;
  bool busy = false, same = false, others = false;
  operation = "lock";
  int error = OsTryLock(held, busy);
  if (error == 0 && busy) found = Found::Live;
  operation = "open";
  if (error == 0 && !busy) error = OsSameFile(held, where.dir, where.temp, same);
  // Behind a link, the directory may be another user's to fill: what they
  // put at the name is not this program's to remove.
  if (error == 0 && same && where.linked) error = OsOthersControl(where.dir, where.temp, others);
  if (error == 0 && others) {
    OsClose(held);
    NoteFailureCause(FailureCause::OthersWay);
    FileOperationFailed(DosAccessDenied, "create of " + where.tempPath +
                                             " (a file of another user's, in a directory not only yours or root's)");
  }
  operation = "delete";
  if (error == 0 && same) error = OsDelete(where.dir, where.temp);
  if (error == 0 && same) found = Found::Cleared;
  OsClose(held);  // nothing was written through it
  return error;
}

// Creates the temporary file afresh and takes its lock, which the creator
// holds until the file is renamed into place (and its pass ends): a run
// finding a file at the name takes it for a stale one only when it can
// take that lock on the very file still there, and otherwise waits for
// it to go, within the lock's bound. Only a plain file is ever cleared
// away; a link planted at the name would otherwise lead the write
// elsewhere.
int createTemp(const Replacement& where, OsFile& handle, const char*& operation) {
  const std::int64_t start = MonotonicMilliseconds();
  int appeared = 0;  // the create's refusal, when a file appeared at the name meanwhile
  for (;;) {
    handle = NoOsFile;
    OsEntry kind = OsEntry::Missing;
    operation = "create";
    int error = OsEntryKind(where.dir, where.temp, kind);
    Found found = Found::Changed;
    if (error == 0 && kind == OsEntry::Missing) {
      error = OsCreateNew(where.dir, where.temp, handle);
      // Another run's, made meanwhile: looked at again.
      appeared = error == DosFileExists ? error : 0;
      if (appeared != 0) error = 0;
      if (error == 0 && handle != NoOsFile) {
        bool busy = false, same = false;
        operation = "lock";
        error = OsTryLock(handle, busy);
        // Another run may have taken the new file for a stale one before
        // the lock was taken.
        if (error == 0 && !busy) {
          operation = "create";
          error = OsSameFile(handle, where.dir, where.temp, same);
        }
        if (error == 0 && same) return 0;
        if (error != 0) OsDelete(where.dir, where.temp);
        OsClose(handle);
        handle = NoOsFile;
      }
    } else if (error == 0 && kind == OsEntry::Regular) {
      error = clearStale(where, found, operation);
      if (error == 0 && found == Found::Cleared) continue;
      if (error == 0 && found == Found::Live && where.yields) {
        operation = "lock";
        return DosLockViolation;
      }
    } else if (error == 0) {
      return RefusedFor(FailureCause::NoPlainFile);
    }
    if (error != 0) return error;
    if (waitedTooLong(start)) {
      operation = "create";
      if (appeared != 0) return appeared;
      FileOperationFailed(DosLockViolation, "lock of " + where.tempPath + " (in use by another program)");
    }
    if (appeared != 0 || found == Found::Live) SleepMilliseconds(Retry);
  }
}

// The rename of the temporary file over the file. Where a rename fails
// while another program holds the file (Windows), it is tried again within
// the lock's bound.
int renameInTurn(const Replacement& where) {
  const std::int64_t start = MonotonicMilliseconds();
  for (;;) {
    const int error = OsRename(where.dir, where.temp, where.name);
    if (error == 0 || !OsMomentaryFailure(error) || waitedTooLong(start)) return error;
    SleepMilliseconds(Retry);
  }
}

// How a failed rename's report names the temporary file: a rename refused
// all the while by another program says so.
std::string renamed(const Replacement& where, int error) {
  if (!OsMomentaryFailure(error)) return where.tempPath;
  return where.tempPath + " (" + FilePath(where.dir, where.name) + " held by another program all the while)";
}

// The temporary file of a replace, held open (and locked) by its maker.
// Until it is placed (renamed over the file), its holder going deletes it
// first, while its lock is still held, so that no other run's file goes.
struct HeldTemp {
  const Replacement& where;
  OsFile handle = NoOsFile;
  bool placed = false;

  explicit HeldTemp(const Replacement& at) : where(at) {}
  HeldTemp(const HeldTemp&) = delete;
  HeldTemp& operator=(const HeldTemp&) = delete;
  ~HeldTemp();
};

// Deletes the held temporary file and lets go of it; 0 or the delete's DOS
// error number.
int removeTemp(HeldTemp& temp) {
  if (temp.handle == NoOsFile) return 0;
  const int error = OsDelete(temp.where.dir, temp.where.temp);
  OsClose(temp.handle);
  temp.handle = NoOsFile;
  return error;
}

// Lets go of the temporary file, kept; 0 or the close's DOS error number.
int closeTemp(HeldTemp& temp) {
  const OsFile handle = temp.handle;
  temp.handle = NoOsFile;
  return handle == NoOsFile ? 0 : OsClose(handle);
}

HeldTemp::~HeldTemp() {
  if (placed)
    closeTemp(*this);
  else
    removeTemp(*this);
}

// The failure a step of a replace ended in: reported once the replace's
// holders have let go of what they hold.
struct Failure {
  int error = 0;
  const char* operation = "";
  std::string path;
  explicit operator bool() const { return error != 0; }
};

// Writes the new content to a fresh temporary file as write makes it,
// gives it the access of the open file model (when there is one: the
// replaced file, whose handle holds the pass's lock) and flushes it. The
// temporary file stays held; one that failed is gone.
int writeTemp(HeldTemp& temp, const std::function<void(TextOutput&)>& write, OsFile model, const char*& operation) {
  if (int error = createTemp(temp.where, temp.handle, operation)) return error;
  const OsFile handle = temp.handle;
  operation = "write";
  TextOutput out;
  out.handle = handle;
  write(out);
  int error = out.error;
  const std::uint64_t length = OutputMark(out);
  if (error == 0 && !out.buffer.empty()) {
    error = writeAll(handle, out.written, out.buffer);
    out.high = std::max(out.high, length);
  }
  // Past a step back, or short of a hole at the end.
  if (error == 0 && out.high != length) {
    operation = "truncate";
    error = OsTruncate(handle, length);
  }
  if (error == 0 && model != NoOsFile) {
    operation = "chmod";
    error = OsCopyAccess(model, handle);
  }
  if (error == 0) {
    operation = "sync";
    error = sync(handle);
  }
  if (error != 0) removeTemp(temp);
  return error;
}

// The directory of a rename, flushed.
Failure syncDirectory(const Replacement& where) {
  if (int error = durableFiles ? OsSyncDirectory(where.dir) : 0)
    return {error, "sync", where.dir.path.empty() ? std::string(".") : where.dir.path};
  return {};
}

// The replacement of a file that did not exist, or of a dangling link,
// which the rename replaces itself without following it. Every run making
// the file holds its temporary file first, so with it held the file is
// looked at once more: when another run put it in place meanwhile, the
// temporary file goes and made is false, nothing changed, for a locked
// pass to replace it.
Failure makeMissing(const Replacement& where, const std::string& content, bool& made) {
  made = false;
  HeldTemp temp(where);
  const char* operation = "create";
  if (int error = writeTemp(
          temp, [&](TextOutput& out) { WriteOutput(out, content); }, NoOsFile, operation))
    return {error, operation, where.tempPath};
  bool present = false;
  if (int error = OsProbe(where.dir, where.name, present)) return {error, "open", where.path};
  if (present) {
    if (int error = OsDelete(where.dir, where.temp)) return {error, "delete", where.tempPath};
    if (int error = closeTemp(temp)) return {error, "close", where.tempPath};
    return {};
  }
  if (int error = renameInTurn(where)) return {error, "rename", renamed(where, error)};
  temp.placed = true;
  // The lock goes once the file is in place.
  if (int error = closeTemp(temp)) return {error, "close", where.path};
  made = true;
  return syncDirectory(where);
}

bool replaceMissing(const Replacement& where, const std::string& content) {
  bool made = false;
  const Failure failed = makeMissing(where, content, made);
  if (failed) fail(failed.error, failed.operation, failed.path);
  return made;
}

// Whether the text of the held file is still the one read into file.
int sameText(OsFile model, const TextFile& file, bool& same, const char*& operation) {
  TextFile now;
  now.path = file.path;
  now.holdErrors = true;
  if (int error = startReading(now, model, operation)) return error;
  skipText(now);
  same = now.length == file.length && now.digest == file.digest && now.digestCarry == file.digestCarry &&
         now.marked == file.marked;
  operation = now.failed;
  return now.error;
}

// Looks at the held old file after the rename: a writer that opened it
// before may still be writing. Looks a few milliseconds apart until it
// stays still, bounded, copying what it grew by, up to a character 26, to
// the new file.
int carryLateBytes(OsFile model, std::uint64_t size, OsFile handle, LateLines lateLines, std::uint64_t& carried,
                   const char*& operation) {
  // An appender opens, writes and closes within its time slice; three
  // still looks 5 ms apart outlast a writer put off by the scheduler, and
  // the pass waits a quarter of a second at most.
  const int StillLooks = lateLines == LateLines::Settle ? 3 : 1;
  constexpr std::int64_t LookGap = 5, SettleBound = 250;
  const std::int64_t start = MonotonicMilliseconds();
  carried = 0;
  std::uint64_t seen = size;
  bool cut = false;
  std::string late;
  for (int still = 0; still < StillLooks && MonotonicMilliseconds() - start < SettleBound;) {
    OsStamp stamp;
    operation = "size";
    if (int error = OsStampOf(model, stamp)) return error;
    if (stamp.size <= seen) {
      if (++still < StillLooks) SleepMilliseconds(LookGap);
      continue;
    }
    still = 0;
    while (seen < stamp.size) {
      late.resize(static_cast<std::size_t>(std::min<std::uint64_t>(stamp.size - seen, ChunkSize)));
      std::size_t got = 0;
      operation = "read";
      if (int error = OsRead(model, seen, late.data(), late.size(), got)) return error;
      if (got == 0) break;
      late.resize(got);
      seen += got;
      if (cut) continue;
      const std::size_t end = late.find(TextEndMark);
      if (end != std::string::npos) {
        late.resize(end);
        cut = true;
      }
      std::size_t done = 0;
      operation = "write";
      if (int error = OsAppend(handle, late.data(), late.size(), done)) return error;
      if (done < late.size()) return DosDiskFull;
      carried += done;
    }
  }
  operation = "sync";
  return carried > 0 ? sync(handle) : 0;
}

}  // namespace

void WriteOutput(TextOutput& out, std::string_view bytes) {
  if (out.error != 0) return;
  out.buffer.append(bytes);
  if (out.buffer.size() < ChunkSize) return;
  // A hole of the old file stays one: zeros past all that was written are
  // not written but left to the file's length, set at the end.
  if (out.written < out.high || out.buffer.find_first_not_of('\0') != std::string::npos) {
    out.error = writeAll(out.handle, out.written, out.buffer);
    out.high = std::max(out.high, out.written + out.buffer.size());
  }
  out.written += out.buffer.size();
  out.buffer.clear();
}

std::uint64_t OutputMark(const TextOutput& out) { return out.written + out.buffer.size(); }

void OutputBackTo(TextOutput& out, std::uint64_t mark) {
  if (mark >= out.written) {
    out.buffer.resize(static_cast<std::size_t>(mark - out.written));
    return;
  }
  out.buffer.clear();
  out.written = mark;
}

namespace {

// The steps of a replace of a locked file. Each returns the failure it
// ended in, and leaves what it holds to its holders.

// The target: where the file locked is, its new content made beside it. A
// link that was followed keeps pointing at its target, which is replaced
// in its own directory: the very one holding the file locked, never where
// the name leads by now.
Failure findTarget(const TextFile& text, OsFile model, Directory& target, Replacement& where) {
  std::string targetName;
  if (int error = OsReplaceTarget(text.dir, text.name, model, target, targetName)) return {error, "rename", text.path};
  where.linked = target.handle != -1;
  where.dir = where.linked ? DirectoryView(target) : text.dir;
  where.name = targetName;
  where.path = FilePath(where.dir, where.name);
  where.yields = !OsRenameReplacesOpenFiles();
  return {};
}

// The temporary file's own name beside the target.
Failure nameTemp(Replacement& where, const std::string& tempName) {
  const ResolvedName resolved = resolveName(where.dir, tempName);
  if (resolved.ambiguous)
    return {DosAccessDenied, "create",
            FilePath(where.dir, tempName) + " (" + resolved.entries + " differ only in case)"};
  where.temp = resolved.name;
  where.tempPath = FilePath(where.dir, where.temp);
  return {};
}

// The new content, made from the file as it is now and written to the
// temporary file as it is made; made again when another program changed
// the file meanwhile, in place as well as in length. Where another run's
// temporary file is about to take this one's place, the pass lets go for
// its rename, waits (holding nothing) for that file to go, then locks what
// is there after it: locked and model then hold that pass.
Failure writeNewContent(LockedText& locked, PassLock& model, const Replacement& where, HeldTemp& temp,
                        const std::function<void(TextFile&, TextOutput&)>& writeContent) {
  TextFile& text = locked.text;
  const std::int64_t start = MonotonicMilliseconds();
  for (int attempt = 0;; ++attempt) {
    // The text is read to its end for the check below.
    const char* operation = "read";
    if (int error = startReading(text, model.handle, operation)) return {error, operation, text.path};
    text.holdErrors = true;
    operation = "create";
    int error = writeTemp(
        temp,
        [&](TextOutput& out) {
          writeContent(text, out);
          skipText(text);
        },
        model.handle, operation);
    text.holdErrors = false;
    if (error == DosLockViolation && where.yields && !waitedTooLong(start)) {
      model = PassLock{};
      for (OsEntry kind = OsEntry::Regular; kind != OsEntry::Missing && !waitedTooLong(start);) {
        SleepMilliseconds(Retry);
        if (OsEntryKind(where.dir, where.temp, kind) != 0) break;
      }
      locked = lockText(text.dir, text.name, OsOpen::ReadForChange);
      model = std::move(locked.lock);
      attempt = -1;
      continue;
    }
    if (error == DosLockViolation && where.yields)
      return {error, operation, where.tempPath + " (in use by another program)"};
    if (error == 0 && text.error != 0) return {text.error, "read", text.path};
    if (error != 0) return {error, operation, where.tempPath};
    OsStamp now;
    bool same = false;
    operation = "size";
    error = OsStampOf(model.handle, now);
    if (error == 0 && now == OsStamp{text.size, text.changed}) error = sameText(model.handle, text, same, operation);
    // A look at the file replaced, not at the temporary one.
    if (error != 0) return {error, operation, text.path};
    if (same) return {};
    if (int deleted = removeTemp(temp)) return {deleted, "delete", where.tempPath};
    if (attempt + 1 == ChangedRetries)
      return {DosLockViolation, "replace", text.path + " (changed by another program all the while)"};
  }
}

// The rename of the temporary file over the file. Where the held file
// blocks the rename, its lock goes just before it; a waiting pass may then,
// in that moment, still read the old file. The temporary file stays held
// (and locked) across the rename.
Failure renameOver(PassLock& model, const Replacement& where, HeldTemp& temp) {
  if (!OsRenameReplacesOpenFiles())
    if (int error = letGo(model)) return {error, "close", where.tempPath};
  if (int error = renameInTurn(where)) return {error, "rename", renamed(where, error)};
  temp.placed = true;
  return {};
}

// Lines another program appended to the old file after its last look go
// on in the new one.
Failure carryLate(const PassLock& model, const TextFile& text, const Replacement& where, HeldTemp& temp,
                  LateLines lateLines, std::uint64_t& carried) {
  carried = 0;
  if (OsRenameReplacesOpenFiles()) {
    const char* operation = "read";
    if (int error = carryLateBytes(model.handle, text.size, temp.handle, lateLines, carried, operation)) {
      const bool old = operation == std::string("read") || operation == std::string("size");
      return {error, operation, old ? text.path : where.tempPath};
    }
  }
  return {};
}

// Whether the name the pass began with still leads to the new file, looked
// at through it as the file is read; then the new file is let go of.
Failure lookLanded(const TextFile& text, const Replacement& where, HeldTemp& temp, bool& landed) {
  landed = false;
  if (int error = OsSameFile(temp.handle, text.dir, text.name, landed)) return {error, "open", text.path};
  if (int error = closeTemp(temp)) return {error, "close", where.tempPath};
  return {};
}

}  // namespace

Replaced ReplaceText(LockedText& locked, const std::string& tempName,
                     const std::function<std::string(TextFile&)>& contentOf) {
  return ReplaceText(
      locked, tempName, [&](TextFile& file, TextOutput& out) { WriteOutput(out, contentOf(file)); },
      LateLines::LookOnce);
}

Replaced ReplaceText(LockedText& locked, const std::string& tempName,
                     const std::function<void(TextFile&, TextOutput&)>& writeContent, LateLines lateLines) {
  std::uint64_t carried = 0;
  bool landed = false;
  Failure failed;
  {
    PassLock model = std::move(locked.lock);
    Directory target;
    Replacement where;
    HeldTemp temp(where);
    failed = findTarget(locked.text, model.handle, target, where);
    if (!failed) failed = nameTemp(where, tempName);
    if (!failed) failed = writeNewContent(locked, model, where, temp, writeContent);
    if (!failed) failed = renameOver(model, where, temp);
    if (!failed) failed = carryLate(model, locked.text, where, temp, lateLines, carried);
    if (!failed) failed = lookLanded(locked.text, where, temp, landed);
    if (!failed) failed = syncDirectory(where);
    if (!failed) {
      CloseDirectory(target);
      // The lock goes once the new file is in place: a waiting pass then
      // finds the name changed and locks the new file.
      if (int error = letGo(model)) failed = {error, "close", locked.text.path};
    }
  }
  if (failed) fail(failed.error, failed.operation, failed.path);
  return Replaced{carried, landed};
}

bool ReplaceFile(const DirectoryView& dir, const std::string& name, const std::string& tempName,
                 const std::string& content) {
  const std::int64_t start = MonotonicMilliseconds();
  for (;;) {
    const Listing listing = listingOf(dir);
    const std::string target = ownName(resolveIn(listing, name), dir, name, "rename");
    const std::string temp = ownName(resolveIn(listing, tempName), dir, tempName, "create");
    OsEntry kind = OsEntry::Missing;
    check(OsEntryKind(dir, target, kind), "rename", FilePath(dir, target));
    if (kind != OsEntry::Missing && presentAt(dir, target)) {
      LockedText locked = lockText(dir, target, OsOpen::ReadForChange);
      ReplaceText(locked, temp, [&](TextFile&) { return content; });
      return false;
    }
    // Nothing to pass on from a dangling link, which the rename replaces
    // itself without following it.
    if (replaceMissing(Replacement{dir, target, temp, FilePath(dir, target), FilePath(dir, temp)}, content))
      return true;
    // Another run made the file meanwhile; it goes through the locked pass.
    if (waitedTooLong(start))
      FileOperationFailed(DosLockViolation, "lock of " + FilePath(dir, target) + " (in use by another program)");
  }
}

void SetFilesDurable(bool durable) { durableFiles = durable; }
