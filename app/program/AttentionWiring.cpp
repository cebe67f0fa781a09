#include "app/program/AttentionWiring.h"

#include "app/attention/Attention.h"
#include "app/attention/JumpFloor.h"
#include "app/attention/JumpRing.h"
#include "app/attention/JumpShellActions.h"

namespace gp {

std::unique_ptr<AttentionServices> makeAttention(const AttentionLinks& links, const AttentionEnvironment& env) {
  const AppServices& s = env.services;
  const DesktopServices& desktop = s.desktop;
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
                              kAppBundleIdentifier};
  auto jumps = std::make_shared<JumpFloor>(services, links, std::make_shared<TerminalJumpRing>(env.ring));
  env.actions.attach(jumps->jumpsHandle());
  return std::make_unique<Attention>(Attention::Parts{links, env.settings, *desktop.workspace, env.toasts,
                                                      std::make_shared<FocusRingFlashes>(env.ring), jumps->jumper(),
                                                      jumps});
}

}  // namespace gp
