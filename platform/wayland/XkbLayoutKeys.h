#pragma once
// What the keys type on a keyboard layout that a Wayland compositor names:
// the layout found by the description xkb gives it ("German", "English
// (US)", "French (AZERTY)"), as compositors report the active layout, in xkb's
// registry of layouts; then its keymap compiled with libxkbcommon and each
// key's symbol without modifiers read from it. Key codes are ours (a key's
// place on the keyboard). Pure once made; any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct xkb_context;
struct xkb_keymap;

namespace gp::wayland {

struct XkbLayoutName {
  std::string layout;   // "de"
  std::string variant;  // "nodeadkeys"; empty for the layout's own
  bool operator==(const XkbLayoutName&) const = default;
};

// None for a description no layout in the registry has.
std::optional<XkbLayoutName> layoutByDescription(std::string_view description);

class XkbLayoutKeys {
 public:
  // None when xkb cannot compile the layout.
  static std::shared_ptr<const XkbLayoutKeys> create(const XkbLayoutName& name);
  ~XkbLayoutKeys();
  XkbLayoutKeys(const XkbLayoutKeys&) = delete;
  XkbLayoutKeys& operator=(const XkbLayoutKeys&) = delete;

  const XkbLayoutName& name() const { return name_; }
  // The key symbol the key types without modifiers; 0 (NoSymbol) for none.
  std::uint32_t keysym(std::uint32_t keyCode) const;
  // That symbol's name as bindings write it ("z", "odiaeresis", "F5").
  std::optional<std::string> keysymName(std::uint32_t keyCode) const;

 private:
  XkbLayoutKeys(XkbLayoutName name, xkb_context* context, xkb_keymap* keymap)
      : name_(std::move(name)), context_(context), keymap_(keymap) {}
  XkbLayoutName name_;
  xkb_context* context_;
  xkb_keymap* keymap_;
};

}  // namespace gp::wayland
