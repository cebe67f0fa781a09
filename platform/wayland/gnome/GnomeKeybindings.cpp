#include "platform/wayland/gnome/GnomeKeybindings.h"

#include <algorithm>
#include <cerrno>

#include "platform/foundation/SystemLog.h"
#include "platform/wayland/KeyNames.h"

namespace gp::wayland {
namespace {

std::string relocated(const std::string& path) { return std::string(kCustomKeybindingSchema) + ":" + path; }

// Words become folder names: letters, digits and dashes only.
bool plainWord(const std::string& word) {
  return !word.empty() && word.size() <= 64 && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// One argument as GLib's shell-style splitting reads it back.
std::string quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

}  // namespace

GnomeKeybindings::GnomeKeybindings(std::shared_ptr<GSettingsStore> settings, std::string program, SystemLog* log)
    : settings_(std::move(settings)), program_(std::move(program)), log_(log) {}

GnomeKeybindings::~GnomeKeybindings() {
  while (!words_.empty()) unregisterHotKey(words_.begin()->first);
}

std::string GnomeKeybindings::pathFor(const std::string& word) {
  return std::string(kCustomKeybindingsFolder) + "glimmerpod-" + word + "/";
}

std::string GnomeKeybindings::commandFor(const std::string& program, const std::string& word) {
  return quoted(program) + " --hotkey " + word;
}

Expected<HotKeyId> GnomeKeybindings::registerHotKey(std::uint32_t, std::uint32_t, std::function<void()>) {
  return makeError("a GNOME keybinding runs a named action; this hot key has no name", EINVAL);
}

Expected<HotKeyId> GnomeKeybindings::registerNamedHotKey(const HotKeyName& name, std::uint32_t keyCode,
                                                         std::uint32_t modifiers, std::function<void()>) {
  if (!plainWord(name.word)) return makeError("not a keybinding name: " + name.word, EINVAL);
  auto accelerator = gnomeAccelerator(keyCode, modifiers);
  if (!accelerator) return makeError("GNOME has no name for key " + std::to_string(keyCode), EINVAL);
  for (const auto& [id, word] : words_) {
    if (word == name.word) return makeError(name.word + " is registered already", EEXIST);
  }
  const std::string path = pathFor(name.word);
  const std::string schema = relocated(path);
  for (const auto& [key, value] : {std::pair<const char*, std::string>{"name", gvariantString(name.title)},
                                   {"command", gvariantString(commandFor(program_, name.word))},
                                   {"binding", gvariantString(*accelerator)}}) {
    if (auto set = settings_->set(schema, key, value); !set) {
      clear(path);
      return makeError("cannot write the GNOME keybinding: " + set.error().message, set.error().code);
    }
  }
  if (auto listed = addToList(path); !listed) {
    clear(path);
    return makeError("cannot list the GNOME keybinding: " + listed.error().message, listed.error().code);
  }
  const HotKeyId id = next_++;
  words_[id] = name.word;
  return id;
}

void GnomeKeybindings::unregisterHotKey(HotKeyId id) {
  auto it = words_.find(id);
  if (it == words_.end()) return;
  const std::string path = pathFor(it->second);
  words_.erase(it);
  if (auto removed = removeFromList(path); !removed && log_) {
    log_->log("GP hotkey:", "cannot take our keybinding off GNOME's list: " + removed.error().message);
  }
  clear(path);
}

Expected<void> GnomeKeybindings::addToList(const std::string& path) {
  auto text = settings_->get(kMediaKeysSchema, kCustomKeybindingsKey);
  if (!text) return text.error();
  auto list = parseGVariantStringList(*text);
  if (!list) return list.error();
  if (std::find(list->begin(), list->end(), path) != list->end()) return {};
  list->push_back(path);
  return settings_->set(kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList(*list));
}

Expected<void> GnomeKeybindings::removeFromList(const std::string& path) {
  auto text = settings_->get(kMediaKeysSchema, kCustomKeybindingsKey);
  if (!text) return text.error();
  auto list = parseGVariantStringList(*text);
  if (!list) return list.error();
  auto end = std::remove(list->begin(), list->end(), path);
  if (end == list->end()) return {};
  list->erase(end, list->end());
  return settings_->set(kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList(*list));
}

void GnomeKeybindings::clear(const std::string& path) {
  for (const char* key : {"name", "command", "binding"}) (void)settings_->reset(relocated(path), key);
}

}  // namespace gp::wayland
