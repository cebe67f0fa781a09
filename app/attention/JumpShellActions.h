#pragma once
// The shell's actions once jumping exists: a click or Return on a session
// row jumps to it, opening a recent project jumps to its session or opens
// it, and Space switches go through the jump's Space switcher. Until the
// attention floor attaches its jumps (and after they are gone) the actions
// it was made over answer. Full-screen questions stay with those. Main
// thread only.
#include <memory>

#include "app/shell/ShellActions.h"

namespace gp {

class JumpController;

class JumpShellActions final : public ShellActions {
 public:
  // `before` must outlive this object.
  explicit JumpShellActions(ShellActions& before) : before_(before) {}

  void attach(std::weak_ptr<JumpController> jumps) { jumps_ = std::move(jumps); }

  void focus(const SessionRow& row) override;
  std::optional<std::string> openProject(const std::string& path) override;
  bool isFullscreenSpace(std::uint32_t displayId) const override { return before_.isFullscreenSpace(displayId); }
  void switchToSpace(std::uint32_t windowNumber) override;

 private:
  ShellActions& before_;
  std::weak_ptr<JumpController> jumps_;
};

}  // namespace gp
