#pragma once
// The shell's actions until the attention floor takes them over: full-screen
// Spaces and Space switches through the desktop's Spaces service; jumps and
// project openings are only logged ("GP jump:", "GP recent:"). Main thread.
#include "app/shell/ShellActions.h"

namespace gp {

class Application;
class Spaces;
class SystemLog;

class BasicShellActions final : public ShellActions {
 public:
  // All three must outlive the actions.
  BasicShellActions(Application& app, Spaces& spaces, SystemLog& log) : app_(app), spaces_(spaces), log_(log) {}

  void focus(const SessionRow& row) override;
  std::optional<std::string> openProject(const std::string& path) override;
  bool isFullscreenSpace(std::uint32_t displayId) const override;
  void switchToSpace(std::uint32_t windowNumber) override;

 private:
  Application& app_;
  Spaces& spaces_;
  SystemLog& log_;
};

}  // namespace gp
