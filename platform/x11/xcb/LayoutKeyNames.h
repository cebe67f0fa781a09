#pragma once
// The keys' names on the display's keyboard layout: the symbol each key
// types without modifiers in the layout now in use, named as a shortcut
// names it (KeysymLabel). Follows layout changes through the services'
// event connection. Main thread only. Private to this floor.
#include <memory>

#include "platform/system/KeyNames.h"
#include "platform/x11/xcb/SystemEvents.h"
#include "platform/x11/xcb/XkbKeyboard.h"

namespace gp::x11 {

class LayoutKeyNames final : public KeyNames {
 public:
  // None when the server has no XKB.
  static std::shared_ptr<LayoutKeyNames> create(std::shared_ptr<SystemEvents> events);
  ~LayoutKeyNames() override;
  LayoutKeyNames(const LayoutKeyNames&) = delete;
  LayoutKeyNames& operator=(const LayoutKeyNames&) = delete;

  std::optional<std::string> keyName(std::uint32_t keyCode) const override;

 private:
  LayoutKeyNames(std::shared_ptr<SystemEvents> events, std::unique_ptr<XkbKeyboard> keyboard);

  std::shared_ptr<SystemEvents> events_;
  std::unique_ptr<XkbKeyboard> keyboard_;
  Subscription listener_;  // reaches the keyboard: ends before it
};

}  // namespace gp::x11
