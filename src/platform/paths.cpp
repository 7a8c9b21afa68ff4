// Canonical directories, through the standard library's file-system paths.
#include <filesystem>
#include <system_error>

#include "platform/cp437.h"
#include "platform/process.h"

namespace {

// The program's paths are UTF-8 (a plain string would be read in the
// system's own code page on Windows); where they are not, they hold a name
// typed on the console, in code page 437. Only Windows checks the UTF-8.
std::filesystem::path pathOf(const std::string& text) {
  try {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  } catch (const std::system_error&) {
    std::string utf8;
    for (char ch : text) utf8 += Cp437ToUtf8(static_cast<std::uint8_t>(ch));
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  }
}

std::string textOf(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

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
