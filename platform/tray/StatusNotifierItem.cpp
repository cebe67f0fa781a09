/*
 * Exports a tray item and its menu on the session bus, claims a bus name for it and registers it
 * with the tray's watcher. The constructor subscribes to watcher and host changes, then asks
 * whether a watcher is there; registering leads on to asking for a host, and the outcome goes
 * through setShown to the owner. Answers arrive later, so each registration and host question
 * carries a turn number, and one overtaken by a newer turn is dropped. The setters store a value
 * before signalling, since the exported properties read the same fields.
 */
#include "platform/tray/StatusNotifierItem.h"

#include <unistd.h>

#include "platform/dbus/BusDaemon.h"

namespace gp::dbus {

// An icon's size as IconPixmap carries it: (iiay), width, height and pixels.
template <>
struct Marshal<TrayPixmap> {
  static std::string signature() { return "(iiay)"; }
  // Fields go in the order the signature names them; the chain stops at the first append that
  // fails.
  static bool append(Message& m, const TrayPixmap& p) {
    return m.open('r', "iiay") && m.append(p.width, p.height, p.argb) && m.close();
  }
};

}  // namespace gp::dbus

namespace gp::tray {

namespace {
// Hosts look for an item at this path when it registers by bus name alone, as registerWithWatcher
// does.
constexpr const char* kPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcher = StatusNotifierWatcher::kName;

using ToolTip = std::tuple<std::string, std::vector<TrayPixmap>, std::string, std::string>;
}  // namespace

// Process 4242 with serial 1 gets the name org.kde.StatusNotifierItem-4242-1. The tooltip heading
// copies title_ rather than the parameter, which has been moved from by then; that needs title_
// declared before tipHeading_.
StatusNotifierItem::StatusNotifierItem(dbus::SessionBus& bus, MainLoop& loop, std::string id, std::string title,
                                       int serial, Callbacks callbacks)
    : bus_(bus),
      watcher_(bus),
      id_(std::move(id)),
      title_(std::move(title)),
      service_("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(serial)),
      tipHeading_(title_),
      callbacks_(std::move(callbacks)) {
  menu_ = std::make_unique<DBusMenu>(bus_, loop, kMenuPath, callbacks_.menu);
  menu_->setOnOpening(callbacks_.menuOpening);
  if (auto object = dbus::ExportedObject::add(bus_, kPath, interface())) object_ = std::move(*object);
  // Comes after both exports, so a host reaching the item by this name finds its objects already
  // there.
  bus_.requestName(service_);
  // The watcher coming and going, and the tray host it reports.
  dbus::BusDaemon daemon(bus_);
  // Subscribed before asking for the current owner below, so a watcher that appears in between is
  // not missed.
  if (auto slot = daemon.onOwnerChanged(kWatcher, weak_.bind([](StatusNotifierItem& item, dbus::Message& m) {
        item.watcherOwnerChanged(m);
      })))
    ownerMatch_ = std::move(*slot);
  auto askAgain = [](StatusNotifierItem& item, dbus::Message&) { item.askHost(); };
  if (auto slot = watcher_.onHostRegistered(weak_.bind(askAgain))) hostMatch_ = std::move(*slot);
  if (auto slot = watcher_.onHostUnregistered(weak_.bind(askAgain))) hostGoneMatch_ = std::move(*slot);
  // Shares its counter with registerWithWatcher: if this question is turn 1 and a watcher appears
  // before the answer, registering takes turn 2, and a late "no owner" for turn 1 cannot mark the
  // item as hidden.
  const unsigned turn = ++registration_;
  (void)daemon.hasOwner(kWatcher, weak_.bind([turn](StatusNotifierItem& item, Expected<bool> has) {
    if (turn != item.registration_) return;
    if (has && *has)
      item.registerWithWatcher();
    else
      item.setShown(false);
  }));
}

StatusNotifierItem::~StatusNotifierItem() = default;

dbus::Interface StatusNotifierItem::interface() {
  // The object goes with this item, so its methods may hold it plainly.
  using dbus::Change;
  // Binds a member of Callbacks, not its present value, so the function is looked up at each
  // click.
  auto clickOf = [this](std::function<void(int, int)> Callbacks::*which) {
    return [this, which](dbus::MethodCall& call) { click(call, which); };
  };
  auto text = [](const char* value) { return [value] { return std::string(value); }; };
  dbus::Interface item(kItemInterface);
  item.property("Category", text("ApplicationStatus"))
      .property("Id", [this] { return id_; })
      .property("Title", [this] { return title_; }, Change::Invalidates)
      .property("Status", text("Active"))
      .property("WindowId", [] { return std::int32_t{0}; })
      // The icon names are empty: we send pixmaps.
      .property("IconName", text(""))
      .property("IconPixmap", [this] { return icon_; }, Change::Invalidates)
      .property("OverlayIconName", text(""))
      .property("AttentionIconName", text(""))
      .property("ToolTip", [this] { return ToolTip{"", {}, tipHeading_, tipBody_}; }, Change::Invalidates)
      // A left click activates; the menu is for the right one.
      .property("ItemIsMenu", [] { return false; })
      .property("Menu", [] { return dbus::ObjectPath{kMenuPath}; })
      .method("Activate", "ii", "", clickOf(&Callbacks::activate))
      .method("SecondaryActivate", "ii", "", clickOf(&Callbacks::secondaryActivate))
      .method("ContextMenu", "ii", "", clickOf(&Callbacks::contextMenu))
      .method("Scroll", "is", "", [](dbus::MethodCall&) {})
      .signal("NewIcon", "")
      .signal("NewTitle", "")
      .signal("NewToolTip", "")
      .signal("NewStatus", "s");
  return item;
}

void StatusNotifierItem::emit(const char* signal) {
  // Without an exported object there is nobody to signal; the setters still keep their values.
  if (object_) object_->emit(signal);
}

void StatusNotifierItem::setIcon(std::vector<TrayPixmap> pixmaps) {
  // Equal pixmaps send no signal, which spares hosts from fetching the same pixels again.
  if (pixmaps == icon_) return;
  icon_ = std::move(pixmaps);
  emit("NewIcon");
}

void StatusNotifierItem::setTitle(std::string title) {
  if (title == title_) return;
  title_ = std::move(title);
  emit("NewTitle");
}

void StatusNotifierItem::setToolTip(std::string heading, std::string body) {
  if (heading == tipHeading_ && body == tipBody_) return;
  tipHeading_ = std::move(heading);
  tipBody_ = std::move(body);
  emit("NewToolTip");
}

void StatusNotifierItem::setShown(bool shown) {
  // shown_ starts false, so without known_ a first answer of false would look like no change and
  // the owner would never hear it.
  if (known_ && shown == shown_) return;
  known_ = true;
  shown_ = shown;
  if (callbacks_.shown) callbacks_.shown(shown);
}

void StatusNotifierItem::registerWithWatcher() {
  const unsigned turn = ++registration_;
  (void)watcher_.registerItem(service_, weak_.bind([turn](StatusNotifierItem& item, Expected<void> done) {
    if (turn != item.registration_) return;
    if (done)
      item.askHost();
    else
      item.setShown(false);
  }));
}

void StatusNotifierItem::askHost() {
  // Counted apart from registrations, as host signals can ask again without registering. After two
  // quick signals only the second question's answer counts, whichever arrives last.
  const unsigned turn = ++hostQuestion_;
  (void)watcher_.hostRegistered(
      weak_.bind([turn](StatusNotifierItem& item, Expected<dbus::InVariant<bool>> registered) {
        if (turn != item.hostQuestion_) return;
        // A watcher that cannot say is taken at its word that it has a host.
        item.setShown(!registered || registered->value);
      }));
}

void StatusNotifierItem::watcherOwnerChanged(dbus::Message& signal) {
  std::string name, oldOwner, newOwner;
  // An empty new owner means that the name has left the bus.
  if (!signal.read(name, oldOwner, newOwner) || name != kWatcher) return;
  // A new watcher knows nothing of us; a vanished one shows nothing.
  if (!newOwner.empty())
    registerWithWatcher();
  else
    setShown(false);
}

void StatusNotifierItem::click(dbus::MethodCall& call, std::function<void(int, int)> Callbacks::*which) {
  std::int32_t x = 0, y = 0;
  if (!call.read(x, y)) return;
  // The tray hears back before whatever the click opens draws.
  call.reply();
  // A callback the owner left unset makes the click a no-op that was still answered.
  if (callbacks_.*which) (callbacks_.*which)(x, y);
}

}  // namespace gp::tray
