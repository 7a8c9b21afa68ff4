// The running program's path and the working directory, on Windows.
#include <windows.h>

#include <vector>

#include "platform/process.h"
#include "platform/wide_windows.h"

std::string ProgramPath() {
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

char PathSeparator() { return '\\'; }
bool FileNamesIgnoreCase() { return true; }
