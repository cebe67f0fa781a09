#pragma once
// Shell actions that do nothing: for tests and benches whose rows are never
// acted on.
#include <cstdint>
#include <string>

#include "app/shell/ShellActions.h"

namespace gp::test {

class NoShellActions final : public ShellActions {
 public:
  void focus(const SessionRow&) override {}
  std::optional<std::string> openProject(const std::string&) override { return std::nullopt; }
  bool isFullscreenSpace(std::uint32_t) const override { return false; }
  void switchToSpace(std::uint32_t) override {}
};

}  // namespace gp::test
