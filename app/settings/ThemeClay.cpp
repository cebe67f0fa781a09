/*
 * Builds the one immutable clay spec: two helpers make the shadows, build() fills a spec field by
 * field, and theme() keeps the result in a function-local static. Palette and status colours are
 * opaque, with transparency left to the shadows, the rim highlights and the band wash. Pill beds
 * and tints are given as shares of the accent blended into the card fill.
 */
#include "app/settings/ThemeClay.h"

#include "app/settings/ThemeBuilders.h"

namespace gp {

namespace {

// The drop and the counter-glow have opposite offsets, {6, -6} and {-4, 4}, so a card is shaded
// towards one corner and lit towards the other.
ShadowSpec lightShadow() {
  ShadowSpec s;
  s.drop = {{6, -6}, 6, DynamicColor::fixed(themeRGB(0.639, 0.608, 0.549)), 0.34f};
  s.counterGlow = ShadowLobe{{-4, 4}, 4, DynamicColor::fixed(themeWhite()), 0.9f};
  s.rimHighlight = DynamicColor::fixed(themeWhite().withAlpha(0.63));
  return s;
}

// Leaves counterGlow at its default, so the dark look rests on a black drop at 0.5 and a faint rim
// of alpha 0.08, against 0.63 in light.
ShadowSpec darkShadow() {
  ShadowSpec s;
  s.drop = {{6, -6}, 6, DynamicColor::fixed(themeBlack()), 0.5f};
  s.rimHighlight = DynamicColor::fixed(themeWhite().withAlpha(0.08));
  return s;
}

ThemeSpec build() {
  const Color iris = themeRGB(0.557, 0.584, 0.886);
  // The dark colour comes first here, while DynamicColor itself is built as {light, dark}. Both
  // are plain Color values, so a swapped pair would compile and invert the appearances.
  auto pick = [](Color dark, Color light) { return themePick(dark, light); };

  ThemeSpec s;
  s.id = "clay";
  s.nameZH = "陶土";
  s.nameEN = "Clay";
  s.blurbZH = "软塑陶土 · 暖奶油底 + 双光源软阴影";
  s.blurbEN = "Soft clay · warm cream, twin-light shadows";
  s.material = ThemeMaterial::clay;
  // Takes the light shadow first, the opposite of pick's order.
  s.surface = SurfaceStyle::softShadow(lightShadow(), darkShadow());
  s.pillStyle = PillStyle::tintedDeepText(0.34);
  s.tintStyle = TintStyle::mix(0.24);

  ThemePalette& p = s.palette;
  p.baseFill = pick(themeRGB(0.129, 0.122, 0.114), themeRGB(0.937, 0.925, 0.902));
  p.cardFill = pick(themeRGB(0.169, 0.161, 0.149), themeRGB(0.969, 0.961, 0.945));
  p.cardFillHover = pick(themeRGB(0.204, 0.192, 0.176), themeRGB(0.992, 0.988, 0.98));
  p.cardFloat = pick(themeRGB(0.204, 0.192, 0.176), themeRGB(0.992, 0.988, 0.98));
  p.hairline = pick(themeRGB(0.231, 0.216, 0.2), themeRGB(0.878, 0.859, 0.82));
  p.hairlineHover = pick(themeRGB(0.29, 0.271, 0.247), themeRGB(0.831, 0.808, 0.761));
  p.divider = pick(themeRGB(0.231, 0.216, 0.2), themeRGB(0.878, 0.859, 0.82));
  p.barTrack = pick(themeRGB(0.102, 0.098, 0.09), themeRGB(0.902, 0.886, 0.855));
  p.agentAccent = DynamicColor::fixed(iris);
  p.agentDeep = pick(themeRGB(0.706, 0.729, 0.961), themeRGB(0.29, 0.322, 0.69));
  p.agentManagerAccent = pick(themeRGB(0.498, 0.847, 0.91), themeRGB(0.122, 0.498, 0.549));
  p.agentNeutralAccent = pick(themeRGB(0.478, 0.451, 0.42), themeRGB(0.604, 0.576, 0.541));
  p.agentSegmentFill = pick(themeRGB(0.239, 0.235, 0.282), themeRGB(0.937, 0.929, 0.98));
  p.agentSeam = pick(themeRGB(0.384, 0.416, 0.722), themeRGB(0.651, 0.671, 0.871));
  p.claudeOrange = pick(themeRGB(0.961, 0.682, 0.502), themeRGB(0.639, 0.302, 0.133));
  p.usageGreen = pick(themeRGB(0.651, 0.871, 0.765), themeRGB(0.306, 0.62, 0.478));
  p.modelOpus = pick(themeRGB(0.702, 0.616, 0.973), themeRGB(0.478, 0.388, 0.769));
  p.modelSonnet = pick(themeRGB(0.353, 0.82, 0.784), themeRGB(0.18, 0.549, 0.525));
  p.modelHaiku = pick(themeRGB(0.941, 0.722, 0.4), themeRGB(0.659, 0.463, 0.086));

  // Matched by position to ThemeMetrics: card 18, group 20, chip 12, window 22, popover 22.
  // Reordering that struct would silently reassign them.
  s.metrics = {18, 20, 12, 22, 22};

  // Deep text colours for a pale bed in light mode, light ones in dark mode.
  ThemeStatusPalette& st = s.status;
  st.needs = pick(themeRGB(0.941, 0.451, 0.416), themeRGB(0.91, 0.459, 0.431));
  st.working = pick(themeRGB(0.42, 0.659, 0.91), themeRGB(0.455, 0.659, 0.878));
  st.checking = pick(themeRGB(0.941, 0.722, 0.29), themeRGB(0.914, 0.722, 0.353));
  st.paused = pick(themeRGB(0.753, 0.467, 0.878), themeRGB(0.722, 0.498, 0.839));
  st.done = pick(themeRGB(0.333, 0.816, 0.588), themeRGB(0.435, 0.812, 0.627));
  st.idle = pick(themeRGB(0.573, 0.549, 0.518), themeRGB(0.678, 0.655, 0.616));
  // The fills leave the accents in opposite directions: the red of needs drops from 0.91 to 0.659
  // in light and rises from 0.941 to 1 in dark.
  st.needsFill = pick(themeRGB(1, 0.6, 0.565), themeRGB(0.659, 0.2, 0.169));
  st.workingFill = pick(themeRGB(0.592, 0.776, 0.961), themeRGB(0.122, 0.361, 0.6));
  st.checkingFill = pick(themeRGB(1, 0.831, 0.471), themeRGB(0.541, 0.361, 0.02));
  st.pausedFill = pick(themeRGB(0.863, 0.647, 0.941), themeRGB(0.42, 0.208, 0.522));
  st.doneFill = pick(themeRGB(0.498, 0.902, 0.706), themeRGB(0.141, 0.471, 0.353));
  st.idleFill = pick(themeRGB(0.722, 0.698, 0.667), themeRGB(0.369, 0.345, 0.31));

  s.weights = {FontWeight::Heavy, FontWeight::Bold};
  // Light pairs come first, then dark, each top before bottom: a hovered light band runs from 0.3
  // to 0.18, while the dark band is flat at 0.2, or 0.28 when hovered.
  s.band = {0.22, 0.12, 0.3, 0.18, 0.2, 0.2, 0.28, 0.28};
  return s;
}

}  // namespace

const ThemeSpec& ThemeClay::theme() {
  static const ThemeSpec instance = build();  // thread-safe one-time initialisation
  return instance;
}

}  // namespace gp
