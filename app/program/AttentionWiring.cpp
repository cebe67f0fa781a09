/*
 * Assembles the attention services from the core's links and the program's own pieces, and builds
 * the function that tells whether a window shows a given terminal. That function can travel in the
 * environment to the jump floor. One jump floor then serves both the shell's actions and the
 * Attention object handed back to the core.
 */
#include "app/program/AttentionWiring.h"

#include "app/attention/Attention.h"
#include "app/attention/JumpFloor.h"
#include "app/attention/JumpRing.h"
#include "app/attention/JumpShellActions.h"
#include "platform/system/CommandRunner.h"
#include "platform/system/TerminalJump.h"
#include "platform/system/TerminalTitleMarker.h"
#include "platform/terminals/TerminalTabServices.h"

namespace gp {

std::function<bool(const std::string&, std::uint32_t)> makeTerminalShownIn(const AppServices& services,
                                                                          std::shared_ptr<dbus::SessionBus> bus) {
  // Asked on the terminal jumps' queue alone; its helpers (tmux, the
  // terminals' services) are real processes.
  struct Teller {
    Teller(const AppServices& s, std::shared_ptr<dbus::SessionBus> bus)
        : jump({s.processes, *s.desktop.windowList, *s.desktop.workspace, *s.desktop.spaces, commands,
                terminals::terminalTabServices(std::move(bus)), &marker}) {}
    // Declared before `jump` because members are built in this order: `jump` is handed `commands`
    // and a pointer to `marker`, and it is destroyed before both.
    ProcessCommandRunner commands;
    DeviceTitleMarker marker;
    TerminalJump jump;
  };
  // Shared, so that copies of the returned function ask one Teller, which lives until the last
  // copy goes.
  auto teller = std::make_shared<Teller>(services, std::move(bus));
  return [teller](const std::string& terminal, std::uint32_t window) { return teller->jump.shows(terminal, window); };
}

std::unique_ptr<AttentionServices> makeAttention(const AttentionLinks& links, const AttentionEnvironment& env) {
  const AppServices& s = env.services;
  const DesktopServices& desktop = s.desktop;
  // Filled by position, so the order must match JumpServices. The desktop pointers are
  // dereferenced here, so each one named must already be set.
  const JumpServices services{s.loop,
                              s.queues,
                              s.wall,
                              s.log,
                              s.environment,
                              env.settings,
                              *desktop.workspace,
                              *desktop.accessibility,
                              *desktop.windowList,
                              *desktop.spaces,
                              *desktop.scriptRunner,
                              *desktop.idleTime,
                              s.home,
                              kAppId,
                              env.terminalShownIn};
  auto jumps = std::make_shared<JumpFloor>(services, links, std::make_shared<TerminalJumpRing>(env.ring));
  env.actions.attach(jumps->jumpsHandle());
  return std::make_unique<Attention>(Attention::Parts{links, env.settings, *desktop.workspace, env.toasts,
                                                      std::make_shared<FocusRingFlashes>(env.ring), jumps->jumper(),
                                                      jumps});
}

}  // namespace gp
