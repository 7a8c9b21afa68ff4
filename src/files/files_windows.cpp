// The file layer's system calls on Windows. Every name is opened, renamed
// and deleted relative to the open directory, through ntdll's calls
// (NtCreateFile with a root directory, NtSetInformationFile), which every
// Windows from XP on has; Win32's own calls of XP take whole paths only.
// Windows' error numbers for files already are DOS's (2 file not found, 3
// path not found, 5 access denied, 32 sharing violation, ...); the few
// others become the DOS number that means the same.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>
#include <winternl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "files/directory.h"
#include "files/faults.h"
#include "files/files_os.h"
#include "files/walk.h"
#include "files/walk_os.h"
#include "system/ntdll_windows.h"
#include "system/paths.h"
#include "system/process.h"
#include "system/wide_windows.h"
#include "system/xp_windows.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"

namespace {

// A link Windows does not follow from where it is (XP's headers lack it).
constexpr DWORD StoppedOnSymlink = 681;

int dosNumber(DWORD error, bool writing) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      NoteFailureCause(FailureCause::Permission);
      break;
    case ERROR_WRITE_PROTECT:
      NoteFailureCause(FailureCause::ReadOnly);
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      NoteFailureCause(FailureCause::InUse);
      break;
    default:
      NoteFailureCause(FailureCause::Unknown);
  }
  switch (error) {
    case ERROR_SUCCESS:
      return DosGeneralFailure;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return DosDiskFull;
    case ERROR_ALREADY_EXISTS:
      return DosFileExists;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_CANT_RESOLVE_FILENAME:  // a loop of links
      return DosPathNotFound;
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
    case ERROR_NO_SYSTEM_RESOURCES:
      return DosOutOfMemory;
    case ERROR_CANT_ACCESS_FILE:  // a link that is not followed
    case StoppedOnSymlink:
    case ERROR_DELETE_PENDING:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_PRIVILEGE_NOT_HELD:
      return DosAccessDenied;
    case ERROR_IO_DEVICE:
      return writing ? DosWriteFault : DosReadFault;
    case ERROR_NETNAME_DELETED:  // 64, the exit code of a usage error
      return DosGeneralFailure;
    default:
      // DOS's numbers end long before 256; an exit code could not tell more.
      return error <= 255 ? static_cast<int>(error) : DosGeneralFailure;
  }
}

int lastError(bool writing = false) { return dosNumber(GetLastError(), writing); }
int statusError(NTSTATUS status, bool writing = false) { return dosNumber(nt::Win32ErrorOf(status), writing); }

// A missing entry; its directory is open, so nothing else can be missing.
bool missing(NTSTATUS status) {
  return status == nt::ObjectNameNotFound || status == nt::ObjectPathNotFound || status == nt::NoSuchFile;
}

// Asks the fault seam; the errno number of a failure to inject, else 0
// (Windows's own number, when system is given and says so).
int injected(const char* kind, const std::string& path, bool* shortWrite = nullptr, bool* system = nullptr) {
  FileFault fault = CheckFileFault(kind, path);
  switch (fault.action) {
    case FileFaultAction::None:
    case FileFaultAction::Run:
      return 0;
    case FileFaultAction::Kill:
      TerminateProcess(GetCurrentProcess(), 9);
      return 0;
    case FileFaultAction::ShortWrite:
      if (shortWrite) *shortWrite = true;
      return 0;
    case FileFaultAction::Fail:
      return fault.osError;
    case FileFaultAction::FailSystem:
      if (system) *system = true;
      return fault.osError;
  }
  return 0;
}

// The fault seam speaks in errno numbers on every system (or in Windows's
// own, for FailSystem); they become the DOS numbers the system itself would
// have given.
int faulted(const char* kind, const std::string& path, bool writing = false, bool* shortWrite = nullptr) {
  bool system = false;
  const int error = injected(kind, path, shortWrite, &system);
  if (error != 0 && system) return dosNumber(static_cast<DWORD>(error), writing);
  return error == 0 ? 0 : DosErrorOfErrno(error, false, writing);
}

std::string shownDirectory(const DirectoryView& dir) { return dir.path.empty() ? std::string("./") : dir.path; }

// The path each open handle was opened by, for the fault seam's trace.
std::unordered_map<OsFile, std::string> openPaths;

const std::string& pathOf(OsFile file) { return openPaths[file]; }

