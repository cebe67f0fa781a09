/*
 * Holds copies of the built-in specs in one static vector that the lookups scan in order, so
 * compare themes by id or value, not by address.
 */
#include "app/settings/ThemeRegistry.h"

#include "app/settings/ThemeClay.h"
#include "app/settings/ThemeDefault.h"

namespace gp {

const std::vector<ThemeSpec>& ThemeRegistry::all() {
  static const std::vector<ThemeSpec> themes{ThemeDefault::theme(), ThemeClay::theme()};
  return themes;
}

// Relies on all() being non-empty with the default theme first.
const ThemeSpec& ThemeRegistry::fallback() { return all().front(); }

const ThemeSpec& ThemeRegistry::theme(std::string_view id) {
  for (const ThemeSpec& theme : all()) {
    if (theme.id == id) return theme;
  }
  return fallback();
}

bool ThemeRegistry::isKnown(std::string_view id) {
  for (const ThemeSpec& theme : all()) {
    if (theme.id == id) return true;
  }
  return false;
}

}  // namespace gp
