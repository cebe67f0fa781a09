#pragma once
// Attention wired to the app core: the toasts the program's entry made (the
// Settings tab replays their rings too), the focus ring's flashes, and the
// jump road over the desktop services the entry owns, whose jumps the
// shell's actions (the list's clicks, recent projects, Space switches) are
// attached to. Built from the links the core hands the attention floor and
// the pieces the program's entry owns. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/core/AppServices.h"
#include "app/core/AttentionServices.h"
#include "app/core/FloorLinks.h"
#include "platform/dbus/SessionBus.h"

namespace gp {

class AppSettings;
class JumpShellActions;
class TerminalFocusRing;
class AttentionToasts;

struct AttentionEnvironment {
  const AppServices& services;  // loop, queues, clocks, log, desktop
  AppSettings& settings;
  JumpShellActions& actions;
  std::shared_ptr<AttentionToasts> toasts;  // the program's ToastManager
  std::shared_ptr<TerminalFocusRing> ring;  // made by the ring's factory, which runs first
  // Which terminal a window shows (JumpServices::terminalShownIn); empty on
  // a desktop whose window list is not a real one.
  std::function<bool(const std::string& terminal, std::uint32_t window)> terminalShownIn = {};
};

// Which terminal a window shows, told on the desktop's own window list, with
// the terminals' services on the program's session-bus connection `bus` and the title
// marks a real desktop's jump writes.
std::function<bool(const std::string&, std::uint32_t)> makeTerminalShownIn(const AppServices& services,
                                                                          std::shared_ptr<dbus::SessionBus> bus);

// Called from the controller's wiring, once; everything in `env` must
// outlive what it returns.
std::unique_ptr<AttentionServices> makeAttention(const AttentionLinks& links, const AttentionEnvironment& env);

}  // namespace gp
