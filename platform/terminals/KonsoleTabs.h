#pragma once
// Konsole's tabs over its service on the session bus ("org.kde.konsole-PID",
// or "org.kde.konsole" for a Konsole that runs all its windows in one process;
// owned by that very process): the session whose shell is the one on the
// terminal is found among /Sessions/N (the shell names its own in
// KONSOLE_DBUS_SESSION, tried first, and checked like any other: its
// processId() must be the shell), the window that holds it among /Windows/N
// (its sessionList()), and made that window's current session. The title is
// the session's shown title, which its window shows now (followed by
// " — Konsole"). Where that title does not tell one window (two windows
// showing "~ : claude"), the jump marks the tab: the session's shown title
// set for a moment, as Konsole's own title format never shows a title a
// program sets.
#include <memory>

#include "platform/system/TerminalTabService.h"
#include "platform/dbus/SessionBus.h"
#include "platform/terminals/KonsoleService.h"

namespace gp::terminals {

class KonsoleTabs final : public TerminalTabService {
 public:
  // `bus`: the program's session-bus connection; none: every pick fails.
  explicit KonsoleTabs(std::shared_ptr<dbus::SessionBus> bus) : bus_(std::move(bus)) {}
  bool handles(std::string_view program) const override { return program == "konsole"; }
  Expected<TerminalTabPick> pick(const TerminalTabRequest& request) override;
  Expected<std::function<void()>> markTab(const TerminalTabRequest& request, const std::string& mark) override;

 private:
  struct SessionOnBus {
    KonsoleService service;
    std::string session;  // "2" of /Sessions/2
  };
  // The Konsole on the bus that process `konsole` owns.
  Expected<KonsoleService> serviceOf(pid_t konsole);
  // The session whose shell is the request's.
  Expected<SessionOnBus> sessionOn(const TerminalTabRequest& request);

  std::shared_ptr<dbus::SessionBus> bus_;
};

}  // namespace gp::terminals
