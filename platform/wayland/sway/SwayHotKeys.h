#pragma once
// Hot keys as sway bindings: each registration binds its combination with
// `bindsym --no-repeat <combination> nop glimmerpod <pid>:<id>`, and sway's
// binding events say when one was pressed, whichever window has the focus.
// A combination the user's configuration binds is refused as taken, as an
// X11 grab refuses one; our own are unbound when they end and when this goes.
// A binding left by a run of ours that ended without unbinding is replaced
// when we bind the same combination, and unbound when it is pressed.
// Main thread.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/WeakPtr.h"
#include "platform/system/HotKeys.h"
#include "platform/wayland/XkbLayoutKeys.h"
#include "platform/wayland/sway/SwayIpc.h"

namespace gp {
class MainLoop;
}

namespace gp::sway {

inline constexpr const char* kBindingCommand = "nop glimmerpod";

class SwayHotKeys final : public HotKeys {
 public:
  struct Options {
    pid_t pid = 0;  // ours: tells our bindings from a previous run's
    // The layout the keyboard types with, whose names bind the keys (sway
    // matches a binding's key by what the layout types); none: the US names.
    std::shared_ptr<const wayland::XkbLayoutKeys> layout;
  };
  SwayHotKeys(MainLoop& loop, std::shared_ptr<SwayRequests> ipc, Options options);
  ~SwayHotKeys() override;

  Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                    std::function<void()> onPress) override;
  void unregisterHotKey(HotKeyId id) override;

  // A binding event from sway; main loop.
  void handleBinding(const nlohmann::json& body);
  // The keyboard now types with `layout` (none: the US names): each binding
  // whose key is named otherwise there is bound anew by that name.
  void setLayout(std::shared_ptr<const wayland::XkbLayoutKeys> layout);

 private:
  struct Binding {
    std::string combination;
    std::uint32_t keyCode = 0, modifiers = 0;
    std::function<void()> onPress;
  };
  Expected<void> bind(const std::string& combination, HotKeyId id);
  void unbind(const std::string& combination);
  // The key's name in bindings on the keyboard's layout; none for a key without one.
  std::optional<std::string> keyName(std::uint32_t keyCode) const;

  MainLoop& loop_;
  std::shared_ptr<SwayRequests> ipc_;
  Options options_;
  std::set<std::string> configured_;  // what the user's configuration binds, normalized
  std::map<HotKeyId, Binding> bindings_;
  HotKeyId nextId_ = 1;
  WeakPtrFactory<SwayHotKeys> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp::sway
