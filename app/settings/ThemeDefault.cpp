/*
 * Builds the one immutable default spec, filled by buildDefaultTheme() and kept in a
 * function-local static by theme(). Card fills, hairlines, dividers and bar tracks are white or
 * black at partial alpha, so their final look depends on what lies beneath them. Status colours
 * are opaque and identical in both appearances.
 */
#include "app/settings/ThemeDefault.h"

#include "app/settings/ThemeBuilders.h"

namespace gp {

namespace {

ThemeSpec buildDefaultTheme() {
  const Color iris = themeRGB(0.486, 0.549, 1);
  const Color irisDeep = themeRGB(0.353, 0.42, 0.961);
  const Color white = themeWhite();
  const Color black = themeBlack();
  auto same = [](Color c) { return DynamicColor::fixed(c); };

  ThemeSpec s;
  s.id = "default";
  s.nameZH = "默认";
  s.nameEN = "Default";
  s.blurbZH = "磨砂玻璃 · 半透明面 + 细描边";
  s.blurbEN = "Frosted glass · translucent tiles, hairline edges";
  s.material = ThemeMaterial::frostedGlass;
  // Leaves both shadow specs at their defaults; Theme::shadow checks the kind first and returns
  // none without reading them.
  s.surface = SurfaceStyle::hairline();
  s.pillStyle = PillStyle::solidWhiteText();
  s.tintStyle = TintStyle::alpha(0.18);

  ThemePalette& p = s.palette;
  p.baseFill = themePick(themeRGB(0.12, 0.12, 0.13), white);
  // White in both appearances with only the alpha differing: 6 % in dark, 50 % in light. Hovering
  // raises these to 13 % and 72 %.
  p.cardFill = themeDyn(white, 0.06, white, 0.5);
  p.cardFillHover = themeDyn(white, 0.13, white, 0.72);
  // Opaque, unlike the card fills, so nothing beneath shows through.
  p.cardFloat = themePick(themeRGB(0.23, 0.23, 0.245), themeRGB(1, 1, 1));
  p.hairline = themeDyn(white, 0.12, black, 0.07);
  p.hairlineHover = themeDyn(white, 0.22, black, 0.13);
  p.divider = themeDyn(white, 0.08, black, 0.06);
  p.barTrack = themeDyn(white, 0.08, black, 0.08);
  p.agentAccent = same(iris);
  p.agentDeep = same(irisDeep);
  p.agentManagerAccent = same(themeRGB(0.31, 0.753, 0.847));
  p.agentNeutralAccent = same(themeRGB(0.58, 0.62, 0.7));
  p.agentSegmentFill = themeDyn(iris, 0.1, themeRGB(0.88, 0.9, 1), 0.62);
  p.agentSeam = themeDyn(iris, 0.45, irisDeep, 0.38);
  p.claudeOrange = themePick(themeRGB(0.96, 0.58, 0.41), themeRGB(0.83, 0.4, 0.25));
  p.usageGreen = themePick(themeRGB(0.34, 0.85, 0.56), themeRGB(0.1, 0.6, 0.4));
  p.modelOpus = themePick(themeRGB(0.7, 0.62, 0.97), themeRGB(0.45, 0.35, 0.8));
  p.modelSonnet = themePick(themeRGB(0.35, 0.82, 0.78), themeRGB(0.05, 0.5, 0.47));
  p.modelHaiku = themePick(themeRGB(0.94, 0.72, 0.4), themeRGB(0.68, 0.45, 0.1));

  // By position: card 13, group 14, chip 9, window 10, popover 10.
  s.metrics = {13, 14, 9, 10, 10};

  // Saturated fills that carry white text; the same in both appearances.
  ThemeStatusPalette& st = s.status;
  st.needs = same(themeRGB(1, 0.32, 0.34));
  st.working = same(themeRGB(0.27, 0.62, 1));
  st.checking = same(themeRGB(1, 0.69, 0.13));
  st.paused = same(themeRGB(0.84, 0.48, 0.91));
  st.done = same(themeRGB(0.26, 0.82, 0.49));
  st.idle = same(themeRGB(0.62, 0.66, 0.72));
  // Each fill is darker than its accent, which gives white text more contrast: needs goes from (1,
  // 0.32, 0.34) to (0.86, 0.2, 0.21).
  st.needsFill = same(themeRGB(0.86, 0.2, 0.21));
  st.workingFill = same(themeRGB(0.05, 0.42, 0.95));
  st.checkingFill = same(themeRGB(0.65, 0.39, 0.02));
  st.pausedFill = same(themeRGB(0.64, 0.26, 0.74));
  st.doneFill = same(themeRGB(0.11, 0.52, 0.29));
  st.idleFill = same(themeRGB(0.42, 0.46, 0.52));

  s.weights = {FontWeight::Bold, FontWeight::Semibold};
  // At rest the light band fades from 0.32 to 0.18, while the dark one stays at 0.3 throughout.
  s.band = {0.32, 0.18, 0.4, 0.24, 0.3, 0.3, 0.4, 0.4};
  return s;
}

}  // namespace

const ThemeSpec& ThemeDefault::theme() {
  static const ThemeSpec instance = buildDefaultTheme();  // thread-safe one-time initialisation
  return instance;
}

}  // namespace gp
