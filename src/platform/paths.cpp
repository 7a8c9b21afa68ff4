// Canonical directories, through the standard library's file-system paths.
#include <filesystem>
#include <system_error>

#include "platform/process.h"

std::string CanonicalDirectory(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = dir.empty() ? fs::current_path(error) : fs::absolute(fs::path(dir), error);
  if (error) return dir;
  // weakly_canonical resolves links through the part that exists and tidies
  // "." and ".." lexically in the rest.
  fs::path resolved = fs::weakly_canonical(path, error);
  if (error) resolved = path.lexically_normal();
  std::string text = resolved.make_preferred().string();
  if (text.empty() || text.back() != PathSeparator()) text.push_back(PathSeparator());
  return text;
}
