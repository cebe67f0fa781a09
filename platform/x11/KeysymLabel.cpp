#include "platform/x11/KeysymLabel.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cctype>

namespace gp::x11 {
namespace {

// A character that draws something: not a control, not the space.
bool printable(uint32_t cp) { return cp > 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0); }

// The character a symbol types, as UTF-8; empty for none.
std::string utf8Of(uint32_t keysym) {
  char buf[8] = {};
  const int n = xkb_keysym_to_utf8(keysym, buf, sizeof buf);
  return n > 1 ? std::string(buf, static_cast<size_t>(n - 1)) : std::string();
}

}  // namespace

std::optional<std::string> keysymLabel(uint32_t keysym) {
  if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
  const uint32_t cp = xkb_keysym_to_utf32(keysym);
  const bool keypad = keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_Equal;
  if (cp == ' ') return keypad ? "KP Space" : "Space";
  if (cp == '\\') return "Backslash";
  if (printable(cp)) {
    const std::string text = utf8Of(xkb_keysym_to_upper(keysym));
    if (!text.empty()) return keypad ? "KP " + text : text;
  }
  // xkbcommon names these two by their older aliases, Prior and Next.
  if (keysym == XKB_KEY_Page_Up) return "Page Up";
  if (keysym == XKB_KEY_Page_Down) return "Page Down";
  if (keysym == XKB_KEY_KP_Page_Up) return "KP Page Up";
  if (keysym == XKB_KEY_KP_Page_Down) return "KP Page Down";
  char name[64];
  const int n = xkb_keysym_get_name(xkb_keysym_to_lower(keysym), name, sizeof name);
  if (n <= 0) return std::nullopt;
  std::string label(name, static_cast<size_t>(std::min<int>(n, sizeof name - 1)));
  if (label.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(label[0]))));
  std::replace(label.begin(), label.end(), '_', ' ');
  return label;
}

}  // namespace gp::x11
