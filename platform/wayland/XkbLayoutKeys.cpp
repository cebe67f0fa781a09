/*
 * Finds a layout by its description and reads from its compiled keymap what each key types.
 * layoutByDescription turns the description into a layout and variant, using a registry library
 * loaded at run time; create compiles that pair into a keymap. The resulting object owns the
 * keymap and its context, and its lookups only read them. A failure at any step comes back as an
 * empty result, not as an error with a reason.
 */
#include "platform/wayland/XkbLayoutKeys.h"

#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>
#include <xkbcommon/xkbregistry.h>

#include <type_traits>
#include <utility>

#include "platform/system/KernelKeyCodes.h"

namespace gp::wayland {

namespace {
// For example, the kernel's KEY_A is 30, and xkb knows it as 38.
constexpr std::uint32_t kEvdevOffset = 8;  // xkb's key codes are the kernel's plus 8

// xkb's registry of layouts is loaded the first time a layout is looked up
// by its description (a compositor that names its layout so), never at the
// program's start: it brings libxml2 and ICU along, close to a megabyte of
// resident memory that a program on any other desktop never uses.
struct XkbRegistryCalls {
  // decltype takes only the function's type from the header, so the program does not need the
  // library at link time.
  decltype(&rxkb_context_new) contextNew = nullptr;
  decltype(&rxkb_context_parse_default_ruleset) parseDefaultRuleset = nullptr;
  decltype(&rxkb_layout_first) layoutFirst = nullptr;
  decltype(&rxkb_layout_next) layoutNext = nullptr;
  decltype(&rxkb_layout_get_description) layoutDescription = nullptr;
  decltype(&rxkb_layout_get_variant) layoutVariant = nullptr;
  decltype(&rxkb_layout_get_name) layoutName = nullptr;
  decltype(&rxkb_context_unref) contextUnref = nullptr;

  // A library lacking even one of these functions counts as missing, so callers need no check for
  // each call.
  bool complete() const {
    return contextNew && parseDefaultRuleset && layoutFirst && layoutNext && layoutDescription && layoutVariant &&
           layoutName && contextUnref;
  }
};

// Loaded once and kept; all empty where the library is missing.
const XkbRegistryCalls& xkbRegistryCalls() {
  // Initialising a local static runs once even when several threads arrive together. A failed load
  // is remembered too, and is not tried again.
  static const XkbRegistryCalls calls = [] {
    XkbRegistryCalls c;
    // The handle is never closed, because the pointers found through it are used for the rest of
    // the process.
    void* library = ::dlopen("libxkbregistry.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return c;
    auto find = [library](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(library, name));
    };
    find(c.contextNew, "rxkb_context_new");
    find(c.parseDefaultRuleset, "rxkb_context_parse_default_ruleset");
    find(c.layoutFirst, "rxkb_layout_first");
    find(c.layoutNext, "rxkb_layout_next");
    find(c.layoutDescription, "rxkb_layout_get_description");
    find(c.layoutVariant, "rxkb_layout_get_variant");
    find(c.layoutName, "rxkb_layout_get_name");
    find(c.contextUnref, "rxkb_context_unref");
    return c;
  }();
  return calls;
}
}  // namespace

// The match is exact, including case, and the first layout with that description wins. Each call
// parses the ruleset anew, so callers that ask often should keep the answer.
std::optional<XkbLayoutName> layoutByDescription(std::string_view description) {
  if (description.empty()) return std::nullopt;
  const XkbRegistryCalls& rxkb = xkbRegistryCalls();
  if (!rxkb.complete()) return std::nullopt;
  rxkb_context* registry = rxkb.contextNew(RXKB_CONTEXT_NO_FLAGS);
  if (!registry) return std::nullopt;
  std::optional<XkbLayoutName> found;
  if (rxkb.parseDefaultRuleset(registry)) {
    for (rxkb_layout* l = rxkb.layoutFirst(registry); l && !found; l = rxkb.layoutNext(l)) {
      const char* text = rxkb.layoutDescription(l);
      if (!text || description != text) continue;
      const char* variant = rxkb.layoutVariant(l);
      // The names are copied here because they belong to the registry, which is released below. A
      // layout without a variant reports null, which becomes an empty string.
      found = XkbLayoutName{rxkb.layoutName(l), variant ? variant : ""};
    }
  }
  rxkb.contextUnref(registry);
  return found;
}

std::shared_ptr<const XkbLayoutKeys> XkbLayoutKeys::create(const XkbLayoutName& name) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context) return nullptr;
  // The "evdev" rules give keycodes in the kernel's numbering plus the offset, which keysym relies
  // on.
  const xkb_rule_names names{"evdev", "pc105", name.layout.c_str(), name.variant.c_str(), ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) {
    xkb_context_unref(context);
    return nullptr;
  }
  // The new object takes over both references; its destructor releases them.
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
  // The two zeros pick the first layout in the keymap and its unshifted level. A level may hold
  // several symbols, of which the first is used.
  const int n = xkb_keymap_key_get_syms_by_level(keymap_, *kernel + kEvdevOffset, 0, 0, &syms);
  return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

std::optional<std::string> XkbLayoutKeys::keysymName(std::uint32_t keyCode) const {
  const std::uint32_t sym = keysym(keyCode);
  if (sym == XKB_KEY_NoSymbol) return std::nullopt;
  char name[64];
  const int n = xkb_keysym_get_name(sym, name, sizeof name);
  // xkb returns the length the full name needs, even when it had to cut it. A result of 64 or more
  // therefore means a truncated name, which is refused.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof name) return std::nullopt;
  return std::string(name, static_cast<size_t>(n));
}

}  // namespace gp::wayland
