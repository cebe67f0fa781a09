/*
 * Publishes a tray item on the session bus and works out whether a tray displays it. The
 * constructor exports the object, then asks whether a watcher exists; a yes leads through
 * registerWithWatcher(), onRegistered(), askHost() and onHostProperty() to setShown(). Later
 * watcher changes and host signals re-enter that chain part way. Setters store a value before
 * emitting a signal without data, and hosts fetch the value through getProperty(). The static
 * handlers receive the item as their user pointer, and the slot members keep them attached.
 */
#include "platform/x11/dbus/StatusNotifierItem.h"

#include <unistd.h>

#include <iterator>

namespace gp::dbus {

namespace {
constexpr const char* kPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kBus = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";

// Writes the array of width, height and bytes that both the icon and the tooltip use. The first
// negative result skips the remaining steps and goes back to the caller. An empty list still
// writes an empty array, which the signature requires.
int appendPixmaps(sd_bus_message* reply, const std::vector<TrayPixmap>& pixmaps) {
  int r = sd_bus_message_open_container(reply, 'a', "(iiay)");
  for (const TrayPixmap& p : pixmaps) {
    if (r < 0) return r;
    r = sd_bus_message_open_container(reply, 'r', "iiay");
    if (r >= 0) r = sd_bus_message_append(reply, "ii", p.width, p.height);
    if (r >= 0) r = sd_bus_message_append_array(reply, 'y', p.argb.data(), p.argb.size());
    if (r >= 0) r = sd_bus_message_close_container(reply);
  }
  if (r >= 0) r = sd_bus_message_close_container(reply);
  return r;
}

}  // namespace

// Properties marked constant are those getProperty() answers the same way for the item's whole
// life; the invalidating ones follow setIcon(), setTitle() and setToolTip(). A setter added for a
// constant property needs its flag changed too, or hosts may keep a cached value.
std::vector<sd_bus_vtable> StatusNotifierItem::vtable() {
  // Static, so every unused byte of the entries is zero as sd-bus wants.
  static const sd_bus_vtable table[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("Status", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("WindowId", "i", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconName", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", getProperty, 0,
                    SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("OverlayIconName", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconName", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", getProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("ItemIsMenu", "b", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Menu", "o", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Activate", "ii", "", onActivate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", onSecondaryActivate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ContextMenu", "ii", "", onContextMenu, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Scroll", "is", "", onIgnored, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END,
  };
  return std::vector<sd_bus_vtable>(std::begin(table), std::end(table));
}

// The service name joins process id and serial: process 4321 with serial 2 gives
// org.kde.StatusNotifierItem-4321-2. The tooltip heading starts as a copy of title_, which works
// because title_ is declared, and so initialised, before it.
StatusNotifierItem::StatusNotifierItem(SessionBus& bus, MainLoop& loop, std::string id, std::string title,
                                       int serial, Callbacks callbacks)
    : bus_(bus),
      id_(std::move(id)),
      title_(std::move(title)),
      service_("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(serial)),
      tipHeading_(title_),
      callbacks_(std::move(callbacks)),
      vtable_(vtable()) {
  // Reads the menu source from the member, since the constructor's parameter has already been
  // moved from.
  menu_ = std::make_unique<DBusMenu>(bus_, loop, kMenuPath, callbacks_.menu);
  sd_bus* b = bus_.bus();
  sd_bus_slot* s = nullptr;
  // sd-bus keeps pointers to the table and to this item, so both must stay in place while object_
  // holds the slot.
  if (sd_bus_add_object_vtable(b, &s, kPath, kItemInterface, vtable_.data(), this) >= 0) object_ = bus_.slot(s);
  s = nullptr;
  // Nothing waits for the answer. The request is queued ahead of any registration, so the daemon
  // handles the name before a watcher hears of it.
  if (sd_bus_request_name_async(b, &s, service_.c_str(), 0, onIgnored, this) >= 0) nameRequest_ = bus_.slot(s);
  // The watcher coming and going, and the tray host it reports.
  s = nullptr;
  // Subscribed before the NameHasOwner question below, so a watcher that appears between the two
  // is still noticed.
  if (sd_bus_match_signal_async(b, &s, kBus, kBusPath, kBus, "NameOwnerChanged", onNameOwnerChanged, nullptr, this) >=
      0)
    ownerMatch_ = bus_.slot(s);
  s = nullptr;
  if (sd_bus_match_signal_async(b, &s, nullptr, kWatcherPath, kWatcher, "StatusNotifierHostRegistered",
                            onHostRegistered, nullptr, this) >= 0)
    hostMatch_ = bus_.slot(s);
  s = nullptr;
  // Shares the handler for arrivals: one host leaving does not prove that none remains, so the
  // watcher is asked again either way.
  if (sd_bus_match_signal_async(b, &s, nullptr, kWatcherPath, kWatcher, "StatusNotifierHostUnregistered",
                            onHostRegistered, nullptr, this) >= 0)
    hostGoneMatch_ = bus_.slot(s);
  s = nullptr;
  // Covers a watcher that was already on the bus, for which no owner change would arrive.
  if (sd_bus_call_method_async(b, &s, kBus, kBusPath, kBus, "NameHasOwner", onWatcherOwner, this, "s", kWatcher) >= 0)
    pending_ = bus_.slot(s);
  bus_.kick();
}

// Members go in reverse order of declaration: the slots first, which detaches the handlers, then
// the menu, the table and the callbacks those handlers use.
StatusNotifierItem::~StatusNotifierItem() = default;

void StatusNotifierItem::setIcon(std::vector<TrayPixmap> pixmaps) {
  // An unchanged icon sends nothing, which spares hosts from fetching the pixmaps again.
  if (pixmaps == icon_) return;
  icon_ = std::move(pixmaps);
  sd_bus_emit_signal(bus_.bus(), kPath, kItemInterface, "NewIcon", "");
  bus_.kick();
}

// Leaves the tooltip alone, even where its heading still equals the old title.
void StatusNotifierItem::setTitle(std::string title) {
  if (title == title_) return;
  title_ = std::move(title);
  sd_bus_emit_signal(bus_.bus(), kPath, kItemInterface, "NewTitle", "");
  bus_.kick();
}

void StatusNotifierItem::setToolTip(std::string heading, std::string body) {
  // Either half changing is enough, and one signal covers both.
  if (heading == tipHeading_ && body == tipBody_) return;
  tipHeading_ = std::move(heading);
  tipBody_ = std::move(body);
  sd_bus_emit_signal(bus_.bus(), kPath, kItemInterface, "NewToolTip", "");
  bus_.kick();
}

// Reports changes only. As shown_ starts false, finding no watcher at start-up makes no callback.
void StatusNotifierItem::setShown(bool shown) {
  if (shown == shown_) return;
  // Stored before the callback runs, so isShown() already agrees when the owner asks from inside
  // it.
  shown_ = shown;
  if (callbacks_.shown) callbacks_.shown(shown);
}

// The new slot replaces whatever pending_ held, the first owner question or an earlier
// registration, and dropping that slot cancels its callback. A late answer from a former watcher
// therefore cannot change the state.
void StatusNotifierItem::registerWithWatcher() {
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(bus_.bus(), &s, kWatcher, kWatcherPath, kWatcher, "RegisterStatusNotifierItem",
                                   onRegistered, this, "s", service_.c_str()) >= 0)
    pending_ = bus_.slot(s);
  bus_.kick();
}

// Uses a slot of its own, so a host query and a registration can be under way together. A newer
// query replaces the older one, and only the latest answer counts.
void StatusNotifierItem::askHost() {
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(bus_.bus(), &s, kWatcher, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
                                   onHostProperty, this, "ss", kWatcher, "IsStatusNotifierHostRegistered") >= 0)
    hostQuery_ = bus_.slot(s);
  bus_.kick();
}

int StatusNotifierItem::onWatcherOwner(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  // sd-bus writes a boolean as an int, so a bool here would be too small.
  int has = 0;
  if (!sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "b", &has) >= 0 && has)
    item->registerWithWatcher();
  else
    item->setShown(false);
  return 0;
}

// Arguments are name, old owner and new owner. For the watcher's name, an empty old owner and
// ":1.42" as the new one registers the item; ":1.42" followed by an empty string hides it. A
// direct hand-over from ":1.42" to ":1.50" registers again.
int StatusNotifierItem::onNameOwnerChanged(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
  // The match covers every name on the bus, so other names are dropped here.
  if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) < 0 || std::string(name) != kWatcher) return 0;
  // A new watcher knows nothing of us; a vanished one shows nothing.
  if (newOwner && *newOwner)
    item->registerWithWatcher();
  else
    item->setShown(false);
  return 0;
}

// Acceptance by the watcher does not yet mean the item is visible, as a host must also be there to
// draw it. Only a refusal settles the state at once.
int StatusNotifierItem::onRegistered(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  if (sd_bus_message_is_method_error(m, nullptr)) {
    item->setShown(false);
    return 0;
  }
  item->askHost();
  return 0;
}

int StatusNotifierItem::onHostRegistered(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<StatusNotifierItem*>(self)->askHost();
  return 0;
}

// The property arrives as a variant holding a boolean: a readable false hides the item, while
// true, an error or another type shows it.
int StatusNotifierItem::onHostProperty(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  int registered = 0;
  // A watcher that cannot say is taken at its word that it has a host.
  if (sd_bus_message_is_method_error(m, nullptr))
    registered = 1;
  else if (sd_bus_message_read(m, "v", "b", &registered) < 0)
    registered = 1;
  item->setShown(registered != 0);
  return 0;
}

int StatusNotifierItem::onActivate(sd_bus_message* m, void* self, sd_bus_error*) {
  return static_cast<StatusNotifierItem*>(self)->answerClick(m, &Callbacks::activate);
}

int StatusNotifierItem::onSecondaryActivate(sd_bus_message* m, void* self, sd_bus_error*) {
  return static_cast<StatusNotifierItem*>(self)->answerClick(m, &Callbacks::secondaryActivate);
}

int StatusNotifierItem::onContextMenu(sd_bus_message* m, void* self, sd_bus_error*) {
  return static_cast<StatusNotifierItem*>(self)->answerClick(m, &Callbacks::contextMenu);
}

// Common path of the three click methods; the member pointer picks which callback runs.
int StatusNotifierItem::answerClick(sd_bus_message* m, std::function<void(int, int)> Callbacks::*which) {
  int32_t x = 0, y = 0;
  // Unreadable coordinates still get a reply, but no callback runs.
  bool read = sd_bus_message_read(m, "ii", &x, &y) >= 0;
  // The tray hears back before whatever the click opens draws.
  int r = sd_bus_reply_method_return(m, "");
  if (read && callbacks_.*which) (callbacks_.*which)(x, y);
  return r;
}

// Serves both as the Scroll method and as the reply handler of the name request. Only a method
// call may be answered, hence the check of the message type.
int StatusNotifierItem::onIgnored(sd_bus_message* m, void*, sd_bus_error*) {
  uint8_t type = 0;
  if (sd_bus_message_get_type(m, &type) >= 0 && type == SD_BUS_MESSAGE_METHOD_CALL)
    return sd_bus_reply_method_return(m, "");
  return 0;
}

// One getter serves every property in the table, telling them apart by name. A name without a
// branch falls through to an empty string, so a new property of another type needs its own branch.
int StatusNotifierItem::getProperty(sd_bus*, const char*, const char*, const char* property,
                                    sd_bus_message* reply, void* self, sd_bus_error*) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  const std::string p = property;
  if (p == "Category") return sd_bus_message_append(reply, "s", "ApplicationStatus");
  if (p == "Id") return sd_bus_message_append(reply, "s", item->id_.c_str());
  if (p == "Title") return sd_bus_message_append(reply, "s", item->title_.c_str());
  if (p == "Status") return sd_bus_message_append(reply, "s", "Active");
  if (p == "WindowId") return sd_bus_message_append(reply, "i", 0);
  if (p == "IconPixmap") return appendPixmaps(reply, item->icon_);
  if (p == "ToolTip") {
    // The fields must follow the signature: icon name, pixmaps, heading, body. The first two are
    // sent empty.
    int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
    if (r >= 0) r = sd_bus_message_append(reply, "s", "");
    if (r >= 0) r = appendPixmaps(reply, {});
    if (r >= 0) r = sd_bus_message_append(reply, "ss", item->tipHeading_.c_str(), item->tipBody_.c_str());
    if (r >= 0) r = sd_bus_message_close_container(reply);
    return r;
  }
  // A left click activates; the menu is for the right one.
  if (p == "ItemIsMenu") return sd_bus_message_append(reply, "b", 0);
  if (p == "Menu") return sd_bus_message_append(reply, "o", kMenuPath);
  return sd_bus_message_append(reply, "s", "");  // the icon names: we send pixmaps
}

}  // namespace gp::dbus
