// The file layer's system calls on Windows. GetLastError already counts in
// DOS's numbers (2 file not found, 3 path not found, 5 access denied, ...),
// so its numbers are passed on; only the disk-full codes become DOS's 101.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "files/faults.h"
#include "files/files.h"
#include "files/files_os.h"
#include "system/paths.h"
#include "system/process.h"
#include "system/wide_windows.h"

namespace {

constexpr int DiskFull = 101;

int lastError() {
  DWORD error = GetLastError();
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return DiskFull;
  return error == 0 ? 31 : static_cast<int>(error);
}

bool isDirectory(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.empty() ? L"." : path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The fault seam speaks in errno numbers on every system; they become the
// DOS numbers the system itself would have given.
int injectedError(int error, const std::string& path, bool writing) {
  return DosErrorOfErrno(error, error == ENOENT && !isDirectory(WideText(SplitPath(path).dir)), writing);
}

// Asks the fault seam; a DOS number when the operation is to fail, else 0.
int faulted(const char* kind, const std::string& path, bool writing = false, bool* shortWrite = nullptr) {
  FileFault fault = CheckFileFault(kind, path);
  switch (fault.action) {
    case FileFaultAction::None:
      return 0;
    case FileFaultAction::Kill:
      TerminateProcess(GetCurrentProcess(), 9);
      return 0;
    case FileFaultAction::ShortWrite:
      if (shortWrite) *shortWrite = true;
      return 0;
    case FileFaultAction::Fail:
      return injectedError(fault.osError, path, writing);
  }
  return 0;
}

// The path each open handle was opened by, for the fault seam's trace.
std::unordered_map<OsFile, std::string> openPaths;

const std::string& pathOf(OsFile file) { return openPaths[file]; }

HANDLE handleOf(OsFile file) { return reinterpret_cast<HANDLE>(file); }
OsFile fileOf(HANDLE handle) { return reinterpret_cast<OsFile>(handle); }

// Opens path, refusing anything that is not a file on a disk (a directory
// cannot be opened this way; a device such as CON or NUL can).
int openFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, OsFile& file) {
  file = NoOsFile;
  HANDLE handle =
      CreateFileW(WideText(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastError();
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return 5;
  }
  file = fileOf(handle);
  openPaths[file] = path;
  return 0;
}

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(offset);
  place.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return place;
}

// One call moves at most this much.
constexpr std::size_t MaxTransfer = 1u << 30;

// ---- The running program's own file -------------------------------------------

std::wstring fullPath(const std::wstring& path) {
  DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::vector<wchar_t> buffer(needed);
  DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  return std::wstring(buffer.data(), length);
}

bool isRunningProgram(const std::wstring& path) {
  std::string self = ProgramImagePath();
  if (self.empty()) return false;
  std::wstring a = fullPath(path), b = fullPath(WideText(self));
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

HANDLE openForDeletion(const std::wstring& path) {
  return CreateFileW(path.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Renames the stream that file was opened by to another stream of the same
// file (":name", or "::$DATA" for the file's own data).
bool renameStream(HANDLE file, const std::wstring& name, bool replace) {
  const std::size_t bytes = name.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + bytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = replace;
  rename->FileNameLength = static_cast<DWORD>(bytes);
  std::memcpy(rename->FileName, name.data(), bytes);
  return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()));
}

constexpr wchar_t SideStream[] = L":gone";

// The uninstall deletes the program's own file, which Windows refuses by
// name while the file is mapped as the running image. On NTFS the file's
// data can move to a side stream, after which the file itself can be marked
// for deletion: it goes when the last handle closes, at once with POSIX
// semantics (which newer Windows needs), else when the program ends. Only
// where the volume has streams: wine, for one, would take ":gone" for a new
// name in the directory.
bool deleteRunningProgram(const std::wstring& path) {
  HANDLE file = openForDeletion(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD features = 0;
  bool moved = GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &features, nullptr, 0) &&
               (features & FILE_NAMED_STREAMS) && renameStream(file, SideStream, false);
  CloseHandle(file);
  if (!moved) return false;

  bool marked = false;
  file = openForDeletion(path);
  if (file != INVALID_HANDLE_VALUE) {
    // FileDispositionInfoEx and its flags DELETE | POSIX_SEMANTICS, which
    // mingw-w64's headers leave out.
    const auto dispositionEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
    DWORD flags = 0x1 | 0x2;
    FILE_DISPOSITION_INFO plain{TRUE};
    marked = SetFileInformationByHandle(file, dispositionEx, &flags, sizeof flags) ||
             SetFileInformationByHandle(file, FileDispositionInfo, &plain, sizeof plain);
    CloseHandle(file);
  }
  if (!marked) {
    // The data goes back, so that the program stays whole for the report.
    file = openForDeletion(path + SideStream);
    if (file != INVALID_HANDLE_VALUE) {
      renameStream(file, L"::$DATA", true);
      CloseHandle(file);
    }
  }
  return marked;
}

}  // namespace

int OsEntryKind(const std::string& path, OsEntry& kind) {
  kind = OsEntry::Missing;
  if (int error = faulted("stat", path)) return error;
  DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 0;
    return lastError();
  }
  // A link or junction is never followed: it is "other".
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    kind = OsEntry::Other;
  else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    kind = OsEntry::Directory;
  else
    kind = OsEntry::Regular;
  return 0;
}

int OsListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  if (int error = faulted("list", dir.empty() ? std::string(".") : dir)) return error;
  std::wstring pattern = WideText(dir);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern.push_back(L'\\');
  pattern.push_back(L'*');
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : lastError();
  do {
    std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(NarrowText(name));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return 0;
}

