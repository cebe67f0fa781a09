#pragma once
// Konsole's objects on the session bus, as one Konsole process serves them
// at its name: its sessions (/Sessions/N, org.kde.konsole.Session) and its
// windows (/Windows/N, org.kde.konsole.Window). Every call waits for its
// answer, at most kCallTimeout: the terminals' services run on a queue.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbus/RemoteInterface.h"

namespace gp::terminals {

class KonsoleService {
 public:
  static constexpr double kCallTimeout = 1.0;
  // Session::title's role for the title shown in the tab and the window.
  static constexpr std::int32_t kDisplayedTitle = 1;

  KonsoleService(dbus::SessionBus& bus, std::string name);

  const std::string& name() const { return name_; }
  // The ids ("2" of /Sessions/2) below /Sessions and /Windows, by the
  // introspection data Konsole gives.
  Expected<std::vector<std::string>> sessionIds();
  Expected<std::vector<std::string>> windowIds();

  // One session: its shell's process, its shown title.
  Expected<std::int32_t> processId(const std::string& session);
  Expected<std::string> shownTitle(const std::string& session);
  Expected<void> setShownTitle(const std::string& session, const std::string& title);
  // One window: the sessions it holds, and which of them it shows.
  Expected<std::vector<std::string>> sessionList(const std::string& window);
  Expected<void> setCurrentSession(const std::string& window, std::int32_t session);

 private:
  Expected<std::vector<std::string>> childrenOf(const std::string& path);

  std::string name_;
  dbus::RemoteInterface session_, window_, introspectable_;
};

}  // namespace gp::terminals
