// Paths on Windows.
#include <windows.h>

#include <vector>

#include "system/paths.h"
#include "system/wide_windows.h"

char PathSeparator() { return '\\'; }
bool FileNamesIgnoreCase() { return true; }

// The 8.3 form, each long name replaced by its alias, which DOS can use
// where the long name has spaces or is too long; a volume without aliases
// (8.3 names turned off, or not a FAT or NTFS volume) gives its long names.
std::string ShortPathName(const std::string& path) {
  std::wstring wide = WideText(path);
  DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return path;
  std::vector<wchar_t> buffer(needed);
  DWORD length = GetShortPathNameW(wide.c_str(), buffer.data(), needed);
  if (length == 0 || length >= needed) return path;
  return NarrowText(std::wstring(buffer.data(), length));
}
