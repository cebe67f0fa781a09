/*
 * Applies setting changes one key at a time, and runs the `gsettings` program for each read, write
 * and reset. The command's three operations all go through run(), which turns a failed start, a
 * timeout and a nonzero exit code into errors; set and reset then drop the program's output.
 */
#include "platform/wayland/gnome/GSettingsStore.h"

#include <cerrno>

#include "platform/foundation/Process.h"
#include "platform/foundation/Text.h"

namespace gp::wayland {

// Changes already made stay when a later one fails: of three changes with an error on the second,
// the first is kept and the third is not tried.
Expected<void> GSettingsStore::apply(const std::vector<SettingChange>& changes) {
  for (const SettingChange& change : changes) {
    auto done = change.value ? set(change.schema, change.key, *change.value) : reset(change.schema, change.key);
    if (!done) return done;
  }
  return {};
}

Expected<std::string> GSettingsCommand::run(std::vector<std::string> argv) {
  argv.insert(argv.begin(), "gsettings");
  auto result = gp::run(argv, environment_.empty() ? nullptr : &environment_, kSeconds);
  if (!result) return makeError("cannot run gsettings: " + result.error().message, result.error().code);
  if (result->timedOut) return makeError("gsettings did not answer in time", ETIMEDOUT);
  if (result->exitCode != 0) return makeError("gsettings failed: " + text::trim(result->err), EIO);
  return text::trim(result->out);
}

Expected<std::string> GSettingsCommand::get(const std::string& schema, const std::string& key) {
  return run({"get", schema, key});
}

Expected<void> GSettingsCommand::set(const std::string& schema, const std::string& key, const std::string& value) {
  auto done = run({"set", schema, key, value});
  if (!done) return done.error();
  return {};
}

Expected<void> GSettingsCommand::reset(const std::string& schema, const std::string& key) {
  auto done = run({"reset", schema, key});
  if (!done) return done.error();
  return {};
}

}  // namespace gp::wayland
