#pragma once
// What the keys of a hot key are called on the desktop's keyboard layout, as
// Linux desktops write them in shortcuts: "B", "1", "Space", "Page Up",
// "F5". Key codes go by the key's place on the keyboard, as stored hot keys
// number them; the name is what the layout types there. Main thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace gp {

class KeyNames {
 public:
  virtual ~KeyNames() = default;
  // None for a code no key has or the layout leaves without a name.
  virtual std::optional<std::string> keyName(std::uint32_t keyCode) const = 0;
};

// The names the US layout gives: the desktop's own where its layout is not
// known (the simulated desktop, no XKB, tests).
class UsLayoutKeyNames final : public KeyNames {
 public:
  std::optional<std::string> keyName(std::uint32_t keyCode) const override;
  // How many codes have a name.
  static std::size_t count();
};

// One shared instance: it holds no state.
const KeyNames& usLayoutKeyNames();

}  // namespace gp
