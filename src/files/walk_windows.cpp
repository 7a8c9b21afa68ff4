// The walker on Windows: each step opened relative to the handle of the one
// before (NtCreateFile with a root directory) as itself, a reparse point
// included (FILE_OPEN_REPARSE_POINT); a symbolic link's or junction's text
// read from its own handle (FSCTL_GET_REPARSE_POINT), so no name is looked
// up twice, and the whole way judged by JudgeWay by the owners' SIDs.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>
#include <winternl.h>

#include <cstring>
#include <string_view>

#include "files/walk.h"
#include "files/walk_os.h"
#include "system/ntdll_windows.h"
#include "system/wide_windows.h"
#include "system/xp_windows.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"

namespace {

constexpr ULONG ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ULONG Sync = FILE_SYNCHRONOUS_IO_NONALERT;
// An entry looked at as itself, and a directory held to go on from.
constexpr ACCESS_MASK LookAccess = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr ACCESS_MASK DirectoryAccess = FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

// The reparse tags followed (XP's headers may lack them), and the bit of
// every tag that stands for another name.
constexpr ULONG SymlinkTag = 0xA000000C;
constexpr ULONG MountPointTag = 0xA0000003;
constexpr ULONG NameSurrogate = 0x20000000;
constexpr DWORD GetReparsePoint = 0x000900A8;  // FSCTL_GET_REPARSE_POINT
constexpr ULONG RelativeLink = 1;              // SYMLINK_FLAG_RELATIVE
constexpr std::size_t MaxNameLength = 255;

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t heldAs(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// A step's failure as DOS numbers it, a missing entry being 2.
int stepError(NTSTATUS status) {
  if (status == nt::ObjectNameNotFound || status == nt::NoSuchFile) return DosFileNotFound;
  if (status == nt::ObjectPathNotFound || status == nt::ObjectNameInvalid) return DosPathNotFound;
  const ULONG error = nt::Win32ErrorOf(status);
  if (error == ERROR_OUTOFMEMORY || error == ERROR_NO_SYSTEM_RESOURCES) return 8;
  return error > 0 && error <= 255 ? static_cast<int>(error) : DosAccessDenied;
}

int openStep(std::intptr_t dir, const std::string& name, WalkEntry& entry) {
  entry = WalkEntry{};
  const std::wstring wide = WideText(name);
  if (wide.empty() || wide.size() > MaxNameLength || wide.find(L':') != std::wstring::npos) return DosPathNotFound;
  HANDLE looked = INVALID_HANDLE_VALUE;
  NTSTATUS status =
      nt::Open(looked, handleOf(dir), wide, LookAccess, ShareAll, FILE_OPEN, Sync | FILE_OPEN_REPARSE_POINT);
  if (status < 0) return stepError(status);
  nt::FileAttributeTag tag{};
  status = nt::QueryInformation(looked, &tag, sizeof tag, nt::FileAttributeTagClass);
  if (status < 0) {
    // A file system without the class has no tags: every reparse point of
    // its is taken for a link, whose text then tells its kind.
    FILE_BASIC_INFORMATION basic{};
    status = nt::QueryInformation(looked, &basic, sizeof basic, FileBasicInformation);
    tag.attributes = basic.FileAttributes;
    tag.reparseTag = NameSurrogate;
  }
  if (status < 0) {
    CloseHandle(looked);
    return stepError(status);
  }
  // Other reparse points (deduplicated or cloud files) are the file itself.
  entry.link = (tag.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && (tag.reparseTag & NameSurrogate);
  entry.directory = tag.attributes & FILE_ATTRIBUTE_DIRECTORY;
  if (entry.directory && !entry.link) {
    // Held to go on from: opened anew from the handle, no name looked up.
    HANDLE held = INVALID_HANDLE_VALUE;
    status = nt::Open(held, looked, L"", DirectoryAccess, ShareAll, FILE_OPEN,
                      Sync | FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
    CloseHandle(looked);
    if (status < 0) return stepError(status);
    looked = held;
  }
  entry.handle = heldAs(looked);
  return 0;
}

// The NT path's start a link's absolute text names ("\??\C:\",
// "\??\UNC\server\share\", "\??\Volume{...}\"), how reports name it, and
// the length it takes of the text.
bool rootOfText(std::wstring_view text, std::wstring& root, std::wstring& shown) {
  constexpr std::wstring_view Prefix = L"\\??\\";
  if (text.substr(0, Prefix.size()) != Prefix) return false;
  std::size_t end;
  if (text.size() >= Prefix.size() + 4 && nt::Upcase(text[4]) == L'U' && nt::Upcase(text[5]) == L'N' &&
      nt::Upcase(text[6]) == L'C' && text[7] == L'\\') {
    const std::size_t server = text.find(L'\\', 8);
    if (server == std::wstring_view::npos) return false;
    end = text.find(L'\\', server + 1);
    if (end == std::wstring_view::npos) end = text.size();
    shown = L"\\\\" + std::wstring(text.substr(8, end - 8)) + L"\\";
  } else {
    end = text.find(L'\\', Prefix.size());
    if (end == std::wstring_view::npos) end = text.size();
    shown = std::wstring(text.substr(Prefix.size(), end - Prefix.size())) + L"\\";
  }
  root = std::wstring(text.substr(0, end)) + L"\\";
  return true;
}

int readLink(std::intptr_t link, LinkText& text) {
  text = LinkText{};
  alignas(8) unsigned char buffer[16 * 1024];
  DWORD got = 0;
  if (!DeviceIoControl(handleOf(link), GetReparsePoint, nullptr, 0, buffer, sizeof buffer, &got, nullptr)) {
    const DWORD error = GetLastError();
    // No text to read (the reparse point was taken away meanwhile): no
    // link the walker can follow.
    if (error == ERROR_NOT_A_REPARSE_POINT) {
      text.followed = false;
      return 0;
    }
    return error > 0 && error <= 255 ? static_cast<int>(error) : DosAccessDenied;
  }
  ULONG tag = 0;
  USHORT place[4]{};  // the substitute name's offset and length, the print name's
  ULONG flags = 0;
  if (got < 16) return DosAccessDenied;
  std::memcpy(&tag, buffer, sizeof tag);
  std::memcpy(place, buffer + 8, sizeof place);
  std::size_t names = 16;
  if (tag == SymlinkTag) {
    if (got < 20) return DosAccessDenied;
    std::memcpy(&flags, buffer + 16, sizeof flags);
    names = 20;
  } else if (tag != MountPointTag) {
    text.followed = false;
    return 0;
  }
  if (names + place[0] + place[1] > got || place[1] % 2 != 0) return DosAccessDenied;
  std::wstring name(place[1] / 2, L'\0');
  std::memcpy(name.data(), buffer + names + place[0], place[1]);
  if (tag == SymlinkTag && (flags & RelativeLink)) {
    // A text from the root of the link's own drive is not followed: where
    // that is depends on more than the way walked.
    if (!name.empty() && (name[0] == L'\\' || name[0] == L'/')) {
      text.followed = false;
      return 0;
    }
    text.rest = NarrowText(name);
    return 0;
  }
  std::wstring root, shown;
  if (!rootOfText(name, root, shown)) {
    text.followed = false;
    return 0;
  }
  text.root = NarrowText(root);
  text.rootShown = SystemNameToCp437(NarrowText(shown));
  text.rest = NarrowText(std::wstring_view(name).substr(root.size() - 1));
  return 0;
}

int ownerOf(std::intptr_t handle, bool named, Owner& owner) {
  owner = Owner{};
  HANDLE control = INVALID_HANDLE_VALUE;
  const NTSTATUS status = nt::Open(control, handleOf(handle), L"", READ_CONTROL | SYNCHRONIZE, ShareAll, FILE_OPEN,
                                   Sync | FILE_OPEN_REPARSE_POINT);
  if (status < 0) return stepError(status);
  std::vector<unsigned char> sid;
  const DWORD error = OwnerSidOf(control, sid);
  CloseHandle(control);
  if (error != ERROR_SUCCESS) return error <= 255 ? static_cast<int>(error) : DosAccessDenied;
  owner = OwnerOfSid(sid, named);
  return 0;
}

int openDirectory(std::wstring_view ntPath, std::intptr_t& handle) {
  HANDLE dir = INVALID_HANDLE_VALUE;
  const NTSTATUS status =
      nt::Open(dir, nullptr, ntPath, DirectoryAccess, ShareAll, FILE_OPEN, Sync | FILE_DIRECTORY_FILE);
  if (status < 0) return stepError(status) == DosFileNotFound ? DosPathNotFound : stepError(status);
  handle = heldAs(dir);
  return 0;
}

// The directory holding the handle's, by the handle's path: ".." is no name
// a handle can look up.
int openParent(std::intptr_t handle, std::intptr_t& parent) {
  std::wstring full;
  if (!FullPathOf(handleOf(handle), full)) return DosPathNotFound;
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  const std::size_t cut = full.rfind(L'\\');
  if (cut == std::wstring::npos) return DosPathNotFound;
  std::wstring up = full.substr(0, cut + 1);
  if (up.rfind(L"\\\\?\\", 0) == 0) up.erase(0, 4);
  if (up.rfind(L"UNC\\", 0) == 0) up = L"\\" + up.substr(3);
  return openDirectory(up.rfind(L"\\\\", 0) == 0 ? L"\\??\\UNC\\" + up.substr(2) : L"\\??\\" + up, parent);
}

void closeHandle(std::intptr_t handle) {
  if (handle != -1) CloseHandle(handleOf(handle));
}

// Where a full Win32 path's way starts: its drive's root or its share.
bool splitRoot(const std::wstring& full, std::wstring& root, std::wstring& shown, std::wstring& rest) {
  std::wstring path = full;
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
    path = L"\\\\" + path.substr(8);
  else if (path.rfind(L"\\\\?\\", 0) == 0)
    path.erase(0, 4);
  if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) {
    shown = path.substr(0, 2) + L"\\";
    root = L"\\??\\" + shown;
    rest = path.substr(3);
    return true;
  }
  if (path.rfind(L"\\\\", 0) != 0) return false;
  const std::size_t server = path.find_first_of(L"\\/", 2);
  if (server == std::wstring::npos) return false;
  std::size_t share = path.find_first_of(L"\\/", server + 1);
  if (share == std::wstring::npos) share = path.size();
  shown = path.substr(0, share) + L"\\";
  root = L"\\??\\UNC\\" + path.substr(2, share - 2) + L"\\";
  rest = share < path.size() ? path.substr(share + 1) : std::wstring();
  return true;
}

}  // namespace

unsigned long OwnerSidOf(void* handle, std::vector<unsigned char>& owner) {
  owner.clear();
  PSID sid = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = GetSecurityInfo(static_cast<HANDLE>(handle), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &sid,
                                      nullptr, nullptr, nullptr, &descriptor);
  if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return ERROR_SUCCESS;
  if (error != ERROR_SUCCESS) return error;
  if (sid && IsValidSid(sid)) {
    const auto* bytes = static_cast<const unsigned char*>(sid);
    owner.assign(bytes, bytes + GetLengthSid(sid));
  }
  LocalFree(descriptor);
  return ERROR_SUCCESS;
}

std::vector<std::vector<unsigned char>> OwnSids() {
  std::vector<std::vector<unsigned char>> sids;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return sids;
  for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token, kind, buffer.data(), size, &size)) continue;
    PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                 : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    const auto* bytes = static_cast<const unsigned char*>(sid);
    sids.emplace_back(bytes, bytes + GetLengthSid(sid));
  }
  CloseHandle(token);
  return sids;
}

