#include "platform/tray/DBusMenu.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/foundation/MainLoop.h"

namespace gp::tray {

namespace {
constexpr const char* kInterface = "com.canonical.dbusmenu";
constexpr const char* kInvalidId = "com.canonical.dbusmenu.Error.InvalidId";
constexpr const char* kUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";

using Properties = std::vector<std::pair<std::string, dbus::Variant>>;
// (ia{sv}av): an entry, its properties and its children, each a variant
// holding the same structure.
using Layout = std::tuple<std::int32_t, Properties, std::vector<dbus::Variant>>;
using EntryProperties = std::tuple<std::int32_t, Properties>;

// The property names a host asked for; none means every one.
struct Wanted {
  std::set<std::string> names;
  bool operator()(const char* name) const { return names.empty() || names.count(name) > 0; }
};

Wanted wantedOf(const std::vector<std::string>& names) { return Wanted{{names.begin(), names.end()}}; }

constexpr const char* kProperties[] = {"type", "label", "enabled", "visible", "children-display"};

// Whether `e` has the property: the root has only its children's display, a
// separator no label, a leaf no children's display.
bool has(const TrayMenuEntry& e, std::string_view name) {
  if (name == "children-display") return !e.children.empty();
  if (e.id == 0) return false;
  if (name == "label") return !e.separator;
  return name == "type" || name == "enabled" || name == "visible";
}

// The property's value; `has` said it is there.
dbus::Variant valueOf(const TrayMenuEntry& e, std::string_view name) {
  if (name == "type") return dbus::Variant(e.separator ? "separator" : "standard");
  if (name == "label") return dbus::Variant(e.label);
  if (name == "enabled") return dbus::Variant(e.enabled);
  if (name == "visible") return dbus::Variant(e.visible);
  return dbus::Variant("submenu");
}

// An entry's properties; defaults (a standard, enabled, visible entry) are
// sent too, since some hosts do not assume them.
Properties propertiesOf(const TrayMenuEntry& e, const Wanted& wanted) {
  Properties out;
  for (const char* name : kProperties)
    if (has(e, name) && wanted(name)) out.emplace_back(name, valueOf(e, name));
  return out;
}

// The entry with its children to `depth` levels (-1: all).
Layout layoutOf(const TrayMenu& menu, const TrayMenuEntry& e, int depth, const Wanted& wanted) {
  Layout out{e.id, propertiesOf(e, wanted), {}};
  if (depth != 0)
    for (int child : e.children)
      std::get<2>(out).emplace_back(layoutOf(menu, *menu.entry(child), depth < 0 ? -1 : depth - 1, wanted));
  return out;
}

bool sameShape(const TrayMenu& a, const TrayMenu& b) {
  if (a.entries().size() != b.entries().size()) return false;
  for (size_t i = 0; i < a.entries().size(); ++i)
    if (a.entries()[i].children != b.entries()[i].children || a.entries()[i].separator != b.entries()[i].separator)
      return false;
  return true;
}

}  // namespace

DBusMenu::DBusMenu(dbus::SessionBus& bus, MainLoop& loop, std::string path, Source source)
    : bus_(bus), loop_(loop), path_(std::move(path)), source_(std::move(source)) {
  menu_ = std::make_shared<TrayMenu>(source_ ? source_() : nullptr);
  if (auto object = dbus::ExportedObject::add(bus_, path_, interface())) object_ = std::move(*object);
}

DBusMenu::~DBusMenu() = default;

dbus::Interface DBusMenu::interface() {
  // The object goes with this menu, so its methods may hold it plainly.
  auto run = [this](void (DBusMenu::*method)(dbus::MethodCall&)) {
    return [this, method](dbus::MethodCall& call) {
      ++calls_;
      (this->*method)(call);
    };
  };
  dbus::Interface menu(kInterface);
  menu.property("Version", [] { return std::uint32_t{3}; })
      .property("TextDirection", [] { return std::string("ltr"); })
      .property("Status", [] { return std::string("normal"); })
      // Our entries carry no icons.
      .property("IconThemePath", [] { return std::vector<std::string>{}; })
      .method("GetLayout", "iias", "u(ia{sv}av)", run(&DBusMenu::getLayout))
      .method("GetGroupProperties", "aias", "a(ia{sv})", run(&DBusMenu::getGroupProperties))
      .method("GetProperty", "is", "v", run(&DBusMenu::getProperty))
      .method("Event", "isvu", "", run(&DBusMenu::event))
      .method("EventGroup", "a(isvu)", "ai", run(&DBusMenu::eventGroup))
      .method("AboutToShow", "i", "b", run(&DBusMenu::aboutToShow))
      .method("AboutToShowGroup", "ai", "aiai", run(&DBusMenu::aboutToShowGroup))
      .signal("ItemsPropertiesUpdated", "a(ia{sv})a(ias)")
      .signal("LayoutUpdated", "ui")
      .signal("ItemActivationRequested", "iu");
  return menu;
}

bool DBusMenu::reload() {
  auto fresh = std::make_shared<TrayMenu>(source_ ? source_() : nullptr);
  if (fresh->sameLook(*menu_)) return false;
  menu_ = std::move(fresh);
  ++revision_;
  return true;
}

void DBusMenu::refresh() {
  std::shared_ptr<TrayMenu> before = menu_;
  if (!reload() || !object_) return;
  if (!sameShape(*before, *menu_)) {
    object_->emit("LayoutUpdated", std::uint32_t{revision_}, std::int32_t{0});
    return;
  }
  // Same entries with new words or states: their properties are enough.
  std::vector<EntryProperties> updated;
  for (const TrayMenuEntry& e : menu_->entries()) updated.emplace_back(e.id, propertiesOf(e, {}));
  object_->emit("ItemsPropertiesUpdated", updated, std::vector<std::tuple<std::int32_t, std::vector<std::string>>>{});
}

void DBusMenu::clicked(int id) {
  // The entry the host showed, in the menu it was shown from.
  loop_.async(weak_.bind([menu = menu_, id] { menu->choose(id); }));
}

void DBusMenu::opening() {
  loop_.async(weak_.bind([](DBusMenu& menu) {
    if (menu.opening_) menu.opening_();
  }));
}

const TrayMenuEntry* DBusMenu::entryFor(dbus::MethodCall& call, int id) {
  const TrayMenuEntry* e = menu_->entry(id);
  if (!e) call.fail(kInvalidId, "no menu entry " + std::to_string(id));
  return e;
}

void DBusMenu::getLayout(dbus::MethodCall& call) {
  std::int32_t parent = 0, depth = -1;
  std::vector<std::string> names;
  if (!call.read(parent, depth, names)) return;
  reload();  // the reply carries the new revision; no signal for a host's own question
  const TrayMenuEntry* e = entryFor(call, parent);
  if (!e) return;
  call.reply(std::uint32_t{revision_}, layoutOf(*menu_, *e, depth, wantedOf(names)));
}

void DBusMenu::getGroupProperties(dbus::MethodCall& call) {
  std::vector<std::int32_t> ids;
  std::vector<std::string> names;
  if (!call.read(ids, names)) return;
  if (ids.empty())
    for (const TrayMenuEntry& e : menu_->entries()) ids.push_back(e.id);
  const Wanted wanted = wantedOf(names);
  std::vector<EntryProperties> out;
  for (std::int32_t id : ids)
    if (const TrayMenuEntry* e = menu_->entry(id)) out.emplace_back(id, propertiesOf(*e, wanted));  // an unknown id is left out
  call.reply(out);
}

void DBusMenu::getProperty(dbus::MethodCall& call) {
  std::int32_t id = 0;
  std::string name;
  if (!call.read(id, name)) return;
  const TrayMenuEntry* e = entryFor(call, id);
  if (!e) return;
  if (!has(*e, name))
    return call.fail(kUnknownProperty, "menu entry " + std::to_string(id) + " has no " + name);
  call.reply(valueOf(*e, name));
}

void DBusMenu::event(dbus::MethodCall& call) {
  std::int32_t id = 0;
  std::string event;
  if (!call.read(id, event) || !entryFor(call, id)) return;
  call.reply();
  if (event == "clicked") clicked(id);
  if (event == "opened" && id == 0) opening();
}

void DBusMenu::eventGroup(dbus::MethodCall& call) {
  std::vector<std::tuple<std::int32_t, std::string, dbus::Variant, std::uint32_t>> events;
  if (!call.read(events)) return;
  std::vector<std::int32_t> clickedIds, unknown;
  bool opened = false;
  for (const auto& [id, event, data, time] : events) {
    if (!menu_->entry(id))
      unknown.push_back(id);
    else if (event == "clicked")
      clickedIds.push_back(id);
    else if (event == "opened" && id == 0)
      opened = true;
  }
  // Every id unknown: the group as a whole fails, as a single Event would.
  if (!events.empty() && unknown.size() == events.size())
    return call.fail(kInvalidId, "no menu entry " + std::to_string(unknown.front()));
  call.reply(unknown);
  for (std::int32_t id : clickedIds) clicked(id);
  if (opened) opening();
}

void DBusMenu::aboutToShow(dbus::MethodCall& call) {
  std::int32_t id = 0;
  if (!call.read(id) || !entryFor(call, id)) return;
  // True only when the menu changed since the host last laid it out: it
  // lays it out again then, and the next answer is false.
  call.reply(reload());
  if (id == 0) opening();
}

void DBusMenu::aboutToShowGroup(dbus::MethodCall& call) {
  std::vector<std::int32_t> ids;
  if (!call.read(ids)) return;
  const bool changed = reload();
  if (std::find(ids.begin(), ids.end(), 0) != ids.end()) opening();
  std::vector<std::int32_t> update, unknown;
  for (std::int32_t id : ids) {
    if (!menu_->entry(id))
      unknown.push_back(id);
    else if (changed)
      update.push_back(id);
  }
  call.reply(update, unknown);
}

}  // namespace gp::tray
