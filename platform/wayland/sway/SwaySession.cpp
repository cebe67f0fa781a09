/*
 * Reads the session's environment for two things: the path of the IPC socket, and a function that
 * fetches waybar's configuration text. The environment is consulted once, while the files are read
 * at each call of that function.
 */
#include "platform/wayland/sway/SwaySession.h"

#include <cerrno>
#include <vector>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Files.h"

namespace gp::sway {
namespace {
constexpr std::size_t kMaxBarConfig = 1 << 20;
}  // namespace

// A variable that is set but empty counts as unset, so the search moves on to I3SOCK.
Expected<std::string> sessionSocket(const Environment& environment) {
  std::string socket = environment.get("SWAYSOCK").value_or("");
  if (socket.empty()) socket = environment.get("I3SOCK").value_or("");
  if (socket.empty()) return makeError("neither SWAYSOCK nor I3SOCK is set", ENOENT);
  return socket;
}

std::function<std::string()> waybarConfig(const Environment& environment) {
  std::vector<std::string> folders;
  if (auto config = environment.get("XDG_CONFIG_HOME"); config && !config->empty()) folders.push_back(*config);
  if (auto home = environment.get("HOME"); home && !home->empty()) folders.push_back(*home + "/.config");
  folders.push_back("/etc/xdg");
  // The folders are captured by value, so the function does not depend on the environment object
  // living on. Within a folder "config" wins over "config.jsonc", and an earlier folder wins over
  // a later one.
  return [folders] {
    for (const std::string& folder : folders)
      for (const char* name : {"/waybar/config", "/waybar/config.jsonc"})
        if (auto text = files::readFile(folder + name, kMaxBarConfig)) return *text;
    return std::string();
  };
}

}  // namespace gp::sway
