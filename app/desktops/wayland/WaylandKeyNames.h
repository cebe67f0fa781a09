#pragma once
// The keys' names shown for hot keys in a Wayland session: what the layout
// the compositor types with now puts on each key (XkbLayoutKeys), read as a
// Linux shortcut reads it ("Z", "Ö", "Page Up"); the US names while the
// compositor names no layout xkb knows. The same names bind the keys, so
// what is shown is what is bound (Xwayland's own keymap may still be another
// layout's when no X11 window had the keyboard yet).
#include <functional>
#include <memory>

#include "platform/system/KeyNames.h"
#include "platform/wayland/XkbLayoutKeys.h"

namespace gp {

class WaylandKeyNames final : public KeyNames {
 public:
  using Layout = std::function<std::shared_ptr<const wayland::XkbLayoutKeys>()>;
  explicit WaylandKeyNames(Layout layout) : layout_(std::move(layout)) {}
  std::optional<std::string> keyName(std::uint32_t keyCode) const override;

 private:
  Layout layout_;
};

}  // namespace gp
