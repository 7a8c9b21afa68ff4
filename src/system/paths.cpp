// Paths cut into their directory and name.
#include "system/paths.h"

#include <vector>

PathParts SplitPath(const std::string& path, char separator) {
  std::size_t cut = path.size();
  while (cut > 0 && path[cut - 1] != separator && !(separator == '\\' && path[cut - 1] == '/')) --cut;
  return {path.substr(0, cut), path.substr(cut)};
}

std::string PathFromNamedDirectory(const std::string& dir, const std::string& path) {
  std::vector<std::string> steps;
  bool endsInDirectory = false;
  const auto take = [&](const std::string& text) {
    for (std::size_t at = 0; at <= text.size();) {
      std::size_t cut = text.find('/', at);
      if (cut == std::string::npos) cut = text.size();
      const std::string step = text.substr(at, cut - at);
      endsInDirectory = step.empty() || step == "." || step == "..";
      if (step == "..") {
        if (!steps.empty()) steps.pop_back();
      } else if (!step.empty() && step != ".") {
        steps.push_back(step);
      }
      at = cut + 1;
    }
  };
  take(dir);
  take(path);
  std::string joined;
  for (const std::string& step : steps) joined += "/" + step;
  if (joined.empty() || endsInDirectory) joined += "/";
  return joined;
}
