/*
 * Reads settings through a GSettings store but writes them straight to dconf over the session bus.
 * set and reset are both an apply of one change. apply turns each schema and key into a dconf path
 * and each text value into a typed one, then hands the whole batch to write. Reading does not
 * touch the bus held here, so it does not depend on bus_ being set.
 */
#include "platform/wayland/gnome/DconfSettings.h"

#include <cerrno>


namespace gp::wayland {
namespace {

// A dconf path: absolute, no empty part.
bool plainPath(const std::string& path) { return path.size() > 1 && path.front() == '/' && path.find("//") == std::string::npos; }

// A key's name: no slash, not empty.
bool plainKey(const std::string& key) { return !key.empty() && key.find('/') == std::string::npos; }

// Leading spaces are skipped only to tell a list from a string; the parser gets the text as it
// came. "@as" is the type prefix GVariant text puts before an empty list, as in "@as []".
Expected<DconfValue> valueOf(const std::string& text) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.starts_with("@as") || s.starts_with("[")) {
    auto list = parseGVariantStringList(text);
    if (!list) return list.error();
    return DconfValue(std::move(*list));
  }
  auto one = parseGVariantString(text);
  if (!one) return makeError("not a value dconf is written with here: " + text, EINVAL);
  return DconfValue(std::move(*one));
}

}  // namespace

DconfSettings::DconfSettings(std::shared_ptr<dbus::SessionBus> bus, std::shared_ptr<GSettingsStore> reader,
                             std::map<std::string, std::string> schemaPaths)
    : bus_(std::move(bus)), reader_(std::move(reader)), schemaPaths_(std::move(schemaPaths)) {}

DconfSettings::~DconfSettings() = default;

Expected<std::string> DconfSettings::get(const std::string& schema, const std::string& key) {
  return reader_->get(schema, key);
}

Expected<void> DconfSettings::set(const std::string& schema, const std::string& key, const std::string& value) {
  return apply({{schema, key, value}});
}

Expected<void> DconfSettings::reset(const std::string& schema, const std::string& key) {
  // A change without a value is what makes dconf drop the key's own value and return to the
  // default.
  return apply({{schema, key, std::nullopt}});
}

// A schema may carry its path after a colon: "a.b:/a/b/" with key "k" gives "/a/b/k". Otherwise
// the path comes from schemaPaths_, and a schema not listed there is an error.
Expected<DconfChange> DconfSettings::changeFor(const SettingChange& change) const {
  std::string folder;
  if (auto colon = change.schema.find(':'); colon != std::string::npos) {
    folder = change.schema.substr(colon + 1);
  } else if (auto it = schemaPaths_.find(change.schema); it != schemaPaths_.end()) {
    folder = it->second;
  } else {
    return makeError("no dconf path known for " + change.schema, EINVAL);
  }
  // The folder must end in a slash, since the key is appended directly. An empty key is refused as
  // well: the path would then end in "/", and a change without a value would reset the whole
  // folder.
  if (!plainPath(folder) || folder.back() != '/' || !plainKey(change.key))
    return makeError("not a dconf key: " + folder + change.key, EINVAL);
  DconfChange out{folder + change.key, std::nullopt};
  if (change.value) {
    auto value = valueOf(*change.value);
    if (!value) return value.error();
    out.value = std::move(*value);
  }
  return out;
}

// All changes are converted before anything is sent, so one bad entry means none is written. The
// first error is the one returned.
Expected<void> DconfSettings::apply(const std::vector<SettingChange>& changes) {
  std::vector<DconfChange> made;
  for (const SettingChange& change : changes) {
    auto one = changeFor(change);
    if (!one) return one.error();
    made.push_back(std::move(*one));
  }
  // An empty batch succeeds without needing a bus.
  if (made.empty()) return {};
  return write(made);
}

Expected<void> DconfSettings::write(const std::vector<DconfChange>& changes) {
  if (!bus_) return makeError("no session bus to reach dconf on", ENOENT);
  auto written = DconfWriter(*bus_).change(changes, kSeconds);
  // The writer's error code is passed on unchanged; only the message gains context.
  if (!written) return makeError("dconf did not take the change: " + written.error().message, written.error().code);
  return {};
}

}  // namespace gp::wayland
