/*
 * Answers tray hosts' D-Bus calls from menu_, a snapshot built from what source_ returns. sd-bus
 * calls the static handlers with the DBusMenu as self; they look entries up by id and build
 * replies through the append helpers, where a negative result stops the work and is handed back.
 * After construction reload() alone replaces the snapshot and raises revision_, so a handler that
 * reloads must fetch entry pointers afterwards. refresh() alone emits signals, choosing the kind
 * by comparing the old and new snapshots. Clicks pass through clicked(), which posts them to the
 * main loop together with their snapshot.
 */
#include "platform/x11/dbus/DBusMenu.h"

#include <cstdlib>
#include <string_view>
#include <set>
#include <vector>

#include "platform/foundation/MainLoop.h"

namespace gp::dbus {

namespace {
constexpr const char* kInterface = "com.canonical.dbusmenu";
constexpr const char* kInvalidId = "com.canonical.dbusmenu.Error.InvalidId";

// The property names a host asked for; none means every one.
struct Wanted {
  std::set<std::string> names;
  // An unknown name in the set adds nothing to a reply, because appendProperties() walks
  // kProperties and merely tests against the set.
  bool operator()(const char* name) const { return names.empty() || names.count(name) > 0; }
};

// sd-bus allocates the list and its strings for the caller, so the names are copied into the set
// and freed one by one, then the list itself. Repeated names fold into one.
int readWanted(sd_bus_message* m, Wanted& wanted) {
  char** strv = nullptr;
  int r = sd_bus_message_read_strv(m, &strv);
  if (r < 0) return r;
  for (char** s = strv; s && *s; ++s) {
    wanted.names.insert(*s);
    free(*s);
  }
  free(strv);
  return 0;
}

// A new property needs its name here, a rule in has() and a value in appendValue(), whose last
// line answers any name it does not test for with "submenu".
constexpr const char* kProperties[] = {"type", "label", "enabled", "visible", "children-display"};

// Whether `e` has the property: the root has only its children's display, a
// separator no label, a leaf no children's display.
bool has(const TrayMenuEntry& e, std::string_view name) {
  // Tested before the root's early return, because this is the one property the root may carry.
  if (name == "children-display") return !e.children.empty();
  if (e.id == 0) return false;
  if (name == "label") return !e.separator;
  return name == "type" || name == "enabled" || name == "visible";
}

// The property's value as a variant; `has` said it is there.
int appendValue(sd_bus_message* m, const TrayMenuEntry& e, std::string_view name) {
  // The variant's content type is an argument of its own: "v" takes "s" first, then the text.
  if (name == "type") return sd_bus_message_append(m, "v", "s", e.separator ? "separator" : "standard");
  if (name == "label") return sd_bus_message_append(m, "v", "s", e.label.c_str());
  if (name == "enabled") return sd_bus_message_append(m, "v", "b", static_cast<int>(e.enabled));
  if (name == "visible") return sd_bus_message_append(m, "v", "b", static_cast<int>(e.visible));
  return sd_bus_message_append(m, "v", "s", "submenu");
}

// An entry's properties as a{sv}; defaults (a standard, enabled, visible
// entry) are sent too, since some hosts do not assume them.
int appendProperties(sd_bus_message* m, const TrayMenuEntry& e, const Wanted& wanted) {
  // With nothing filtered, a separator sends type, enabled and visible, while a root with children
  // sends just children-display. A failure inside the loop leaves the containers open and returns
  // the error, so the caller must drop the message.
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  for (const char* name : kProperties) {
    if (r < 0) break;
    if (!has(e, name) || !wanted(name)) continue;
    r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", name);
    if (r >= 0) r = appendValue(m, e, name);
    if (r >= 0) r = sd_bus_message_close_container(m);
  }
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// (ia{sv}av): the entry, its properties and its children to `depth` levels
// (-1: all), each child a variant holding the same structure.
int appendLayout(sd_bus_message* m, const TrayMenu& menu, const TrayMenuEntry& e, int depth, const Wanted& wanted) {
  // Recurses once per level. With depth 1 the entry lists its children, and they get depth 0 and
  // an empty child array, though their children-display still says "submenu". A depth of -1 is
  // passed down unchanged and so never reaches 0. Ids in children must resolve through
  // menu.entry(), as the result is dereferenced directly.
  int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
  if (r >= 0) r = sd_bus_message_append(m, "i", e.id);
  if (r >= 0) r = appendProperties(m, e, wanted);
  if (r >= 0) r = sd_bus_message_open_container(m, 'a', "v");
  if (depth != 0)
    for (int child : e.children) {
      if (r < 0) break;
      r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)");
      if (r >= 0) r = appendLayout(m, menu, *menu.entry(child), depth < 0 ? -1 : depth - 1, wanted);
      if (r >= 0) r = sd_bus_message_close_container(m);
    }
  // Two closes in a row: first the array of children, then the structure. The array is opened and
  // closed even at depth 0, since the signature requires it.
  if (r >= 0) r = sd_bus_message_close_container(m);
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// A method's reply, filled by `fill` and sent.
template <typename Fill>
int replyWith(sd_bus_message* call, Fill fill) {
  // If fill fails, nothing is sent and the negative result goes back to sd-bus, which answers the
  // caller with an error. The unref runs on success and failure alike; sd-bus accepts null there.
  sd_bus_message* out = nullptr;
  int r = sd_bus_message_new_method_return(call, &out);
  if (r >= 0) r = fill(out);
  // With a null bus, sd-bus sends the message on the bus it was created for.
  if (r >= 0) r = sd_bus_send(nullptr, out, nullptr);
  sd_bus_message_unref(out);
  return r;
}

// Tells refresh() whether properties alone can describe the change. A new label or enabled state
// keeps the shape; an entry that turns into a separator does not, since its label disappears and
// refresh() sends no list of removed properties. Sizes are compared first, so one index is valid
// in both lists.
bool sameShape(const TrayMenu& a, const TrayMenu& b) {
  if (a.entries().size() != b.entries().size()) return false;
  for (size_t i = 0; i < a.entries().size(); ++i)
    if (a.entries()[i].children != b.entries()[i].children || a.entries()[i].separator != b.entries()[i].separator)
      return false;
  return true;
}

}  // namespace

const sd_bus_vtable* DBusMenu::table() {
  // Static because sd-bus keeps the pointer while the object is registered. sd-bus checks a call's
  // arguments against the signature given here before it runs the handler, so signatures and
  // handler reads must change together.
  static const sd_bus_vtable table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_PROPERTY("Version", "u", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_PROPERTY("TextDirection", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_PROPERTY("Status", "s", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_PROPERTY("IconThemePath", "as", getProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", onGetLayout, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", onGetGroupProperties, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("GetProperty", "is", "v", onGetProperty, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Event", "isvu", "", onEvent, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", onEventGroup, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("AboutToShow", "i", "b", onAboutToShow, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", onAboutToShowGroup, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
      SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
      SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
      SD_BUS_VTABLE_END,
  };
  return table;
}

// The snapshot is built before the object goes on the bus, since the handlers dereference menu_
// without a check. The vtable is registered with this as userdata, so the object must stay at its
// address. If registration fails, object_ stays empty and the menu is not reachable at the path.
DBusMenu::DBusMenu(SessionBus& bus, MainLoop& loop, std::string path, Source source)
    : bus_(bus), loop_(loop), path_(std::move(path)), source_(std::move(source)) {
  menu_ = std::make_shared<TrayMenu>(source_ ? source_() : nullptr);
  sd_bus_slot* s = nullptr;
  if (sd_bus_add_object_vtable(bus_.bus(), &s, path_.c_str(), kInterface, table(), this) >= 0)
    object_ = bus_.slot(s);
}

// A click still queued on the loop finds the flag false or already gone, and does nothing.
DBusMenu::~DBusMenu() { *alive_ = false; }

// Asks the source for a new menu on each call. When it looks the same, the fresh one is dropped
// and both snapshot and revision stay. Otherwise the pointer is swapped and the old TrayMenu is
// left unedited, so whoever still holds it can go on using it.
bool DBusMenu::reload() {
  auto fresh = std::make_shared<TrayMenu>(source_ ? source_() : nullptr);
  if (fresh->sameLook(*menu_)) return false;
  menu_ = std::move(fresh);
  ++revision_;
  return true;
}

void DBusMenu::refresh() {
  // Kept for sameShape(), as reload() replaces menu_. If a host's call has already reloaded the
  // same change, reload() returns false here and no signal goes out.
  std::shared_ptr<TrayMenu> before = menu_;
  if (!reload()) return;
  sd_bus* b = bus_.bus();
  if (!sameShape(*before, *menu_)) {
    // The parent id 0 names the root, so hosts take the whole layout as changed.
    sd_bus_emit_signal(b, path_.c_str(), kInterface, "LayoutUpdated", "ui", revision_, 0);
    bus_.kick();
    return;
  }
  // Same entries with new words or states: their properties are enough.
  sd_bus_message* m = nullptr;
  if (sd_bus_message_new_signal(b, &m, path_.c_str(), kInterface, "ItemsPropertiesUpdated") < 0) return;
  int r = sd_bus_message_open_container(m, 'a', "(ia{sv})");
  // Sends the entries in full rather than just the changed ones, as sameLook() gives no details.
  // The empty Wanted lets through whatever has() allows.
  for (const TrayMenuEntry& e : menu_->entries()) {
    if (r < 0) break;
    r = sd_bus_message_open_container(m, 'r', "ia{sv}");
    if (r >= 0) r = sd_bus_message_append(m, "i", e.id);
    if (r >= 0) r = appendProperties(m, e, {});
    if (r >= 0) r = sd_bus_message_close_container(m);
  }
  if (r >= 0) r = sd_bus_message_close_container(m);
  // The signal's second array, of removed properties, is sent with a count of 0: with the shape
  // unchanged, no entry loses one.
  if (r >= 0) r = sd_bus_message_append(m, "a(ias)", 0);
  if (r >= 0) sd_bus_send(b, m, nullptr);
  sd_bus_message_unref(m);
  bus_.kick();
}

// Holds the snapshot by shared_ptr, so if id 5 is clicked and a reload follows before the loop
// runs, choose(5) still acts on the old menu's entry 5. The flag is held weakly, so a queued click
// does not keep it alive.
void DBusMenu::clicked(int id) {
  std::weak_ptr<bool> alive = alive_;
  std::shared_ptr<TrayMenu> menu = menu_;
  // The entry the host showed, in the menu it was shown from.
  loop_.async([alive, menu, id] {
    auto a = alive.lock();
    if (a && *a) menu->choose(id);
  });
}

int DBusMenu::onGetLayout(sd_bus_message* m, void* self, sd_bus_error* error) {
  auto* menu = static_cast<DBusMenu*>(self);
  // Counted before the arguments are read, as in the other method handlers, so calls that end in
  // an error count too. Property reads through getProperty() do not.
  ++menu->calls_;
  int32_t parent = 0, depth = -1;
  Wanted wanted;
  int r = sd_bus_message_read(m, "ii", &parent, &depth);
  if (r >= 0) r = readWanted(m, wanted);
  if (r < 0) return r;
  menu->reload();  // the reply carries the new revision; no signal for a host's own question
  // Looked up after reload(), since an id from the old menu may be gone. The pointer stays good
  // through replyWith(), which runs the lambda before returning.
  const TrayMenuEntry* e = menu->menu_->entry(parent);
  if (!e) return sd_bus_error_setf(error, kInvalidId, "no menu entry %d", parent);
  return replyWith(m, [&](sd_bus_message* reply) {
    int w = sd_bus_message_append(reply, "u", menu->revision_);
    return w < 0 ? w : appendLayout(reply, *menu->menu_, *e, depth, wanted);
  });
}

// Answers from the current snapshot without reloading. Unlike GetProperty, unknown ids bring no
// error, and an id asked for twice is answered twice.
int DBusMenu::onGetGroupProperties(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* menu = static_cast<DBusMenu*>(self);
  ++menu->calls_;
  const void* data = nullptr;
  size_t size = 0;
  Wanted wanted;
  int r = sd_bus_message_read_array(m, 'i', &data, &size);
  if (r >= 0) r = readWanted(m, wanted);
  if (r < 0) return r;
  // sd-bus gives the size in bytes, so 12 means three ids. They are copied because an empty
  // request is then filled with the ids of all entries.
  std::vector<int32_t> ids(static_cast<const int32_t*>(data), static_cast<const int32_t*>(data) + size / sizeof(int32_t));
  if (ids.empty())
    for (const TrayMenuEntry& e : menu->menu_->entries()) ids.push_back(e.id);
  return replyWith(m, [&](sd_bus_message* reply) {
    int w = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
    for (int32_t id : ids) {
      const TrayMenuEntry* e = menu->menu_->entry(id);
      if (!e || w < 0) continue;  // an unknown id is left out
      w = sd_bus_message_open_container(reply, 'r', "ia{sv}");
      if (w >= 0) w = sd_bus_message_append(reply, "i", id);
      if (w >= 0) w = appendProperties(reply, *e, wanted);
      if (w >= 0) w = sd_bus_message_close_container(reply);
    }
    return w < 0 ? w : sd_bus_message_close_container(reply);
  });
}

// Separates two failures: an unknown id gives InvalidId, while a property the entry lacks, such as
// a separator's label, gives UnknownProperty. appendValue() relies on the has() check made here.
int DBusMenu::onGetProperty(sd_bus_message* m, void* self, sd_bus_error* error) {
  auto* menu = static_cast<DBusMenu*>(self);
  ++menu->calls_;
  int32_t id = 0;
  const char* name = nullptr;
  int r = sd_bus_message_read(m, "is", &id, &name);
  if (r < 0) return r;
  const TrayMenuEntry* e = menu->menu_->entry(id);
  if (!e) return sd_bus_error_setf(error, kInvalidId, "no menu entry %d", id);
  if (!has(*e, name)) return sd_bus_error_setf(error, SD_BUS_ERROR_UNKNOWN_PROPERTY, "menu entry %d has no %s", id, name);
  return replyWith(m, [&](sd_bus_message* reply) { return appendValue(reply, *e, name); });
}

// Reads just the id and event name; the event's data and timestamp are left unread. Events other
// than "clicked" are acknowledged and have no further effect.
int DBusMenu::onEvent(sd_bus_message* m, void* self, sd_bus_error* error) {
  auto* menu = static_cast<DBusMenu*>(self);
  ++menu->calls_;
  int32_t id = 0;
  const char* event = nullptr;
  int r = sd_bus_message_read(m, "is", &id, &event);
  if (r < 0) return r;
  if (!menu->menu_->entry(id)) return sd_bus_error_setf(error, kInvalidId, "no menu entry %d", id);
  r = sd_bus_reply_method_return(m, "");
  if (r >= 0 && std::string(event) == "clicked") menu->clicked(id);
  return r;
}

// Sorts the events into clicks and unknown ids, replies with the unknown ones, then queues the
// clicks. For clicks on 1 and 99 where 99 does not exist, the reply is [99] and entry 1 is run. An
// empty group gets an empty reply.
int DBusMenu::onEventGroup(sd_bus_message* m, void* self, sd_bus_error* error) {
  auto* menu = static_cast<DBusMenu*>(self);
  ++menu->calls_;
  std::vector<int32_t> clicked, unknown;
  size_t events = 0;
  int r = sd_bus_message_enter_container(m, 'a', "(isvu)");
  // Entering returns a positive value for a structure, 0 at the end of the array and a negative
  // value on error, so r also tells afterwards how the loop ended.
  while (r >= 0 && (r = sd_bus_message_enter_container(m, 'r', "isvu")) > 0) {
    int32_t id = 0;
    const char* event = nullptr;
    r = sd_bus_message_read(m, "is", &id, &event);
    // The data and timestamp must be consumed, because sd-bus refuses to leave a structure that
    // has unread members.
    if (r >= 0) r = sd_bus_message_skip(m, "vu");
    if (r >= 0) r = sd_bus_message_exit_container(m);
    if (r < 0) break;
    ++events;
    if (!menu->menu_->entry(id))
      unknown.push_back(id);
    else if (std::string(event) == "clicked")
      clicked.push_back(id);
  }
  if (r < 0) return r;
  // Every id unknown: the group as a whole fails, as a single Event would.
  if (events > 0 && unknown.size() == events)
    return sd_bus_error_setf(error, kInvalidId, "no menu entry %d", unknown.front());
  r = replyWith(m, [&](sd_bus_message* reply) {
    return sd_bus_message_append_array(reply, 'i', unknown.data(), unknown.size() * sizeof(int32_t));
  });
  // Queued in the order received, and not at all if the reply failed. An entry clicked twice in
  // the group is queued twice.
  if (r >= 0)
    for (int32_t id : clicked) menu->clicked(id);
  return r;
}

// The id is checked against the snapshot held before the call; reload() runs afterwards, while the
// reply is being made.
int DBusMenu::onAboutToShow(sd_bus_message* m, void* self, sd_bus_error* error) {
  auto* menu = static_cast<DBusMenu*>(self);
  ++menu->calls_;
  int32_t id = 0;
  int r = sd_bus_message_read(m, "i", &id);
  if (r < 0) return r;
  if (!menu->menu_->entry(id)) return sd_bus_error_setf(error, kInvalidId, "no menu entry %d", id);
  // True only when the menu changed since the host last laid it out: it
  // lays it out again then, and the next answer is false.
  return sd_bus_reply_method_return(m, "b", static_cast<int>(menu->reload()));
}

// The data pointer refers into the message, which stays alive during the call. Unknown ids are
// listed in the reply and do not fail it, even when all are unknown.
int DBusMenu::onAboutToShowGroup(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* menu = static_cast<DBusMenu*>(self);
  ++menu->calls_;
  const void* data = nullptr;
  size_t size = 0;
  int r = sd_bus_message_read_array(m, 'i', &data, &size);
  if (r < 0) return r;
  // Called once for the whole group, since a second call would find no change. After a change that
  // removed 77, ids 0, 4 and 77 give updates [0, 4] and unknown [77]; without a change the update
  // list is empty.
  const bool changed = menu->reload();
  std::vector<int32_t> update, unknown;
  for (size_t i = 0; i < size / sizeof(int32_t); ++i) {
    int32_t id = static_cast<const int32_t*>(data)[i];
    if (!menu->menu_->entry(id))
      unknown.push_back(id);
    else if (changed)
      update.push_back(id);
  }
  return replyWith(m, [&](sd_bus_message* reply) {
    int w = sd_bus_message_append_array(reply, 'i', update.data(), update.size() * sizeof(int32_t));
    return w < 0 ? w : sd_bus_message_append_array(reply, 'i', unknown.data(), unknown.size() * sizeof(int32_t));
  });
}

// The values are fixed, which the table's CONST flag promises to hosts. The last line answers any
// name not tested above, so a property added to the table needs its own branch before it, with a
// matching type.
int DBusMenu::getProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
                          sd_bus_error*) {
  const std::string p = property;
  if (p == "Version") return sd_bus_message_append(reply, "u", 3u);
  if (p == "TextDirection") return sd_bus_message_append(reply, "s", "ltr");
  if (p == "Status") return sd_bus_message_append(reply, "s", "normal");
  return sd_bus_message_append(reply, "as", 0);  // IconThemePath: our entries carry no icons
}

}  // namespace gp::dbus
