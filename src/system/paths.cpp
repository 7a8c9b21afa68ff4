// Paths cut into their directory and name.
#include "system/paths.h"

PathParts SplitPath(const std::string& path, char separator) {
  std::size_t cut = path.size();
  while (cut > 0 && path[cut - 1] != separator && !(separator == '\\' && path[cut - 1] == '/')) --cut;
  return {path.substr(0, cut), path.substr(cut)};
}
