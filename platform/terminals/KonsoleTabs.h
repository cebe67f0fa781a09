#pragma once
// Konsole's tabs over its service on the session bus ("org.kde.konsole-PID",
// owned by that very process): the session whose shell is the one on the
// terminal is found among /Sessions/N (the shell names its own in
// KONSOLE_DBUS_SESSION, tried first, and checked like any other: its
// processId() must be the shell), the window that holds it among /Windows/N
// (its sessionList()), and made that window's current session. The title is
// the session's shown title, which its window shows now (followed by
// " — Konsole").
#include <memory>

#include "platform/system/TerminalTabService.h"
#include "platform/terminals/TerminalBus.h"

namespace gp::terminals {

class KonsoleTabs final : public TerminalTabService {
 public:
  explicit KonsoleTabs(std::shared_ptr<TerminalBus> bus) : bus_(std::move(bus)) {}
  bool handles(std::string_view program) const override { return program == "konsole"; }
  Expected<TerminalTabPick> pick(const TerminalTabRequest& request) override;

 private:
  std::shared_ptr<TerminalBus> bus_;
};

}  // namespace gp::terminals
