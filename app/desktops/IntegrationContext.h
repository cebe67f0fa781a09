#pragma once
// What every desktop integration may use, from the program: the main loop
// and clocks, the environment, the log, the process table, the user's
// folders, and the one session-bus connection of the process, made the first
// time an integration asks for it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/ProcessTable.h"

namespace gp {

// The process's session-bus connection, connected once on first use: the one
// place the program opens one. Every part that speaks on the session bus
// (the desktop's backend, the tray, the portal, dconf, the terminals'
// services, the accessibility bus's address) is handed this one and opens
// none of its own.
class SessionBusLink {
 public:
  SessionBusLink(MainLoop& loop, std::string address) : loop_(loop), address_(std::move(address)) {}

  // The connection, or null with why() saying why there is none.
  const std::shared_ptr<dbus::SessionBus>& get() {
    if (!tried_) {
      tried_ = true;
      if (auto connected = dbus::SessionBus::connect(loop_, address_))
        bus_ = std::move(*connected);
      else
        why_ = connected.error().message;
    }
    return bus_;
  }
  const std::string& why() const { return why_; }
  // The bus's address as the environment gives it ("" for none).
  const std::string& address() const { return address_; }

 private:
  MainLoop& loop_;
  std::string address_;
  bool tried_ = false;
  std::shared_ptr<dbus::SessionBus> bus_;
  std::string why_;
};

struct IntegrationContext {
  MainLoop& loop;
  const MediaClock& mediaClock;
  const Environment& environment;
  SystemLog& log;
  const ProcessTable& processes;
  std::string home;
  // The folder of this user's running copy (its lock and socket): scripts
  // the app hands a desktop live beside them.
  std::string instanceFolder;
  // Ends the program (the display it lives on went away).
  std::function<void()> quit;
  SessionBusLink& bus;
};

}  // namespace gp
