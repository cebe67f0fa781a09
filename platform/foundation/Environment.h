#pragma once
// Read access to environment variables, passed to whatever needs them so a
// test can hand in its own values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

class Environment {
 public:
  virtual ~Environment() = default;

  // The value, possibly empty; nullopt when the variable is not set.
  virtual std::optional<std::string> get(std::string_view name) const = 0;
  bool has(std::string_view name) const { return get(name).has_value(); }

  // Every variable as "NAME=value", in a stable order; the form a child
  // process's environment is given in.
  virtual std::vector<std::string> entries() const = 0;
};

}  // namespace gp