int OsOpenRead(const std::string& path, OsFile& file) {
  file = NoOsFile;
  if (int error = faulted("open", path)) return error;
  // Read access only, and every other process stays free to read, write and
  // delete the file meanwhile (DOS's deny-none).
  return openFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, file);
}

int OsOpenUpdate(const std::string& path, OsFile& file) {
  file = NoOsFile;
  if (int error = faulted("open", path)) return error;
  // Others may rename a file over it while it is held (a pass replacing it).
  return openFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  OPEN_EXISTING, file);
}

int OsLinkTarget(const std::string& path, std::string& target) {
  // A link is replaced as itself here.
  target = path;
  if (int error = faulted("stat", path)) return error;
  return 0;
}

// Windows locks are mandatory for the bytes they cover, so the lock is on
// one byte far beyond any end: LORD's reads and writes stay free, and two
// passes still meet there.
constexpr std::uint64_t LockPlace = 0x7FFFFFFFFFFFFFFEull;

int OsTryLock(OsFile file, bool& busy) {
  busy = false;
  if (int error = faulted("lock", pathOf(file), true)) return error;
  OVERLAPPED place = at(LockPlace);
  if (LockFileEx(handleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) return 0;
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
    busy = true;
    return 0;
  }
  return lastError();
}

int OsSameFile(OsFile file, const std::string& path, bool& same) {
  same = false;
  if (int error = faulted("stat", path)) return error;
  HANDLE named = CreateFileW(WideText(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : lastError();
  }
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  const bool known = GetFileInformationByHandle(handleOf(file), &a) && GetFileInformationByHandle(named, &b);
  const int error = known ? 0 : lastError();
  CloseHandle(named);
  same = known && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
  return error;
}

int OsCreateNew(const std::string& path, OsFile& file) {
  file = NoOsFile;
  if (int error = faulted("create", path, true)) return error;
  // CREATE_NEW fails on any existing name, a link included.
  return openFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, file);
}

int OsRead(OsFile file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (int error = faulted("read", pathOf(file))) return error;
  OVERLAPPED place = at(offset);
  DWORD n = 0;
  if (!ReadFile(handleOf(file), buffer, static_cast<DWORD>(size < MaxTransfer ? size : MaxTransfer), &n, &place)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;  // at or past the end
    return lastError();
  }
  got = n;
  return 0;
}

int OsWrite(OsFile file, std::uint64_t offset, const char* data, std::size_t size, std::size_t& done) {
  done = 0;
  bool shortWrite = false;
  if (int error = faulted("write", pathOf(file), true, &shortWrite)) return error;
  if (shortWrite) size /= 2;
  OVERLAPPED place = at(offset);
  DWORD n = 0;
  if (!WriteFile(handleOf(file), data, static_cast<DWORD>(size < MaxTransfer ? size : MaxTransfer), &n, &place))
    return lastError();
  done = n;
  return 0;
}

int OsAppend(OsFile file, const char* data, std::size_t size, std::size_t& done) {
  done = 0;
  bool shortWrite = false;
  if (int error = faulted("write", pathOf(file), true, &shortWrite)) return error;
  if (shortWrite) size /= 2;
  // This offset writes at the end of the file as it is at the moment.
  OVERLAPPED place{};
  place.Offset = 0xFFFFFFFF;
  place.OffsetHigh = 0xFFFFFFFF;
  DWORD n = 0;
  if (!WriteFile(handleOf(file), data, static_cast<DWORD>(size < MaxTransfer ? size : MaxTransfer), &n, &place))
    return lastError();
  done = n;
  return 0;
}

int OsSize(OsFile file, std::uint64_t& size) {
  size = 0;
  if (int error = faulted("size", pathOf(file))) return error;
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(handleOf(file), &length)) return lastError();
  size = static_cast<std::uint64_t>(length.QuadPart);
  return 0;
}

int OsTruncate(OsFile file, std::uint64_t size) {
  if (int error = faulted("truncate", pathOf(file), true)) return error;
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end)) return lastError();
  return 0;
}

int OsSync(OsFile file) {
  if (int error = faulted("sync", pathOf(file), true)) return error;
  if (!FlushFileBuffers(handleOf(file))) return lastError();
  return 0;
}

int OsClose(OsFile file) {
  if (file == NoOsFile) return 0;
  const int error = faulted("close", pathOf(file), true);
  openPaths.erase(file);
  if (error) {
    CloseHandle(handleOf(file));  // the handle goes in any case
    return error;
  }
  if (!CloseHandle(handleOf(file))) return lastError();
  return 0;
}

int OsCopyAccess(OsFile model, OsFile) {
  // A new file takes its access from its directory, as the old one did;
  // there are no permission bits to carry over.
  if (int error = faulted("chmod", pathOf(model), true)) return error;
  return 0;
}

int OsDelete(const std::string& path) {
  if (int error = faulted("delete", path, true)) return error;
  std::wstring wide = WideText(path);
  if (DeleteFileW(wide.c_str())) return 0;
  const int error = lastError();
  if (isRunningProgram(wide) && deleteRunningProgram(wide)) return 0;
  return error;
}

int OsRename(const std::string& from, const std::string& to) {
  if (int error = faulted("rename", from, true)) return error;
  // Replaces the file in one step, and returns once the move is on the disk.
  if (!MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return lastError();
  return 0;
}

int OsSyncDirectory(const std::string& dir) {
  // The rename's MOVEFILE_WRITE_THROUGH has put the directory on the disk.
  if (int error = faulted("syncdir", dir.empty() ? std::string(".") : dir, true)) return error;
  return 0;
}

bool OsRenameReplacesOpenFiles() { return false; }
