// Placeholder until the file layer lands.
#include <windows.h>

#include "platform/files.h"
#include "platform/wide_windows.h"

// Probes for a file by opening it for reading, and deletes only what that probe finds.
bool FileExists(const std::string& path) {
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened, so it counts as no file.
  HANDLE file = CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

void DeleteIfExists(const std::string& path) {
  if (FileExists(path)) DeleteFileW(WideText(path).c_str());
}
