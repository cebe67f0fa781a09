#pragma once
// node for the suites that run JavaScript tests of the companions and the
// desktop scripts (node's own test runner, stand-ins for the host's API).
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace gp::test {

// node from PATH, else the usual places; "" when there is none.
inline std::string findNode() {
  std::vector<std::string> places;
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    for (std::size_t start = 0; start <= all.size();) {
      std::size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) places.push_back(all.substr(start, end - start) + "/node");
      start = end + 1;
    }
  }
  places.push_back("/usr/bin/node");
  places.push_back("/usr/local/bin/node");
  for (const auto& place : places) {
    if (::access(place.c_str(), X_OK) == 0) return place;
  }
  return {};
}

}  // namespace gp::test
