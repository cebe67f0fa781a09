#pragma once
// The desktop services of a machine with no display to reach (the app run
// as a service): there are no windows, screens or keys to take, and every
// request that needs them is refused with the reason, so whoever asks logs
// why instead of believing it worked.
#include <string>

#include "platform/system/Beeper.h"
#include "platform/system/HotKeys.h"
#include "platform/system/IdleTime.h"
#include "platform/system/Screens.h"
#include "platform/system/ScriptRunner.h"
#include "platform/system/Spaces.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp::no_display {

// Why each request is refused.
inline constexpr const char* kReason = "there is no display";

class NoWindows final : public WindowList {
 public:
  std::vector<WindowInfo> windows(Option) const override { return {}; }
};

class NoSpaces final : public Spaces {
 public:
  Expected<std::vector<DisplaySpaces>> managedDisplaySpaces() const override;
  Expected<std::string> displayForWindow(std::uint32_t window) const override;
  Expected<std::vector<std::uint64_t>> spacesForWindow(std::uint32_t window) const override;
  Expected<void> setCurrentSpace(const std::string& displayIdentifier, std::uint64_t space) override;
};

// Lists no applications (none has a window here) and opens nothing.
class NoWorkspace final : public Workspace {
 public:
  std::vector<RunningApplication> runningApplications() const override { return {}; }
  std::optional<RunningApplication> application(pid_t) const override { return std::nullopt; }
  std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
  Expected<void> activate(pid_t pid, std::uint32_t options) override;
  Expected<void> openURL(const std::string& url) override;
  Expected<void> open(const std::string& target, const std::string& desktopId) override;
  Subscription observe(WorkspaceNotification::Kind, Observer) override { return {}; }
};

class NoHotKeys final : public HotKeys {
 public:
  Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                    std::function<void()> onPress) override;
  void unregisterHotKey(HotKeyId) override {}
};

// Nobody's input is seen: the user is never idle for the automatic jumps.
class NoIdleTime final : public IdleTime {
 public:
  double secondsSinceLastInput() const override { return 0; }
  bool available() const override { return false; }
};

class NoScriptRunner final : public ScriptRunner {
 public:
  Expected<std::string> run(const std::string& script) override;
};

class NoScreens final : public Screens {
 public:
  std::vector<ScreenInfo> screens() const override { return {}; }
  ScreenPoint pointerLocation() const override { return {}; }
};

// The bell of a terminal-less service: nothing rings.
class NoBeeper final : public Beeper {
 public:
  void beep() override {}
};

}  // namespace gp::no_display
