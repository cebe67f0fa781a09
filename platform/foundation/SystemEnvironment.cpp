#include "platform/foundation/SystemEnvironment.h"

#include <unistd.h>  // environ

#include <cstdlib>

namespace gp {

std::optional<std::string> SystemEnvironment::get(std::string_view name) const {
  // A name holding '=' or NUL can never be set; getenv would misread it.
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  const char* v = std::getenv(std::string(name).c_str());
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

std::vector<std::string> SystemEnvironment::entries() const {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) out.emplace_back(*e);
  return out;
}

}  // namespace gp
