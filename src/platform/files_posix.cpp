// Placeholder until the file layer lands.
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"

bool FileExists(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void DeleteIfExists(const std::string& path) {
  if (FileExists(path)) unlink(path.c_str());
}
