#pragma once
// The desktop's accessibility switch, on the session bus: where the
// accessibility bus is (org.a11y.Bus.GetAddress) and whether accessibility
// is on (the org.a11y.Status IsEnabled property, which web-based editors
// watch to build their accessibility tree), followed as it changes, and a
// way to turn it on. Every call is asynchronous; answers come on the main
// loop. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/atspi/AccessibilityBusLauncher.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/WeakPtr.h"

namespace gp::atspi {

class AccessibilityBusStatus {
 public:
  struct Handlers {
    std::function<void(const std::string& address)> address;  // once, when known
    std::function<void(bool enabled)> enabled;                // at the first answer and every change
    std::function<void(const std::string& problem)> failed;   // the bus cannot be found
  };

  // The session bus must outlive this object.
  AccessibilityBusStatus(dbus::SessionBus& session, Handlers handlers);
  ~AccessibilityBusStatus();
  AccessibilityBusStatus(const AccessibilityBusStatus&) = delete;
  AccessibilityBusStatus& operator=(const AccessibilityBusStatus&) = delete;

  // Asks for the address and the state, and starts following the state.
  void start();
  // None until the first answer.
  std::optional<bool> enabled() const { return enabled_; }
  // Sets IsEnabled; the new state arrives through the handler.
  void turnOn();

 private:
  void failed(const std::string& problem);
  void addressKnown(dbus::Message& reply);
  void changed(dbus::Message& signal);
  void setDone(dbus::Message& reply);
  void setEnabled(bool on);
  void askEnabled();

  dbus::SessionBus& session_;
  AccessibilityBusLauncher launcher_;
  Handlers handlers_;
  std::optional<bool> enabled_;
  dbus::Slot changes_;
  WeakPtrFactory<AccessibilityBusStatus> weak_{this};
};

}  // namespace gp::atspi
