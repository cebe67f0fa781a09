#pragma once
// A path shown to the user: the home directory at its start reads "~".
#include <string>

namespace gp {

inline std::string abbreviateHome(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/") return path;
  if (path == home) return "~";
  if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
    return "~" + path.substr(home.size());
  return path;
}

}  // namespace gp