HANDLE handleOf(OsFile file) { return reinterpret_cast<HANDLE>(file); }
HANDLE dirHandle(const DirectoryView& dir) { return reinterpret_cast<HANDLE>(dir.handle); }

OsFile opened(HANDLE handle, const std::string& path) {
  const OsFile file = reinterpret_cast<OsFile>(handle);
  openPaths[file] = path;
  return file;
}

// A handle closed at the end of its scope, unless it is let go.
class Held {
 public:
  explicit Held(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Held() { reset(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  HANDLE get() const { return handle_; }
  HANDLE* put() {
    reset();
    return &handle_;
  }
  HANDLE release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  void reset() {
    if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// Others may read, write, rename and delete whatever the program holds open.
constexpr ULONG ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// How an entry is looked at: its attributes alone, a link as itself.
constexpr ACCESS_MASK LookAccess = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr ULONG Look = FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT;
constexpr ULONG Follow = FILE_SYNCHRONOUS_IO_NONALERT;

// No Windows file system holds a longer name.
constexpr std::size_t MaxNameLength = 255;

// Opens name of dir. An empty name would open the directory itself.
NTSTATUS openIn(const DirectoryView& dir, const std::string& name, ACCESS_MASK access, ULONG disposition, ULONG options,
                Held& handle, ULONG share = ShareAll) {
  handle.reset();
  if (name.empty()) return nt::ObjectNameNotFound;
  const std::wstring wide = WideText(name);
  // Refused as Windows refuses it (a stream's part aside): wine hands such
  // a name to its host, whose refusal it reports as a missing file.
  const std::size_t stream = wide.find(L':');
  if ((stream == std::wstring::npos ? wide.size() : stream) > MaxNameLength) return nt::ObjectNameInvalid;
  return nt::Open(*handle.put(), dirHandle(dir), wide, access, share, disposition, options);
}

// The file or directory of the handle opened anew, for other access,
// without looking any name up.
NTSTATUS reopen(HANDLE handle, ACCESS_MASK access, ULONG options, Held& again) {
  return nt::Open(*again.put(), handle, L"", access, ShareAll, FILE_OPEN, options | FILE_SYNCHRONOUS_IO_NONALERT);
}

struct Entry {
  bool link = false;  // a symbolic link, a junction, or another name surrogate
  bool directory = false;
};

// Links are reparse points whose tag says they stand for another name;
// other reparse points (deduplicated or cloud files) are the file itself.
NTSTATUS describe(HANDLE handle, Entry& entry) {
  entry = Entry{};
  nt::FileAttributeTag tag{};
  NTSTATUS status = nt::QueryInformation(handle, &tag, sizeof tag, nt::FileAttributeTagClass);
  if (status < 0) {
    // A file system without the class has no tags: every reparse point of
    // its is taken for a link.
    FILE_BASIC_INFORMATION basic{};
    status = nt::QueryInformation(handle, &basic, sizeof basic, FileBasicInformation);
    if (status < 0) return status;
    tag.attributes = basic.FileAttributes;
    tag.reparseTag = 0x20000000;
  }
  entry.link = (tag.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && (tag.reparseTag & 0x20000000);
  entry.directory = tag.attributes & FILE_ATTRIBUTE_DIRECTORY;
  return nt::Success;
}

// Opens name of dir with options and describes what it found; 0 or the DOS
// error number of the open or the description. Where absent is given,
// nothing at the name is no error but sets it.
int openDescribed(const DirectoryView& dir, const std::string& name, ACCESS_MASK access, ULONG options, Held& handle,
                  Entry& what, bool* absent = nullptr) {
  const NTSTATUS status = openIn(dir, name, access, FILE_OPEN, options, handle);
  if (absent) *absent = missing(status);
  if (absent && *absent) return 0;
  if (status < 0) return statusError(status);
  if (NTSTATUS failed = describe(handle.get(), what); failed < 0) return statusError(failed);
  return 0;
}

// What tells one file from another: its volume and its number there.
struct FileId {
  ULONG volume = 0;  // 0 where the system could not tell it
  LONGLONG number = 0;
  // A volume not told (wine, for a handle whose file was renamed since it
  // was opened) leaves the number alone to tell the files apart.
  bool operator==(const FileId& other) const {
    return number == other.number && (volume == other.volume || volume == 0 || other.volume == 0);
  }
};

// Asked of the handle alone, without its name (which wine cannot give once
// the file's directory was renamed).
NTSTATUS idStatus(HANDLE handle, FileId& id) {
  id = FileId{};
  FILE_INTERNAL_INFORMATION internal{};
  if (NTSTATUS status = nt::QueryInformation(handle, &internal, sizeof internal, FileInternalInformation); status < 0)
    return status;
  // FILE_FS_VOLUME_INFORMATION: the serial number follows the creation
  // time; the label, cut short here, is not wanted. Where the file system
  // cannot tell it (wine), the number alone tells the files apart.
  alignas(8) unsigned char volume[128]{};
  const NTSTATUS status = nt::QueryVolumeInformation(handle, volume, sizeof volume, nt::FileFsVolumeClass);
  if (status >= 0 || status == nt::BufferOverflow)
    std::memcpy(&id.volume, volume + 8, sizeof id.volume);
  else if (status != nt::NotImplemented)
    return status;
  id.number = internal.IndexNumber.QuadPart;
  return nt::Success;
}

bool idOf(HANDLE handle, FileId& id) { return idStatus(handle, id) >= 0; }

// How many names the file has.
bool linksOf(HANDLE handle, ULONG& links) {
  FILE_STANDARD_INFORMATION standard{};
  if (nt::QueryInformation(handle, &standard, sizeof standard, FileStandardInformation) < 0) return false;
  links = standard.NumberOfLinks;
  return true;
}

bool isDiskFile(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

// ---- Owners ---------------------------------------------------------------------

using Sid = std::vector<unsigned char>;

// The owner of the handle's object (opened with READ_CONTROL), the user
// running the program and an owner as the walker's rule compares them:
// walk_windows.cpp's.
DWORD ownerOf(HANDLE handle, Sid& owner) { return OwnerSidOf(handle, owner); }
std::vector<Sid> ownSids() { return OwnSids(); }
Owner walkOwner(const Sid& sid, bool named = false) { return OwnerOfSid(sid, named); }

// ---- The running program's own file -------------------------------------------

// The running program's file, as opened by its path when first asked.
bool runningProgram(FileId& id) {
  static const std::pair<bool, FileId> known = [] {
    std::pair<bool, FileId> result{false, {}};
    const std::wstring path = WideText(ProgramImagePath());
    if (path.empty()) return result;
    Held file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.get() != INVALID_HANDLE_VALUE) result.first = idOf(file.get(), result.second);
    return result;
  }();
  id = known.second;
  return known.first;
}

// Marks the file of the handle (opened with DELETE access) for deletion.
NTSTATUS markForDeletion(HANDLE handle) {
  // FILE_DISPOSITION_DELETE | FILE_DISPOSITION_POSIX_SEMANTICS.
  const ULONG flags = 0x1 | 0x2;
  if (nt::SetInformation(handle, &flags, sizeof flags, nt::FileDispositionExClass) >= 0) return nt::Success;
  FILE_DISPOSITION_INFORMATION plain{TRUE};
  return nt::SetInformation(handle, &plain, sizeof plain, FileDispositionInformation);
}

constexpr wchar_t SideStream[] = L":gone";

// Windows refuses to delete the program's own file while it is mapped as
// the running image. Where the volume has streams (NTFS), the file's data
// can move to a side stream, after which the file itself can be marked for
// deletion: it goes at once with POSIX semantics (which newer Windows
// needs), else when the program ends. XP cannot rename a file's data
// stream, and FAT and wine's volumes have no streams: there it fails.
bool deleteRunningProgram(const DirectoryView& dir, const std::string& name) {
  constexpr ACCESS_MASK Access = DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES;
  constexpr ULONG Share = FILE_SHARE_READ | FILE_SHARE_DELETE;
  constexpr ULONG Options = FILE_NON_DIRECTORY_FILE | Look;
  Held file;
  if (openIn(dir, name, Access, FILE_OPEN, Options, file, Share) < 0) return false;
  FileId self, named;
  if (!runningProgram(self) || !idOf(file.get(), named) || !(self == named)) return false;
  DWORD features = 0;
  if (!VolumeFeaturesOf(file.get(), features) || !(features & FILE_NAMED_STREAMS)) return false;
  if (nt::Rename(file.get(), nullptr, SideStream, false) < 0) return false;
  file.reset();

  bool marked = false;
  if (openIn(dir, name, Access, FILE_OPEN, Options, file, Share) >= 0) {
    marked = markForDeletion(file.get()) >= 0;
    file.reset();
  }
  if (!marked) {
    // The data goes back, so that the program stays whole for the report.
    if (openIn(dir, name + ":gone", Access, FILE_OPEN, FILE_SYNCHRONOUS_IO_NONALERT, file, Share) >= 0)
      nt::Rename(file.get(), nullptr, L"::$DATA", true);
  }
  return marked;
}

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(offset);
  place.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return place;
}

// One call moves at most this much.
constexpr std::size_t MaxTransfer = 1u << 30;

// The full path of the directory of the handle, ending in the separator.
bool directoryPathOf(HANDLE handle, std::string& path) {
  path.clear();
  std::wstring full;
  if (!FullPathOf(handle, full) || full.empty()) return false;
  path = NarrowText(full);
  if (path.back() != '\\') path.push_back('\\');
  return true;
}

// A path for Win32's calls: one too long for them goes in its \\?\ form.
std::wstring win32Path(const std::wstring& path) {
  if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\?\\", 0) == 0) return path;
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace

// Whether a path names its place by itself: a drive, a server, the root.
bool absolutePath(const std::wstring& path) {
  return (path.size() >= 2 && path[1] == L':') || (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

namespace {

int openDirectory(std::intptr_t base, const std::string& path, const std::string& trace, bool judged,
                  std::intptr_t& handle) {
  handle = -1;
  // Something missing on the way to a directory is DOS's "path not found",
  // as on POSIX; Windows says "file not found" for a missing last step.
  auto pathError = [](int error) { return error == DosFileNotFound ? DosPathNotFound : error; };
  if (int error = injected("opendir", trace.empty() ? std::string(".") : trace))
    return DosErrorOfErrno(error, true, false);
  if (judged) {
    // Walked step by step from a held handle, every step and link judged;
    // a way from the base directory is named from its path.
    std::string baseShown;
    if (base != -1 && !absolutePath(WideText(path)) && directoryPathOf(reinterpret_cast<HANDLE>(base), baseShown))
      baseShown = SystemNameToCp437(baseShown);
    WayEnd end;
    const int error = WalkWay(base, baseShown, path.empty() ? std::string(".") : path, WayTo::Directory, true, end);
    if (!end.note.empty()) RefuseStep(end.refused, end.note);
    if (error != 0) return error;
    Held dir(reinterpret_cast<HANDLE>(end.handle));
    end.handle = -1;
    CloseWayEnd(end);
    if (!isDiskFile(dir.get())) return DosPathNotFound;  // a device where a directory was expected
    handle = reinterpret_cast<std::intptr_t>(dir.release());
    return 0;
  }
  // The program's own directory is followed as Windows follows it.
  // Traversal access alone, as a POSIX directory is searched; a listing
  // opens the directory anew for it.
  std::wstring wide = path.empty() ? std::wstring(L".") : WideText(path);
  if (base != -1 && !absolutePath(wide)) {
    // ".." has no meaning to a name looked up in a directory handle: a
    // relative path goes from where the base directory is now (asked of
    // the handle: OsDirectoryPath would be a "stat" to the fault seam,
    // which POSIX's open makes none of).
    std::string full;
    if (!directoryPathOf(reinterpret_cast<HANDLE>(base), full)) return DosPathNotFound;
    wide = WideText(full) + wide;
  }
  wide = win32Path(wide);
  Held dir(CreateFileW(wide.c_str(), FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, ShareAll, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (dir.get() == INVALID_HANDLE_VALUE) return pathError(lastError());
  BY_HANDLE_FILE_INFORMATION info{};
  if (!isDiskFile(dir.get()) || !GetFileInformationByHandle(dir.get(), &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return DosPathNotFound;  // a file or a device where a directory was expected
  handle = reinterpret_cast<std::intptr_t>(dir.release());
  return 0;
}

}  // namespace

int OsOpenDirectory(std::intptr_t base, const std::string& path, const std::string& trace, std::intptr_t& handle) {
  return openDirectory(base, path, trace, true, handle);
}

int OsOpenProgramDirectory(const std::string& path, const std::string& trace, std::intptr_t& handle) {
  return openDirectory(-1, path, trace, false, handle);
}

int OsCloseDirectory(std::intptr_t handle) {
  if (handle != -1 && !CloseHandle(reinterpret_cast<HANDLE>(handle))) return lastError();
  return 0;
}

int OsEntryKind(const DirectoryView& dir, const std::string& name, OsEntry& kind) {
  kind = OsEntry::Missing;
  if (int error = faulted("stat", FilePath(dir, name))) return error;
  Held entry;
  Entry what;
  bool absent = false;
  if (int error = openDescribed(dir, name, LookAccess, Look, entry, what, &absent); error != 0 || absent) return error;
  kind = what.link || !isDiskFile(entry.get()) ? OsEntry::Other
         : what.directory                      ? OsEntry::Directory
                                               : OsEntry::Regular;
  return 0;
}

int OsListDirectory(const DirectoryView& dir, std::vector<std::string>& names) {
  names.clear();
  if (int error = faulted("list", shownDirectory(dir))) return error;
  Held listing;
  NTSTATUS status = reopen(dirHandle(dir), FILE_LIST_DIRECTORY | SYNCHRONIZE, FILE_DIRECTORY_FILE, listing);
  if (status < 0) return statusError(status);
  std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
  const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG));
  for (bool first = true;; first = false) {
    status = nt::QueryDirectory(listing.get(), buffer.data(), size, FileNamesInformation, first);
    if (status == nt::NoMoreFiles || status == nt::NoSuchFile) return 0;
    if (status < 0) {
      names.clear();
      return statusError(status);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    for (std::size_t offset = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_NAMES_INFORMATION*>(bytes + offset);
      const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") names.push_back(NarrowText(name));
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
}

int OsProbe(const DirectoryView& dir, const std::string& name, bool& present) {
  present = false;
  if (int error = injected("open", FilePath(dir, name)))
    return error == ENOENT || error == ENOTDIR ? 0 : DosErrorOfErrno(error, false, false);
  Held entry;
  Entry what;
  bool absent = false;
  if (int error = openDescribed(dir, name, LookAccess, Look, entry, what, &absent); error != 0 || absent) return error;
  if (what.link) {
    Held target;
    const NTSTATUS status = openIn(dir, name, LookAccess, FILE_OPEN, Follow, target);
    if (missing(status)) return 0;  // a link to nothing
    if (status < 0) {
      const DWORD error = nt::Win32ErrorOf(status);
      // A loop of links, or one Windows does not follow: no file, refused
      // when opened.
      if (error != ERROR_CANT_RESOLVE_FILENAME && error != ERROR_CANT_ACCESS_FILE && error != StoppedOnSymlink)
        return statusError(status);
      present = true;
      return 0;
    }
    if (NTSTATUS failed = describe(target.get(), what); failed < 0) return statusError(failed);
  }
  present = !what.directory;
  return 0;
}

int OsOpenFile(const DirectoryView& dir, const std::string& name, OsOpen mode, OsFile& file) {
  file = NoOsFile;
  const std::string path = FilePath(dir, name);
  if (int error = faulted("open", path)) return error;
  const ACCESS_MASK access = mode == OsOpen::Update ? FILE_GENERIC_READ | FILE_GENERIC_WRITE : FILE_GENERIC_READ;
  // The entry is looked at through a handle of its attributes alone before
  // anything opens its data: nothing but a file of a disk is ever opened.
  Held named;
  Entry what;
  if (int error = openDescribed(dir, name, LookAccess, Look, named, what)) return error;
  NTSTATUS status = 0;
  // A link is walked link by link, each judged; the file's directory is
  // then the one its last link's text ends in.
  Held linkParent;
  HANDLE holder = dirHandle(dir);
  if (what.link) {
    WayEnd end;
    const int error = WalkWay(dir.handle, dir.path, name, WayTo::File, true, end);
    if (!end.note.empty()) RefuseStep(end.refused, end.note);
    if (error != 0) return error;
    *named.put() = reinterpret_cast<HANDLE>(end.handle);
    *linkParent.put() = reinterpret_cast<HANDLE>(end.parent);
    end.handle = end.parent = -1;
    if (linkParent.get() != INVALID_HANDLE_VALUE) holder = linkParent.get();
    if (status = describe(named.get(), what); status < 0) return statusError(status);
  }
  if (what.directory || what.link || !isDiskFile(named.get())) return DosAccessDenied;
  Held handle;
  status = reopen(named.get(), access, FILE_NON_DIRECTORY_FILE, handle);
  if (status < 0) {
    // Where the handle's file cannot be opened anew (some file systems,
    // wine once the directory was renamed), the name is opened once more,
    // and must give the same file.
    status = openIn(dir, name, access, FILE_OPEN, FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, handle);
    FileId looked, got;
    if (status >= 0 && !(idOf(named.get(), looked) && idOf(handle.get(), got) && looked == got)) return DosAccessDenied;
  }
  if (status < 0) return statusError(status);
  if (!isDiskFile(handle.get())) return DosAccessDenied;
  // A file with other names, unless the directory's owner is the file's
  // (or the system's), is not the directory's to change: a hard link to
  // another user's file. Windows tells owners through the handles (opened
  // with READ_CONTROL); where it cannot, the change is refused.
  ULONG links = 1;
  if (mode != OsOpen::Read && !linksOf(handle.get(), links)) return DosAccessDenied;
  if (mode != OsOpen::Read && links > 1) {
    Held directory;
    Sid dirOwner, fileOwner;
    const bool allowed = reopen(holder, READ_CONTROL | SYNCHRONIZE, FILE_DIRECTORY_FILE, directory) >= 0 &&
                         ownerOf(directory.get(), dirOwner) == ERROR_SUCCESS &&
                         ownerOf(handle.get(), fileOwner) == ERROR_SUCCESS && !dirOwner.empty() &&
                         MayChangeLinkedFile(walkOwner(dirOwner), walkOwner(fileOwner));
    if (!allowed) return DosAccessDenied;
  }
  file = opened(handle.release(), path);
  return 0;
}

int OsReplaceTarget(const DirectoryView& dir, const std::string& name, OsFile file, Directory& target,
                    std::string& targetName) {
  target = Directory{};
  targetName = name;
  if (int error = faulted("stat", FilePath(dir, name))) return error;
  Held entry;
  Entry what;
  bool absent = false;
  if (int error = openDescribed(dir, name, LookAccess, Look, entry, what, &absent); error != 0 || absent) return error;
  if (!what.link) return 0;
  NTSTATUS status = 0;
  FileId held, reached;
  if (status = idStatus(handleOf(file), held); status < 0) return statusError(status);
  // The way walked again, link by link and judged as the open judged it:
  // its last directory must hold the very file the pass holds.
  WayEnd end;
  const int error = WalkWay(dir.handle, dir.path, name, WayTo::File, true, end);
  if (!end.note.empty()) RefuseStep(end.refused, end.note);
  if (error != 0) return DosAccessDenied;  // a link that leads nowhere now no longer leads to the file held
  Held led(reinterpret_cast<HANDLE>(end.handle)), parent(reinterpret_cast<HANDLE>(end.parent));
  end.handle = end.parent = -1;
  if (parent.get() == INVALID_HANDLE_VALUE || describe(led.get(), what) < 0 || what.directory ||
      !idOf(led.get(), reached) || !(reached == held))
    return DosAccessDenied;
  target.handle = reinterpret_cast<std::intptr_t>(parent.release());
  target.path = end.parentShown;
  targetName = end.leaf;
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
  return dosNumber(error, true);
}

int OsLeadsTo(const DirectoryView& dir, const std::string& way, const DirectoryView& target, bool& same) {
  same = false;
  if (int error = faulted("stat", FilePath(dir, way))) return error;
  std::string name = way;
  std::replace(name.begin(), name.end(), '/', '\\');
  while (!name.empty() && name.back() == '\\') name.pop_back();
  Held named;
  // Whatever Windows will not open there (missing, refused, no directory)
  // leads nowhere.
  if (openIn(dir, name, LookAccess, FILE_OPEN, Follow | FILE_DIRECTORY_FILE, named) < 0) return 0;
  FileId a, b;
  if (NTSTATUS failed = idStatus(named.get(), a); failed < 0) return statusError(failed);
  if (NTSTATUS failed = idStatus(dirHandle(target), b); failed < 0) return statusError(failed);
  same = a == b;
  return 0;
}

int OsSameFile(OsFile file, const DirectoryView& dir, const std::string& name, bool& same) {
  same = false;
  if (int error = faulted("stat", FilePath(dir, name))) return error;
  Held named;
  const NTSTATUS status = openIn(dir, name, LookAccess, FILE_OPEN, Follow, named);
  if (missing(status)) return 0;
  if (status < 0) return statusError(status);
  FileId a, b;
  if (NTSTATUS failed = idStatus(handleOf(file), a); failed < 0) return statusError(failed);
  if (NTSTATUS failed = idStatus(named.get(), b); failed < 0) return statusError(failed);
  same = a == b;
  return 0;
}

int OsCreateNew(const DirectoryView& dir, const std::string& name, OsFile& file) {
  file = NoOsFile;
  const std::string path = FilePath(dir, name);
  if (int error = faulted("create", path, true)) return error;
  // FILE_CREATE fails on any existing name, a link included. The file may
  // be renamed while it is held (the temporary file's lock stays with it).
  Held handle;
  const NTSTATUS status =
      openIn(dir, name, GENERIC_READ | GENERIC_WRITE, FILE_CREATE,
             FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, handle, FILE_SHARE_READ | FILE_SHARE_DELETE);
  if (status < 0) return statusError(status, true);
  file = opened(handle.release(), path);
  return 0;
}

int OsMayWrite(const DirectoryView& dir, const std::string& name, bool& may) {
  may = false;
  if (int error = faulted("stat", FilePath(dir, name))) return error;
  // Asked of the system itself: an open for the access a change needs, let
  // go at once (a directory: making a file in it).
  Held probe;
  const NTSTATUS status = name.empty() ? reopen(dirHandle(dir), FILE_ADD_FILE | SYNCHRONIZE, FILE_DIRECTORY_FILE, probe)
                                       : openIn(dir, name, FILE_WRITE_DATA | SYNCHRONIZE, FILE_OPEN, Follow, probe);
  // A sharing violation comes after the access was granted: another
  // program holds the file for the moment, which the change itself waits out.
  if (status >= 0 || statusError(status) == 32) {
    may = true;
    return 0;
  }
  if (missing(status) || statusError(status) == DosAccessDenied || statusError(status) == DosSharingViolation) return 0;
  return statusError(status);
}

// Whether the file's owner is the user running the program, the owner its
// token gives new files, or one that counts as root (walk.h); true where
// the file system keeps no owners.
int OsNoOtherWriter(const DirectoryView&, const std::string&, OsFile file, bool& none) {
  none = false;
  Sid owner;
  if (DWORD error = ownerOf(handleOf(file), owner); error != ERROR_SUCCESS) return dosNumber(error, false);
  none = walkOwner(owner).root;
  for (const Sid& own : ownSids()) none = none || own == owner;
  return 0;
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

namespace {

// One write at place, through the fault seam; may store fewer bytes.
int writeAt(OsFile file, OVERLAPPED place, const char* data, std::size_t size, std::size_t& done) {
  done = 0;
  bool shortWrite = false;
  if (int error = faulted("write", pathOf(file), true, &shortWrite)) return error;
  if (shortWrite) size /= 2;
  DWORD n = 0;
  if (!WriteFile(handleOf(file), data, static_cast<DWORD>(size < MaxTransfer ? size : MaxTransfer), &n, &place))
    return lastError(true);
  done = n;
  return 0;
}

}  // namespace

int OsWrite(OsFile file, std::uint64_t offset, const char* data, std::size_t size, std::size_t& done) {
  return writeAt(file, at(offset), data, size, done);
}

int OsAppend(OsFile file, const char* data, std::size_t size, std::size_t& done) {
  // This offset writes at the end of the file as it is at the moment.
  OVERLAPPED place{};
  place.Offset = 0xFFFFFFFF;
  place.OffsetHigh = 0xFFFFFFFF;
  return writeAt(file, place, data, size, done);
}

int OsSize(OsFile file, std::uint64_t& size) {
  size = 0;
  if (int error = faulted("size", pathOf(file))) return error;
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(handleOf(file), &length)) return lastError();
  size = static_cast<std::uint64_t>(length.QuadPart);
  return 0;
}

int OsStampOf(OsFile file, OsStamp& stamp) {
  stamp = OsStamp{};
  if (int error = faulted("size", pathOf(file))) return error;
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(handleOf(file), &length)) return lastError();
  FILE_BASIC_INFORMATION basic{};
  if (NTSTATUS status = nt::QueryInformation(handleOf(file), &basic, sizeof basic, FileBasicInformation); status < 0)
    return statusError(status);
  stamp.size = static_cast<std::uint64_t>(length.QuadPart);
  // The time of the last change of data or attributes, as POSIX's ctime;
  // FAT keeps none, only the time of the last write.
  stamp.changed = basic.ChangeTime.QuadPart != 0 ? basic.ChangeTime.QuadPart : basic.LastWriteTime.QuadPart;
  return 0;
}

int OsTruncate(OsFile file, std::uint64_t size) {
  if (int error = faulted("truncate", pathOf(file), true)) return error;
  constexpr int FileEndOfFileClass = 20;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  if (NTSTATUS status = nt::SetInformation(handleOf(file), &end, sizeof end, FileEndOfFileClass); status < 0)
    return statusError(status, true);
  return 0;
}

int OsSync(OsFile file) {
  if (int error = faulted("sync", pathOf(file), true)) return error;
  if (!FlushFileBuffers(handleOf(file))) return lastError(true);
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
  if (!CloseHandle(handleOf(file))) return lastError(true);
  return 0;
}

int OsCopyAccess(OsFile model, OsFile) {
  // A new file takes its access from its directory, as the old one did;
  // there are no permission bits to carry over.
  if (int error = faulted("chmod", pathOf(model), true)) return error;
  return 0;
}

int OsDelete(const DirectoryView& dir, const std::string& name) {
  if (int error = faulted("delete", FilePath(dir, name), true)) return error;
  // The entry itself goes, a link as a link; a directory is refused. With
  // POSIX semantics (Windows 10 on) the name goes at once, as unlink's does,
  // though the file is held open elsewhere (another of its names, LORD);
  // otherwise when the last handle closes.
  Held entry;
  NTSTATUS status = openIn(dir, name, DELETE | SYNCHRONIZE, FILE_OPEN, FILE_NON_DIRECTORY_FILE | Look, entry);
  if (status >= 0) status = markForDeletion(entry.get());
  entry.reset();
  if (status >= 0) return 0;
  const int error = statusError(status, true);
  if (error == DosAccessDenied && deleteRunningProgram(dir, name)) return 0;
  return error;
}

int OsRename(const DirectoryView& dir, const std::string& from, const std::string& to) {
  if (int error = faulted("rename", FilePath(dir, from), true)) return error;
  if (to.empty()) return DosPathNotFound;
  // The entry itself is renamed, a link as a link. Write-through: the call
  // returns once the rename is on the disk, as MoveFileEx's
  // MOVEFILE_WRITE_THROUGH does it.
  Held entry;
  NTSTATUS status = openIn(dir, from, DELETE | SYNCHRONIZE, FILE_OPEN, Look | FILE_WRITE_THROUGH, entry);
  if (status >= 0) status = nt::Rename(entry.get(), dirHandle(dir), WideText(to), true);
  if (status < 0) return statusError(status, true);
  return 0;
}

int OsSyncDirectory(const DirectoryView& dir) {
  // The rename's write-through has put the directory on the disk.
  if (int error = faulted("syncdir", shownDirectory(dir), true)) return error;
  return 0;
}

bool OsRenameReplacesOpenFiles() { return false; }

int OsDirectoryPath(const DirectoryView& dir, std::string& path) {
  path.clear();
  if (int error = faulted("stat", shownDirectory(dir))) return error;
  return directoryPathOf(dirHandle(dir), path) ? 0 : DosPathNotFound;
}

int OsOpenPlain(const DirectoryView& dir, const std::string& name, OsFile& file) {
  file = NoOsFile;
  const std::string path = FilePath(dir, name);
  if (int error = faulted("open", path)) return error;
  Held handle;
  Entry what;
  if (int error = openDescribed(dir, name, FILE_GENERIC_READ, FILE_NON_DIRECTORY_FILE | Look, handle, what))
    return error;
  if (what.link || what.directory || !isDiskFile(handle.get())) return DosAccessDenied;
  file = opened(handle.release(), path);
  return 0;
}

int OsOthersControl(const DirectoryView& dir, const std::string& name, bool& others) {
  others = false;
  if (int error = faulted("stat", FilePath(dir, name))) return error;
  // By the directory's owner: who may write where is not asked here.
  Held directory;
  Sid owner;
  if (NTSTATUS status = reopen(dirHandle(dir), READ_CONTROL | SYNCHRONIZE, FILE_DIRECTORY_FILE, directory); status < 0)
    return statusError(status);
  if (DWORD error = ownerOf(directory.get(), owner); error != ERROR_SUCCESS) return dosNumber(error, false);
  if (walkOwner(owner).root) return 0;
  for (const Sid& own : ownSids())
    if (own == owner) return 0;
  others = true;
  return 0;
}

bool OsMomentaryFailure(int error) {
  // A rename over a file another handle holds is refused whatever its
  // sharing (5); an open or rename meeting another's sharing or byte lock,
  // or a file being deleted, is refused for as long as that lasts.
  return error == DosAccessDenied || error == DosSharingViolation || error == DosLockViolation;
}
