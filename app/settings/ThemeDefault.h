#pragma once
// The built-in "default" theme: frosted glass, translucent tiles, hairline edges.
#include "app/settings/ThemeSpec.h"

namespace gp {

struct ThemeDefault {
  static const ThemeSpec& theme();  // built once, on first use
};

}  // namespace gp
