// The running program's path and its user, on Windows, in the
// system's bytes (the UTF-8 of the UTF-16 names, see wide_windows.h).
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <vector>

#include "system/paths.h"
#include "system/process.h"
#include "system/wide_windows.h"
#include "system/xp_windows.h"

namespace {

std::wstring runningImage() {
  // The buffer grows until the whole path fits (long paths exceed MAX_PATH).
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring fullPath(const std::wstring& path) {
  DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::vector<wchar_t> buffer(needed);
  DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  return std::wstring(buffer.data(), length);
}

// Whether both paths lead to one file: the same volume and file number.
bool sameFile(const std::wstring& a, const std::wstring& b) {
  BY_HANDLE_FILE_INFORMATION info[2]{};
  const std::wstring* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    HANDLE file =
        CreateFileW(paths[i]->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info[i]);
    CloseHandle(file);
    if (!known) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

}  // namespace

// The running file's path with every link resolved; the path it was loaded
// by where the system cannot tell.
std::string ProgramImagePath() {
  const std::wstring loaded = runningImage();
  HANDLE file = CreateFileW(loaded.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  std::wstring resolved;
  if (file != INVALID_HANDLE_VALUE) {
    if (!FullPathOf(file, resolved)) resolved.clear();
    CloseHandle(file);
  }
  return NarrowText(resolved.empty() ? loaded : resolved);
}

std::string ProgramPath() {
  // The name the file was loaded by, a link's own included.
  const std::wstring image = runningImage();
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring start = arguments && count > 0 ? std::wstring(arguments[0]) : std::wstring();
  LocalFree(arguments);
  // Argument 0 may leave out ".exe": only its directory is taken, the name
  // is the running file's.
  const std::size_t cut = start.find_last_of(L"\\/");
  const std::size_t imageCut = image.find_last_of(L"\\/");
  if (cut == std::wstring::npos || imageCut == std::wstring::npos) return ProgramImagePath();
  std::wstring dir = fullPath(start.substr(0, cut + 1));
  if (dir.empty()) return ProgramImagePath();
  if (dir.back() != L'\\' && dir.back() != L'/') dir.push_back(L'\\');
  const std::wstring path = dir + image.substr(imageCut + 1);
  // Argument 0 is whatever the starter chose: it counts only when it leads
  // to the very file running.
  if (!sameFile(path, image)) return ProgramImagePath();
  return NarrowText(path);
}

std::string RunningUserName() {
  wchar_t name[257];
  DWORD size = sizeof name / sizeof name[0];
  if (!GetUserNameW(name, &size) || size == 0) return "this user";
  return NarrowText(std::wstring(name, size - 1));
}

// The working directory keeps the path it was entered by, links
// unresolved: there is nothing else to take.
std::string WorkingDirectoryAsNamed() { return {}; }

// Windows keeps no home directory a LORD directory would be written from.
std::string HomeDirectory() { return {}; }
