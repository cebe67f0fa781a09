#include "app/program/ShellWiring.h"

#include "app/core/AppController.h"
#include "app/core/HotKeyStore.h"
#include "app/shell/AppShell.h"

namespace gp {

std::unique_ptr<ShellServices> makeShell(AppController& core, const ShellEnvironment& env) {
  WindowRouting::Core links;
  links.rows = [&core] { return core.rows(); };
  links.usage = [&core] { return core.usage(); };
  links.windowWillShow = [&core] { core.windowWillShow(); };
  links.presentAccessibilityPrompt = [&core] { core.presentAccessibilityPrompt(); };
  links.rebindHotKey = [&core, &defaults = env.defaults](HotKeyAction action, const std::optional<HotKeyCombo>& combo) {
    HotKeyStore(defaults).persist(action, combo);
    core.hotKeys().rebind(action, combo);
  };
  return std::make_unique<AppShell>(AppShell::Parts{env.app, env.widgets, env.wall, core.model(), env.accessibility,
                                                    env.actions, core.dataDir(), std::move(links), env.mainWindow,
                                                    env.calendar});
}

}  // namespace gp
