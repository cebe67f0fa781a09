#pragma once
// A pointer of the test's own in a Wayland compositor, through
// zwlr_virtual_pointer_manager_v1 (which sway offers every client): it moves
// to a point of the layout and clicks there as a mouse would, on layer
// surfaces (bars) too, or scrolls as a touchpad does, in fractions of a
// wheel step, so Xwayland's scroll valuators move. Blocks while it talks to
// the compositor; test thread.
#include <cstdint>
#include <memory>
#include <string>

namespace gp::swaytest {

class VirtualPointer {
 public:
  // None when the compositor offers no virtual pointer, with the reason in `why`.
  static std::unique_ptr<VirtualPointer> connect(const std::string& socket, std::string* why);
  ~VirtualPointer();

  // Puts the pointer at (x, y) of a layout `width` × `height` pixels large.
  bool moveTo(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
  // Scrolls vertically by `value` (the compositor's units; positive: down)
  // from a finger on a touchpad, one frame.
  bool scroll(double value);
  // A left click at (x, y) in a layout `width` × `height` pixels large.
  bool click(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);

 private:
  struct Impl;
  explicit VirtualPointer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp::swaytest
