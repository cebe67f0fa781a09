#pragma once
// An environment held in a map: for tests, and for building the environment
// of a child process from scratch.
#include <initializer_list>
#include <map>

#include "platform/foundation/Environment.h"

namespace gp {

class MapEnvironment final : public Environment {
 public:
  MapEnvironment() = default;
  MapEnvironment(std::initializer_list<std::pair<const std::string, std::string>> values)
      : values_(values) {}
  // Copies another environment (for instance the system's) to edit it.
  explicit MapEnvironment(const Environment& from);

  std::optional<std::string> get(std::string_view name) const override;
  std::vector<std::string> entries() const override;  // sorted by name

  // False (and nothing set) for a name that is empty or holds '=' or NUL.
  bool set(std::string name, std::string value);
  void unset(std::string_view name);

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace gp
