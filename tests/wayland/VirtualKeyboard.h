#pragma once
// Keys typed into a Wayland compositor as a keyboard of its own, through
// zwp_virtual_keyboard_manager_v1 (which sway offers every client): the
// compositor takes them for a real keyboard's, so its bindings and idle
// timers see them. Blocks while it talks to the compositor; test thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gp::swaytest {

class VirtualKeyboard {
 public:
  // Connects to the compositor at `socket` (a path or a name in
  // XDG_RUNTIME_DIR), typing with an xkb layout ("us", "de"); none when it
  // cannot, with the reason in `why`.
  static std::unique_ptr<VirtualKeyboard> connect(const std::string& socket, std::string* why,
                                                  const std::string& layout = "us");
  ~VirtualKeyboard();

  // Presses and releases a kernel key code (KEY_G) while the named
  // modifiers ("Control", "Mod4", "Mod1", "Shift") are held.
  bool tap(std::uint32_t key, const std::vector<std::string>& modifiers = {});

 private:
  struct Impl;
  explicit VirtualKeyboard(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp::swaytest
