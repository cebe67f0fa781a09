#pragma once
// How each pointer shape is found on an X display: the cursor theme's names
// to try in order (the modern name first, then the older ones a theme may
// still carry, which the loader also knows in the core cursor font), and
// the core cursor font's glyph to fall back on when no theme answers.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/ui/Cursor.h"

namespace gp {

struct X11CursorNames {
  std::array<std::string_view, 3> themeNames;  // empty names end the list
  uint16_t coreGlyph = 0;                      // in the core "cursor" font
};

X11CursorNames x11CursorNames(CursorKind kind);

}  // namespace gp