Owner OwnerOfSid(const std::vector<unsigned char>& sid, bool named) {
  Owner owner;
  if (sid.empty()) {
    // A file system that keeps no owners (FAT): no one but the system's.
    owner.id = "-";
    owner.root = true;
    owner.name = "no owner";
    return owner;
  }
  PSID psid = const_cast<unsigned char*>(sid.data());
  char* text = nullptr;
  if (ConvertSidToStringSidA(psid, &text)) {
    owner.id = text;
    LocalFree(text);
  }
  owner.root = RootOwnerSid(owner.id);
  if (named) {
    char name[256], domain[256];
    DWORD nameSize = sizeof name, domainSize = sizeof domain;
    SID_NAME_USE use;
    if (LookupAccountSidA(nullptr, psid, name, &nameSize, domain, &domainSize, &use)) owner.name = name;
  }
  return owner;
}

void CloseWayEnd(WayEnd& end) {
  closeHandle(end.handle);
  closeHandle(end.parent);
  end.handle = end.parent = -1;
}

int WalkWay(std::intptr_t base, const std::string& baseShown, const std::string& path, WayTo to, bool judgeSteps,
            WayEnd& end) {
  end = WayEnd{};
  WalkCalls calls;
  calls.separators = "\\/";
  calls.openStep = openStep;
  calls.readLink = readLink;
  calls.ownerOf = ownerOf;
  calls.openRoot = [](const std::string& root, std::intptr_t& handle) { return openDirectory(WideText(root), handle); };
  calls.openParent = openParent;
  calls.close = closeHandle;
  const std::vector<std::vector<unsigned char>> own = OwnSids();
  if (own.empty()) return DosAccessDenied;
  calls.runner = OwnerOfSid(own.front(), true);

  std::wstring wide = WideText(path);
  const bool fromRoot =
      base == -1 || (wide.size() >= 2 && wide[1] == L':') || (!wide.empty() && (wide[0] == L'\\' || wide[0] == L'/'));
  std::intptr_t start = -1;
  std::string startShown = baseShown;
  if (fromRoot) {
    // Walked from its drive's root (or its share), the path made whole as
    // Win32 makes it (the working directory, "." and "..").
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          GetFullPathNameW(wide.empty() ? L"." : wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
      if (length == 0) return DosPathNotFound;
      const bool fits = length < full.size();
      full.resize(length);
      if (fits) break;
    }
    std::wstring root, shown, rest;
    if (!splitRoot(full, root, shown, rest)) return DosPathNotFound;
    if (int error = openDirectory(root, start)) return error;
    startShown = SystemNameToCp437(NarrowText(shown));
    wide = rest;
  } else {
    HANDLE again = INVALID_HANDLE_VALUE;
    const NTSTATUS status =
        nt::Open(again, handleOf(base), L"", DirectoryAccess, ShareAll, FILE_OPEN, Sync | FILE_DIRECTORY_FILE);
    if (status < 0) return stepError(status);
    start = heldAs(again);
  }
  return JudgeWay(calls, start, startShown, NarrowText(wide), to, judgeSteps, end);
}
