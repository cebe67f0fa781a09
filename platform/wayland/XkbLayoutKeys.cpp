#include "platform/wayland/XkbLayoutKeys.h"

#include <xkbcommon/xkbcommon.h>
#include <xkbcommon/xkbregistry.h>

#include <utility>

#include "platform/system/KernelKeyCodes.h"

namespace gp::wayland {

namespace {
constexpr std::uint32_t kEvdevOffset = 8;  // xkb's key codes are the kernel's plus 8
}  // namespace

std::optional<XkbLayoutName> layoutByDescription(std::string_view description) {
  if (description.empty()) return std::nullopt;
  rxkb_context* registry = rxkb_context_new(RXKB_CONTEXT_NO_FLAGS);
  if (!registry) return std::nullopt;
  std::optional<XkbLayoutName> found;
  if (rxkb_context_parse_default_ruleset(registry)) {
    for (rxkb_layout* l = rxkb_layout_first(registry); l && !found; l = rxkb_layout_next(l)) {
      const char* text = rxkb_layout_get_description(l);
      if (!text || description != text) continue;
      const char* variant = rxkb_layout_get_variant(l);
      found = XkbLayoutName{rxkb_layout_get_name(l), variant ? variant : ""};
    }
  }
  rxkb_context_unref(registry);
  return found;
}

std::shared_ptr<const XkbLayoutKeys> XkbLayoutKeys::create(const XkbLayoutName& name) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context) return nullptr;
  const xkb_rule_names names{"evdev", "pc105", name.layout.c_str(), name.variant.c_str(), ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) {
    xkb_context_unref(context);
    return nullptr;
  }
  return std::shared_ptr<const XkbLayoutKeys>(new XkbLayoutKeys(name, context, keymap));
}

XkbLayoutKeys::~XkbLayoutKeys() {
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

std::uint32_t XkbLayoutKeys::keysym(std::uint32_t keyCode) const {
  auto kernel = kernelKeyCodeFor(keyCode);
  if (!kernel) return XKB_KEY_NoSymbol;
  const xkb_keysym_t* syms = nullptr;
  const int n = xkb_keymap_key_get_syms_by_level(keymap_, *kernel + kEvdevOffset, 0, 0, &syms);
  return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

std::optional<std::string> XkbLayoutKeys::keysymName(std::uint32_t keyCode) const {
  const std::uint32_t sym = keysym(keyCode);
  if (sym == XKB_KEY_NoSymbol) return std::nullopt;
  char name[64];
  const int n = xkb_keysym_get_name(sym, name, sizeof name);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof name) return std::nullopt;
  return std::string(name, static_cast<size_t>(n));
}

}  // namespace gp::wayland
