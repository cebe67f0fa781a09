/*
 * Holds variables in a sorted map, filled from a list, another environment's entries or set, and
 * joins them into name=value form again in entries.
 */
#include "platform/foundation/MapEnvironment.h"

namespace gp {

MapEnvironment::MapEnvironment(const Environment& from) {
  for (const auto& entry : from.entries()) {
    const auto eq = entry.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    // The split is at the first '=', so A=b=c gives the name A and the value b=c.
    values_.emplace(entry.substr(0, eq), entry.substr(eq + 1));  // first one wins, as getenv
  }
}

std::optional<std::string> MapEnvironment::get(std::string_view name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MapEnvironment::entries() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [name, value] : values_) out.push_back(name + "=" + value);
  return out;
}

bool MapEnvironment::set(std::string name, std::string value) {
  // The explicit length 2 is needed because a plain literal would end at the NUL.
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string::npos) {
    return false;
  }
  values_[std::move(name)] = std::move(value);
  return true;
}

void MapEnvironment::unset(std::string_view name) {
  if (auto it = values_.find(name); it != values_.end()) values_.erase(it);
}

}  // namespace gp
