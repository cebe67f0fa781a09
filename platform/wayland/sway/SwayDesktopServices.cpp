/*
 * Connects to sway, builds the services on one shared request connection and feeds them from a
 * second connection that carries events. Binding events go to the hot keys alone and input events
 * to the layout check here; the others go to the workspace and the window list, with window events
 * reaching the placement first. A failure at any step of connecting returns the error and drops
 * what was built so far.
 */
#include "platform/wayland/sway/SwayDesktopServices.h"

#include <atomic>
#include <set>

#include "platform/foundation/MainLoop.h"
#include "platform/wayland/sway/SwayEvents.h"
#include "platform/wayland/sway/SwayHotKeys.h"
#include "platform/wayland/sway/SwayIpc.h"
#include "platform/wayland/sway/SwayKeyboardLayout.h"
#include "platform/wayland/sway/SwayPlacement.h"
#include "platform/wayland/sway/SwaySpaces.h"
#include "platform/wayland/sway/SwayTrayClick.h"
#include "platform/wayland/sway/SwayWindowList.h"
#include "platform/wayland/sway/SwayWorkspace.h"

namespace gp::sway {

Expected<std::unique_ptr<SwayDesktopServices>> SwayDesktopServices::connect(MainLoop& loop, SwayOptions options) {
  auto ipc = SwayIpc::connect(options.socketPath);
  if (!ipc) return ipc.error();
  std::shared_ptr<SwayIpc> shared = std::move(*ipc);
  // Something else may sit on the socket: it must answer as sway does.
  if (auto answer = shared->requestJson(Message::GetWorkspaces); !answer)
    return answer.error();
  std::unique_ptr<SwayDesktopServices> self(new SwayDesktopServices());
  self->ipc_ = shared;
  self->barConfig_ = std::move(options.barConfig);
  self->windows_ = std::make_shared<SwayWindowList>(shared);
  self->spaces_ = std::make_shared<SwaySpaces>(shared);
  self->workspace_ = std::make_shared<SwayWorkspace>(shared, options.identify, options.opener);
  // Fetched before the hot keys are made, since they name their keys by it from the first
  // registration on.
  self->layoutKeys_ = currentLayoutKeys(*shared);
  self->hotKeys_ = std::make_shared<SwayHotKeys>(loop, shared, SwayHotKeys::Options{options.pid, self->layoutKeys_});
  self->placement_ = std::make_shared<SwayPlacement>(shared);
  // The services are held weakly because callers share them and may keep them longer than this
  // object, and the handler should not keep them alive either. The raw pointer is enough for this
  // object itself: events_ is its last member, so it is destroyed first and its source ends with
  // it.
  auto events = SwayEvents::subscribe(
      loop, options.socketPath, {"window", "workspace", "binding", "input"},
      [raw = self.get(), workspace = std::weak_ptr<SwayWorkspace>(self->workspace_),
       windows = std::weak_ptr<SwayWindowList>(self->windows_),
       hotKeys = std::weak_ptr<SwayHotKeys>(self->hotKeys_),
       placement = std::weak_ptr<SwayPlacement>(self->placement_)](Event event, const nlohmann::json& body) {
        if (event == Event::Binding) {
          if (auto h = hotKeys.lock()) h->handleBinding(body);
          return;
        }
        if (event == Event::Input) {
          raw->handleInputEvent(body);
          return;
        }
        if (auto p = placement.lock(); p && event == Event::Window) p->handleWindowEvent(body);
        if (auto w = workspace.lock()) w->handleEvent(event, body);
        if (auto w = windows.lock()) w->handleEvent(event, body);
      });
  if (!events) return events.error();
  self->events_ = std::move(*events);
  return self;
}

// Defined here, where SwayEvents is a complete type, as its unique_ptr needs for deletion; the
// header only declares the class.
SwayDesktopServices::~SwayDesktopServices() = default;

std::shared_ptr<WindowList> SwayDesktopServices::windowList() const { return windows_; }
std::shared_ptr<Workspace> SwayDesktopServices::workspace() const { return workspace_; }
std::shared_ptr<HotKeys> SwayDesktopServices::hotKeys() const { return hotKeys_; }
void SwayDesktopServices::placeX11Window(std::uint32_t xid, int x, int y, bool sticky) {
  placement_->place(xid, {x, y, sticky});
}

void SwayDesktopServices::handleInputEvent(const nlohmann::json& body) {
  // A keyboard came, or switched or changed its layout.
  static const std::set<std::string> kChanges = {"added", "xkb_layout", "xkb_keymap"};
  if (!body.is_object() || !kChanges.contains(body.value("change", std::string()))) return;
  auto layout = currentLayoutKeys(*ipc_);
  const std::optional<wayland::XkbLayoutName> before =
      layoutKeys_ ? std::optional(layoutKeys_->name()) : std::nullopt;
  const std::optional<wayland::XkbLayoutName> now = layout ? std::optional(layout->name()) : std::nullopt;
  // Only the names count. A second keyboard with the same layout changes nothing, while going from
  // a known layout to none is a change and sends the hot keys back to the US names.
  if (before == now) return;
  // Atomic because layoutKeys() may load the pointer on another thread. The plain reads above are
  // on the main loop, where the writes are made too.
  std::atomic_store(&layoutKeys_, layout);
  hotKeys_->setLayout(std::move(layout));
}

TrayClick SwayDesktopServices::trayClickOnScreen(int x, int y) {
  // The configuration is asked for again at each click, so an edited one counts from the next
  // click.
  const TrayEnd end = barConfig_ ? trayEndInWaybarConfig(barConfig_()) : TrayEnd::Right;
  return sway::trayClickOnScreen(*ipc_, {x, y}, end);
}

}  // namespace gp::sway
