#pragma once
// A null-terminated array of pointers into `strings`, as exec and spawn take
// them; valid while `strings` is alive and unchanged.
#include <string>
#include <vector>

namespace gp::test {

inline std::vector<char*> cStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace gp::test
