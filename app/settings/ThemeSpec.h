#pragma once
// One complete, immutable description of the app's look. The two built-in
// themes are ThemeDefault and ThemeClay; ThemeRegistry lists them.
#include <string>
#include <string_view>
#include <utility>

#include "app/settings/SessionStatus.h"
#include "app/settings/Shadow.h"
#include "platform/graphics/Appearance.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FontDescriptor.h"

namespace gp {

// The window and popover surface.
enum class ThemeMaterial { frostedGlass, clay };

// How cards are edged: soft shadows (one shadow per appearance) or hairlines.
struct SurfaceStyle {
  enum class Kind { softShadow, hairline };
  Kind kind = Kind::hairline;
  ShadowSpec light;  // meaningful for softShadow only
  ShadowSpec dark;

  static SurfaceStyle softShadow(ShadowSpec light, ShadowSpec dark) {
    return {Kind::softShadow, std::move(light), std::move(dark)};
  }
  static SurfaceStyle hairline() { return {}; }
  bool operator==(const SurfaceStyle&) const = default;
};

// How status capsules are drawn: a pale bed with deep text, or a solid fill
// with white text.
struct PillStyle {
  enum class Kind { tintedDeepText, solidWhiteText };
  Kind kind = Kind::solidWhiteText;
  double bed = 0;  // share of the accent in the bed, tintedDeepText only

  static PillStyle tintedDeepText(double bed) { return {Kind::tintedDeepText, bed}; }
  static PillStyle solidWhiteText() { return {}; }
  bool operator==(const PillStyle&) const = default;
};

// How a status tint derives from its accent: the accent at an alpha, or a
// share of the accent blended into the card fill.
struct TintStyle {
  enum class Kind { alpha, mix };
  Kind kind = Kind::alpha;
  double value = 0;

  static TintStyle alpha(double a) { return {Kind::alpha, a}; }
  static TintStyle mix(double m) { return {Kind::mix, m}; }
  bool operator==(const TintStyle&) const = default;
};

struct ThemePalette {
  DynamicColor baseFill, cardFill, cardFillHover, cardFloat, hairline, hairlineHover, divider,
      barTrack;
  DynamicColor agentAccent, agentDeep, agentManagerAccent, agentNeutralAccent, agentSegmentFill,
      agentSeam;
  DynamicColor claudeOrange, usageGreen;
  DynamicColor modelOpus, modelSonnet, modelHaiku;
  bool operator==(const ThemePalette&) const = default;
};

// Corner radii.
struct ThemeMetrics {
  double card = 0, group = 0, chip = 0, windowRadius = 0, popoverRadius = 0;
  bool operator==(const ThemeMetrics&) const = default;
};

struct ThemeStatusPalette {
  DynamicColor needs, working, checking, paused, done, idle;
  DynamicColor needsFill, workingFill, checkingFill, pausedFill, doneFill, idleFill;

  // The five coloured statuses give their own field; "seen" gives idle's.
  const DynamicColor& accent(SessionStatus status) const;
  const DynamicColor& fill(SessionStatus status) const;
  bool operator==(const ThemeStatusPalette&) const = default;
};

struct ThemeWeights {
  FontWeight groupTitle = FontWeight::Bold;
  FontWeight sectionTitle = FontWeight::Semibold;
  bool operator==(const ThemeWeights&) const = default;
};

// Alphas of the wash gradient on the band of a grouped card.
struct ThemeBandWash {
  double lightTop = 0, lightBottom = 0, lightHoverTop = 0, lightHoverBottom = 0;
  double darkTop = 0, darkBottom = 0, darkHoverTop = 0, darkHoverBottom = 0;

  struct Alphas {
    double top = 0, bottom = 0;
    bool operator==(const Alphas&) const = default;
  };
  Alphas alphas(bool dark, bool hovered) const;
  bool operator==(const ThemeBandWash&) const = default;
};

struct ThemeSpec {
  std::string id;
  std::string nameZH;
  std::string nameEN;
  std::string blurbZH;
  std::string blurbEN;
  ThemeMaterial material = ThemeMaterial::frostedGlass;
  SurfaceStyle surface;
  PillStyle pillStyle;
  TintStyle tintStyle;
  ThemePalette palette;
  ThemeMetrics metrics;
  ThemeStatusPalette status;
  ThemeWeights weights;
  ThemeBandWash band;
  bool operator==(const ThemeSpec&) const = default;
};

}  // namespace gp
