/*
 * Resolves a card's shadow from the active theme at each call, handing back a copy.
 */
#include "app/settings/Theme.h"

namespace gp {

std::optional<ShadowSpec> Theme::shadow(Appearance appearance, const AppSettings& s) {
  const SurfaceStyle& surface = current(s).surface;
  if (surface.kind == SurfaceStyle::Kind::hairline) return std::nullopt;
  return isDark(appearance) ? surface.dark : surface.light;
}

}  // namespace gp
