/*
 * Takes the app's custom keybindings out of the GNOME settings by running the gsettings program.
 * remove() reads the list of keybinding paths, writes it back without those isOurs() accepts, then
 * resets the keys stored under each path. The list goes first: if it cannot be written, the keys
 * stay as they were, so no listed shortcut is left without its command.
 */
#include "installer/GnomeShortcuts.h"

#include <algorithm>

#include "platform/foundation/GVariantText.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/Text.h"

namespace gp::installer {
namespace {

constexpr const char* kMediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kListKey = "custom-keybindings";
// This schema has no fixed path, so gsettings needs one after a colon, as remove() builds it.
constexpr const char* kBindingSchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
// The words the app has bound: their keys are cleared even when the list no
// longer names them.
constexpr const char* kWords[] = {"show-list", "next"};

}  // namespace

bool GnomeShortcuts::isOurs(const std::string& path) {
  const std::string prefix = std::string(kShortcutFolder) + kShortcutPrefix;
  // The size check demands at least one character between the prefix and the closing slash, so
  // "glimmerpod-/" is refused while "glimmerpod-next/" yields the word "next".
  if (!path.starts_with(prefix) || path.size() <= prefix.size() + 1 || path.back() != '/') return false;
  const std::string word = path.substr(prefix.size(), path.size() - prefix.size() - 1);
  return std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

GnomeShortcuts::Run GnomeShortcuts::gsettings(std::vector<std::string> args) const {
  args.insert(args.begin(), "gsettings");
  auto result = gp::run(args, environment_.empty() ? nullptr : &environment_, 10);
  Run run;
  // The program could not be run at all: ok stays false and err says why.
  if (!result) {
    run.err = result.error().message;
    return run;
  }
  run.ok = !result->timedOut && result->exitCode == 0;
  run.out = text::trim(result->out);
  run.err = result->timedOut ? std::string("gsettings did not answer in time") : text::trim(result->err);
  return run;
}

bool GnomeShortcuts::remove(std::vector<std::string>& failures) const {
  // No gsettings, or no GNOME settings daemon's schema: no shortcuts of anyone's.
  const Run read = gsettings({"get", kMediaKeys, kListKey});
  if (!read.ok) return false;
  auto list = parseGVariantStringList(read.out);
  std::vector<std::string> ours;
  // An unreadable list is reported and not rewritten, but the keys of the known words are still
  // cleared below.
  if (!list) {
    failures.push_back("GNOME keyboard shortcuts: " + list.error().message);
  } else {
    for (const std::string& path : *list)
      if (isOurs(path)) ours.push_back(path);
    // Nothing is written when the list holds none of ours.
    if (!ours.empty()) {
      std::erase_if(*list, [](const std::string& path) { return isOurs(path); });
      const Run wrote = gsettings({"set", kMediaKeys, kListKey, gvariantStringList(*list)});
      if (!wrote.ok) {
        failures.push_back("GNOME keyboard shortcuts: " + wrote.err);
        return false;
      }
    }
  }
  // Starts from the listed paths and adds the known words not among them: with only "next" listed,
  // "show-list" is added.
  std::vector<std::string> cleared = ours;
  for (const char* word : kWords) {
    const std::string path = std::string(kShortcutFolder) + kShortcutPrefix + word + "/";
    if (std::find(cleared.begin(), cleared.end(), path) == cleared.end()) cleared.push_back(path);
  }
  bool any = !ours.empty();
  for (const std::string& path : cleared) {
    const std::string schema = std::string(kBindingSchema) + ":" + path;
    // A keybinding of ours the list no longer names still counts when it held a command.
    const Run command = gsettings({"get", schema, "command"});
    // The command is read before the reset wipes it. gsettings prints an empty string as two
    // single quotes, so that output means no command was set.
    if (command.ok && command.out != "''") any = true;
    const Run reset = gsettings({"reset-recursively", schema});
    if (!reset.ok) failures.push_back("GNOME keyboard shortcut " + path + ": " + reset.err);
  }
  return any;
}

}  // namespace gp::installer
