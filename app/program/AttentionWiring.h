#pragma once
// Attention wired to the app core: the toasts on the application's screens,
// the focus ring's flashes, and jumps through the shell's actions until the
// jump road takes them. Built from the links the core hands the attention
// floor and the pieces the program's entry owns. Main thread only.
#include <memory>

#include "app/attention/ToastTileRing.h"
#include "app/core/AttentionServices.h"
#include "app/core/FloorLinks.h"

namespace gp {

class AppSettings;
class Application;
class ShellActions;
class SystemLog;
class TerminalFocusRing;
class WidgetContext;
class Workspace;

struct AttentionEnvironment {
  Application& app;
  WidgetContext& widgets;
  AppSettings& settings;
  const Workspace& workspace;
  ShellActions& actions;
  SystemLog& log;
  std::shared_ptr<TerminalFocusRing> ring;
  TileRingMaker tileRing;  // none: toast tiles without a ring
};

// Called from the controller's wiring, once; everything in `env` must
// outlive what it returns.
std::unique_ptr<AttentionServices> makeAttention(const AttentionLinks& links, const AttentionEnvironment& env);

}  // namespace gp
