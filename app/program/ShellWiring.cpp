/*
 * Hands the shell its view of the core as closures, so rows and usage are read when the shell asks
 * for them and not once at construction.
 */
#include "app/program/ShellWiring.h"

#include "app/core/CoreRequests.h"
#include "app/core/PublishedSessions.h"
#include "app/shell/AppShell.h"

namespace gp {

std::unique_ptr<ShellServices> makeShell(const ShellLinks& links, const ShellEnvironment& env) {
  WindowRouting::Core core;
  // Each capture refers to the object behind the links without copying it, so the sessions and the
  // requests must outlive the shell.
  core.rows = [&sessions = links.sessions] { return sessions.rows(); };
  core.usage = [&sessions = links.sessions] { return sessions.usage(); };
  core.windowWillShow = [&requests = links.requests] { requests.windowWillShow(); };
  core.presentAccessibilityPrompt = [&requests = links.requests] { requests.presentAccessibilityPrompt(); };
  core.rebindHotKey = env.rebindHotKey;
  return std::make_unique<AppShell>(AppShell::Parts{env.app, env.widgets, env.wall, links.model, env.accessibility,
                                                    env.actions, links.dataDir, std::move(core), env.mainWindow,
                                                    env.calendar, env.lists, env.workspace});
}

}  // namespace gp
