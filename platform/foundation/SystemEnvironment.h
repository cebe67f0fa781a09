#pragma once
// The environment of this process. Reads only: changing the environment of a
// running multi-threaded program is not safe, so nothing here offers it.
#include "platform/foundation/Environment.h"

namespace gp {

class SystemEnvironment final : public Environment {
 public:
  std::optional<std::string> get(std::string_view name) const override;
  std::vector<std::string> entries() const override;
};

}  // namespace gp
