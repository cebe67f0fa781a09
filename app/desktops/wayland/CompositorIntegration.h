#pragma once
// A Wayland desktop: our windows stay on Xwayland, whose window list, keys
// and idle time see only other X11 clients, so the compositor's own
// interfaces (its backend: sway's IPC, a KWin script, a GNOME Shell
// extension) give the window list, desktops, workspace and keys, the
// terminal jump runs over them, and idle time comes from the compositor.
// The sway, kde and gnome integrations are this with their own backend.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "app/desktops/DesktopIntegration.h"
#include "platform/foundation/Expected.h"
#include "platform/wayland/DesktopBackendServices.h"

namespace gp {

class Workspace;
struct IntegrationContext;

// What a backend gets beside the context.
struct CompositorLinks {
  std::function<std::string(pid_t)> identify;  // a process's application identifier
  std::shared_ptr<Workspace> opener;           // the X11 display's, for URLs and files
};

struct CompositorBackend {
  const char* name;  // the integration's
  // Whether the compositor is there, cheaply, before any window opens (its
  // socket named, its name on the session bus); the error says why not.
  Expected<void> (*present)(IntegrationContext& context);
  Expected<wayland::DesktopBackendServices> (*start)(IntegrationContext& context, const CompositorLinks& links);
};

Expected<std::unique_ptr<DesktopIntegration>> startCompositorIntegration(IntegrationContext& context,
                                                                         const CompositorBackend& backend);

}  // namespace gp
