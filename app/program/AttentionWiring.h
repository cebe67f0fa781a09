#pragma once
// Attention wired to the app core: the toasts the program's entry made (the
// Settings tab replays their rings too), the focus ring's flashes, and jumps
// through the shell's actions until the jump road takes them. Built from the
// links the core hands the attention floor and the pieces the program's
// entry owns. Main thread only.
#include <memory>

#include "app/core/AttentionServices.h"
#include "app/core/FloorLinks.h"

namespace gp {

class AppSettings;
class ShellActions;
class TerminalFocusRing;
class ToastManager;
class Workspace;

struct AttentionEnvironment {
  AppSettings& settings;
  const Workspace& workspace;
  ShellActions& actions;
  std::shared_ptr<ToastManager> toasts;
  std::shared_ptr<TerminalFocusRing> ring;
};

// Called from the controller's wiring, once; everything in `env` must
// outlive what it returns.
std::unique_ptr<AttentionServices> makeAttention(const AttentionLinks& links, const AttentionEnvironment& env);

}  // namespace gp
