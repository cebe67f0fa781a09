#pragma once
// The built-in themes, in the order the settings window lists them, and the
// lookup of a stored theme identifier.
#include <string_view>
#include <vector>

#include "app/settings/ThemeSpec.h"

namespace gp {

struct ThemeRegistry {
  static const std::vector<ThemeSpec>& all();  // "default", then "clay"
  static const ThemeSpec& fallback();          // the default theme
  // The first theme whose id equals `id` exactly; the fallback otherwise. The
  // reference stays valid for the life of the process.
  static const ThemeSpec& theme(std::string_view id);
  static bool isKnown(std::string_view id);
};

}  // namespace gp
