/*
 * Turns a named action and a key combination into three settings (name, command, binding) in a
 * folder of their own, plus an entry in the media-keys list. Registration reads the list, adds the
 * path if it is absent and hands everything to the settings store in one apply(); removal does the
 * reverse. words_ maps the ids given out to their words, and paths are rebuilt from it. The
 * destructor unregisters whatever it still holds.
 */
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
  // With no slash, space or quote let through, the word can stand unquoted in both a settings path
  // and a command line.
  return !word.empty() && word.size() <= 64 && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// One argument as GLib's shell-style splitting reads it back.
std::string quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) {
    // Nothing can be escaped inside single quotes, so the quoted part is closed, an escaped quote
    // added and a new part opened: it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

}  // namespace

GnomeKeybindings::GnomeKeybindings(std::shared_ptr<GSettingsStore> settings, std::string program, SystemLog* log)
    : settings_(std::move(settings)), program_(std::move(program)), log_(log) {}

GnomeKeybindings::~GnomeKeybindings() {
  std::vector<HotKeyId> ids;
  // The ids are copied first because unregisterHotKeys erases from words_ as it goes.
  for (const auto& [id, word] : words_) ids.push_back(id);
  unregisterHotKeys(ids);
}

std::string GnomeKeybindings::pathFor(const std::string& word) {
  return std::string(kCustomKeybindingsFolder) + "glimmerpod-" + word + "/";
}

std::string GnomeKeybindings::commandFor(const std::string& program, const std::string& word) {
  return quoted(program) + " --hotkey " + word;
}

// Always fails, since the path and the command are both made from a word and this call carries
// none.
Expected<HotKeyId> GnomeKeybindings::registerHotKey(std::uint32_t, std::uint32_t, std::function<void()>) {
  return makeError("a GNOME keybinding runs a named action; this hot key has no name", EINVAL);
}

Expected<HotKeyId> GnomeKeybindings::registerNamedHotKey(const HotKeyName& name, std::uint32_t keyCode,
                                                         std::uint32_t modifiers, std::function<void()>) {
  if (!plainWord(name.word)) return makeError("not a keybinding name: " + name.word, EINVAL);
  auto accelerator = gnomeAccelerator(keyCode, modifiers);
  if (!accelerator) return makeError("GNOME has no name for key " + std::to_string(keyCode), EINVAL);
  // This looks only at what this object registered. A path left on the list by an earlier run
  // passes and has its keys overwritten below.
  for (const auto& [id, word] : words_) {
    if (word == name.word) return makeError(name.word + " is registered already", EEXIST);
  }
  const std::string path = pathFor(name.word);
  const std::string schema = relocated(path);
  auto text = settings_->get(kMediaKeysSchema, kCustomKeybindingsKey);
  if (!text) return makeError("cannot read GNOME's keybindings: " + text.error().message, text.error().code);
  auto list = parseGVariantStringList(*text);
  // A list that does not parse ends the registration before any write, because writing back a
  // partial one would drop the user's own entries.
  if (!list) return makeError("cannot list the GNOME keybinding: " + list.error().message, list.error().code);
  // The list change is added after these three, so a store that writes key by key and stops early
  // has not yet added the path of a half-written keybinding.
  std::vector<SettingChange> changes = {{schema, "name", gvariantString(name.title)},
                                        {schema, "command", gvariantString(commandFor(program_, name.word))},
                                        {schema, "binding", gvariantString(*accelerator)}};
  if (std::find(list->begin(), list->end(), path) == list->end()) {
    list->push_back(path);
    changes.push_back({kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList(*list)});
  }
  if (auto written = settings_->apply(changes); !written) {
    clear(path);  // a store that writes key by key may have written some
    return makeError("cannot write the GNOME keybinding: " + written.error().message, written.error().code);
  }
  // An id is given out only once the write has succeeded, so a failed registration leaves nothing
  // in words_ and can be tried again.
  const HotKeyId id = next_++;
  words_[id] = name.word;
  return id;
}

void GnomeKeybindings::unregisterHotKey(HotKeyId id) { unregisterHotKeys({id}); }

void GnomeKeybindings::unregisterHotKeys(const std::vector<HotKeyId>& ids) {
  std::vector<std::string> paths;
  for (HotKeyId id : ids) {
    auto it = words_.find(id);
    // Unknown ids and repeats of one already handled are skipped. The word is forgotten before the
    // settings are written, so it leaves words_ even if that write fails.
    if (it == words_.end()) continue;
    paths.push_back(pathFor(it->second));
    words_.erase(it);
  }
  if (paths.empty()) return;
  if (auto removed = remove(paths); !removed && log_) {
    log_->log("GP hotkey:", "cannot take our keybindings off GNOME's list: " + removed.error().message);
  }
}

Expected<void> GnomeKeybindings::remove(const std::vector<std::string>& paths) {
  std::vector<SettingChange> changes;
  for (const std::string& path : paths) {
    for (const char* key : {"name", "command", "binding"}) changes.push_back({relocated(path), key, std::nullopt});
  }
  // The keys go even when the list cannot be read: a keybinding with no
  // command and no binding does nothing.
  auto text = settings_->get(kMediaKeysSchema, kCustomKeybindingsKey);
  // A read error is carried along in `list`, to be returned after the keys have been reset.
  Expected<std::vector<std::string>> list = text ? parseGVariantStringList(*text) : Expected<std::vector<std::string>>(text.error());
  if (list) {
    auto end = std::remove_if(list->begin(), list->end(), [&](const std::string& p) {
      return std::find(paths.begin(), paths.end(), p) != paths.end();
    });
    // When none of the paths is on the list, it is not rewritten and only the keys are reset.
    if (end != list->end()) {
      list->erase(end, list->end());
      // The list first: a store that writes key by key never leaves it naming a cleared keybinding.
      changes.insert(changes.begin(), {kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList(*list)});
    }
  }
  auto written = settings_->apply(changes);
  if (!written) return written;
  if (!list) return list.error();
  return {};
}

// Each reset is made separately and its failure ignored, so one that fails does not keep the
// others from being tried.
void GnomeKeybindings::clear(const std::string& path) {
  for (const char* key : {"name", "command", "binding"}) (void)settings_->reset(relocated(path), key);
}

}  // namespace gp::wayland
