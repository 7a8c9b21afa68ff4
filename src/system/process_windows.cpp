// The running program's path and the working directory, on Windows.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <vector>

#include "system/paths.h"
#include "system/process.h"
#include "system/wide_windows.h"

std::string ProgramImagePath() {
  // The buffer grows until the whole path fits (long paths exceed MAX_PATH).
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return NarrowText(std::wstring(buffer.data(), length));
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramPath() {
  const std::string image = ProgramImagePath();
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring start = arguments && count > 0 ? std::wstring(arguments[0]) : std::wstring();
  LocalFree(arguments);
  // Argument 0 may leave out ".exe": only its directory is taken, the name
  // is the running file's.
  const std::size_t cut = start.find_last_of(L"\\/");
  const PathParts running = SplitPath(image);
  if (cut == std::wstring::npos || running.dir.empty()) return image;
  std::wstring dir = start.substr(0, cut + 1);
  DWORD needed = GetFullPathNameW(dir.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return image;
  std::vector<wchar_t> buffer(needed);
  DWORD length = GetFullPathNameW(dir.c_str(), needed, buffer.data(), nullptr);
  if (length == 0 || length >= needed) return image;
  std::string full = NarrowText(std::wstring(buffer.data(), length));
  if (full.back() != '\\' && full.back() != '/') full.push_back('\\');
  return full + running.name;
}

std::string WorkingDirectory() {
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::vector<wchar_t> buffer(needed);
  DWORD length = GetCurrentDirectoryW(needed, buffer.data());
  if (length == 0 || length >= needed) return {};
  std::string dir = NarrowText(std::wstring(buffer.data(), length));
  if (dir.empty()) return {};
  if (dir.back() != '\\' && dir.back() != '/') dir.push_back('\\');
  return dir;
}
