/*
 * Turns a badge mode into gradient stops and a glyph. forMode() starts from an empty recipe and
 * its cases fill in only what they use, so LogoBadge can hide a view whose field stayed empty. The
 * fixed colour pairs are local statics, built at first use and returned by reference; forMode()
 * copies them, so a caller may move the colours out of its recipe without touching the shared
 * pairs.
 */
#include "app/widgets/LogoBadgeRecipe.h"

#include "app/settings/AppSettings.h"
#include "app/settings/Status.h"

namespace gp {

namespace {

std::vector<DynamicColor> pair(Color first, Color second) {
  return {DynamicColor::fixed(first), DynamicColor::fixed(second)};
}

// Every channel, alpha included, moved `fraction` of the way to `toward`.
Color blended(const Color& c, double fraction, const Color& toward) {
  // Linear: a fraction of 0 keeps a and 1 gives b.
  auto mix = [fraction](double a, double b) { return a + (b - a) * fraction; };
  return Color::rgb(mix(c.r, toward.r), mix(c.g, toward.g), mix(c.b, toward.b), mix(c.a, toward.a));
}

DynamicColor blended(const DynamicColor& c, double fraction, const Color& toward) {
  // The light and dark variants are blended separately, so the result still follows the
  // appearance.
  return {blended(c.light, fraction, toward), blended(c.dark, fraction, toward)};
}

}  // namespace

const std::vector<DynamicColor>& LogoBadgeRecipe::vscColors() {
  static const auto c = pair(Color::rgb(0.18, 0.64, 0.91), Color::rgb(0.09, 0.41, 0.72));
  return c;
}
const std::vector<DynamicColor>& LogoBadgeRecipe::cursorColors() {
  static const auto c = pair(Color::rgb(0.604, 0.525, 0.961), Color::rgb(0.357, 0.247, 0.839));
  return c;
}
const std::vector<DynamicColor>& LogoBadgeRecipe::windsurfColors() {
  static const auto c = pair(Color::rgb(0.169, 0.792, 0.761), Color::rgb(0.055, 0.545, 0.62));
  return c;
}
const std::vector<DynamicColor>& LogoBadgeRecipe::termColors() {
  static const auto c = pair(Color::rgb(0.4, 0.44, 0.49), Color::rgb(0.22, 0.25, 0.29));
  return c;
}
const std::vector<DynamicColor>& LogoBadgeRecipe::claudeColors() {
  static const auto c = pair(Color::rgb(0.91, 0.54, 0.36), Color::rgb(0.79, 0.42, 0.24));
  return c;
}
const std::vector<DynamicColor>& LogoBadgeRecipe::neutralTile() {
  // Two equal stops make the gradient look flat.
  static const auto c = pair(Color::white(0.5, 0.2), Color::white(0.5, 0.2));
  return c;
}

LogoBadgeRecipe LogoBadgeRecipe::forMode(const BadgeMode& mode, const AppSettings& settings) {
  using K = BadgeMode::Kind;
  LogoBadgeRecipe r;
  // There is no default case: a kind without a case of its own would come out with no colours and
  // no glyph.
  switch (mode.kind) {
    case K::status: {
      const DynamicColor accent = Status::accent(mode.status, settings);
      // An accent channel of 0.5 becomes 0.5 + 0.5 * 0.18 = 0.59 in the first stop and 0.5 - 0.5 *
      // 0.22 = 0.39 in the second. No glyph is set.
      r.colors = {blended(accent, 0.18, Color::white(1)), blended(accent, 0.22, Color::white(0))};
      break;
    }
    case K::custom:
      r.colors = neutralTile();
      r.emoji = mode.text;
      break;
    case K::image:
      r.colors = neutralTile();
      // Here the mode's text is the key the settings look the picture up by, while for a custom
      // icon it is the emoji itself.
      r.image = settings.iconImage(mode.text);
      break;
    case K::vscode:
      r.colors = vscColors();
      r.monogram = "VS";
      break;
    case K::cursor:
      r.colors = cursorColors();
      r.monogram = "CU";
      break;
    case K::windsurf:
      r.colors = windsurfColors();
      r.monogram = "WS";
      break;
    case K::terminal:
      r.colors = termColors();
      r.symbol = "terminal";
      break;
    case K::desktop:
      r.colors = claudeColors();
      r.symbol = "asterisk";
      break;
  }
  return r;
}

}  // namespace gp
