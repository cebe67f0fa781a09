#pragma once
// The built-in "clay" theme: warm cream surfaces with twin-light soft shadows.
#include "app/settings/ThemeSpec.h"

namespace gp {

struct ThemeClay {
  static const ThemeSpec& theme();  // built once, on first use
};

}  // namespace gp
