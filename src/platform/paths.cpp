// Canonical directories, through the standard library's file-system paths.
#include <filesystem>

#include "platform/cp437.h"
#include "platform/process.h"

namespace {

// The program's paths are code page 437 texts; the standard library's
// paths are given the system's names.
std::filesystem::path pathOf(const std::string& text) {
  const std::string name = Cp437ToSystemName(text);
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string textOf(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return SystemNameToCp437(std::string(text.begin(), text.end()));
}

}  // namespace

PathParts SplitPath(const std::string& path, char separator) {
  std::size_t cut = path.size();
  while (cut > 0 && path[cut - 1] != separator && !(separator == '\\' && path[cut - 1] == '/')) --cut;
  return {path.substr(0, cut), path.substr(cut)};
}

std::string CanonicalDirectory(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = dir.empty() ? fs::current_path(error) : fs::absolute(pathOf(dir), error);
  if (error) return dir;
  // weakly_canonical resolves links through the part that exists and tidies
  // "." and ".." lexically in the rest.
  fs::path resolved = fs::weakly_canonical(path, error);
  if (error) resolved = path.lexically_normal();
  std::string text = textOf(resolved.make_preferred());
  if (text.empty() || text.back() != PathSeparator()) text.push_back(PathSeparator());
  return text;
}
