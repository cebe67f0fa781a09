#pragma once
// GNOME Terminal's tabs over its search provider on the session bus
// (org.gnome.Shell.SearchProvider2 at /org/gnome/Terminal/SearchProvider of
// "org.gnome.Terminal", owned by the terminal server the shell runs under).
// Every tab is a result named by its screen's UUID, which the shell carries
// in GNOME_TERMINAL_SCREEN: GetResultMetas says the tab still exists and its
// title, ActivateResult makes it the current tab and presents its window.
#include <memory>

#include "platform/system/TerminalTabService.h"
#include "platform/terminals/GnomeTerminalScreen.h"
#include "platform/dbus/SessionBus.h"

namespace gp::terminals {

class GnomeTerminalTabs final : public TerminalTabService {
 public:
  // `bus`: the program's session-bus connection; none: every pick fails.
  explicit GnomeTerminalTabs(std::shared_ptr<dbus::SessionBus> bus) : bus_(std::move(bus)) {}
  // The server's command name, as the kernel cuts it ("gnome-terminal-").
  bool handles(std::string_view program) const override { return program.rfind("gnome-terminal", 0) == 0; }
  Expected<TerminalTabPick> pick(const TerminalTabRequest& request) override;

 private:
  std::shared_ptr<dbus::SessionBus> bus_;
};

}  // namespace gp::terminals
