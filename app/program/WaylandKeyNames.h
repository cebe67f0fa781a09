#pragma once
// The keys' names shown for hot keys in a Wayland session: what the layout
// the compositor types with puts on each key (XkbLayoutKeys), read as a
// Linux shortcut reads it ("Z", "Ö", "Page Up"). Xwayland's own keymap may
// still be another layout's when no X11 window had the keyboard yet.
#include <memory>

#include "platform/system/KeyNames.h"
#include "platform/wayland/XkbLayoutKeys.h"

namespace gp {

class WaylandKeyNames final : public KeyNames {
 public:
  explicit WaylandKeyNames(std::shared_ptr<const wayland::XkbLayoutKeys> layout) : layout_(std::move(layout)) {}
  std::optional<std::string> keyName(std::uint32_t keyCode) const override;

 private:
  std::shared_ptr<const wayland::XkbLayoutKeys> layout_;
};

}  // namespace gp
