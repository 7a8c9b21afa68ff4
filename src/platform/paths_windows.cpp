// Path forms that only some systems have, on Windows.
#include <windows.h>

#include <vector>

#include "platform/process.h"
#include "platform/wide_windows.h"

// The 8.3 form, which COMMAND.COM can run even where the long name has
// spaces or is too long for DOS; file systems without short names give the
// path unchanged.
std::string ShortPathName(const std::string& path) {
  std::wstring wide = WideText(path);
  DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return path;
  std::vector<wchar_t> buffer(needed);
  DWORD length = GetShortPathNameW(wide.c_str(), buffer.data(), needed);
  if (length == 0 || length >= needed) return path;
  return NarrowText(std::wstring(buffer.data(), length));
}
