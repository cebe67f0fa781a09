#pragma once
// The one place through which views read their look: fixed layout constants,
// values of the active theme read at the moment of the call (nothing is
// cached, so a view that restyles after a theme change sees the new theme),
// and font factories. Theme values come from the settings instance passed.
#include <optional>
#include <string_view>

#include "app/settings/AppSettings.h"
#include "app/settings/ThemeSpec.h"
#include "platform/graphics/Appearance.h"
#include "platform/graphics/FontDescriptor.h"

namespace gp {

struct Theme {
  // Fixed in every theme.
  static constexpr double pad = 18;            // window, popover and tab layouts
  static constexpr double gap = 10;            // spacing of the Stats tab
  static constexpr double inset = 14;          // inner inset of cards, cells and settings rows
  static constexpr double cardCellInset = 18;  // list rows and the lists themselves
  static constexpr double rowHeight = 64;      // a session row
  static constexpr double agentRowHeight = 46; // a sub-agent row
  static constexpr double pill = 999;          // corner radius giving fully round ends

  static const ThemeSpec& current(const AppSettings& s) {
    return s.currentTheme();
  }
  // Unknown ids give the fallback theme. Posts nothing: the theme setter of
  // AppSettings calls this and then posts the theme notification.
  static void apply(std::string_view id, AppSettings& s) {
    s.applyTheme(id);
  }

  // Corner radii.
  static double card(const AppSettings& s) {
    return current(s).metrics.card;
  }
  static double group(const AppSettings& s) {
    return current(s).metrics.group;
  }
  static double chip(const AppSettings& s) {
    return current(s).metrics.chip;
  }
  static double windowRadius(const AppSettings& s) {
    return current(s).metrics.windowRadius;
  }
  static double popoverRadius(const AppSettings& s) {
    return current(s).metrics.popoverRadius;
  }

  // Palette colours (the usage and model colours are offered by Status).
  static DynamicColor baseFill(const AppSettings& s) {
    return current(s).palette.baseFill;
  }
  static DynamicColor cardFill(const AppSettings& s) {
    return current(s).palette.cardFill;
  }
  static DynamicColor cardFillHover(const AppSettings& s) {
    return current(s).palette.cardFillHover;
  }
  static DynamicColor cardFloat(const AppSettings& s) {
    return current(s).palette.cardFloat;
  }
  static DynamicColor hairline(const AppSettings& s) {
    return current(s).palette.hairline;
  }
  static DynamicColor hairlineHover(const AppSettings& s) {
    return current(s).palette.hairlineHover;
  }
  static DynamicColor divider(const AppSettings& s) {
    return current(s).palette.divider;
  }
  static DynamicColor barTrack(const AppSettings& s) {
    return current(s).palette.barTrack;
  }
  static DynamicColor agentAccent(const AppSettings& s) {
    return current(s).palette.agentAccent;
  }
  static DynamicColor agentDeep(const AppSettings& s) {
    return current(s).palette.agentDeep;
  }
  static DynamicColor agentManagerAccent(const AppSettings& s) {
    return current(s).palette.agentManagerAccent;
  }
  static DynamicColor agentNeutralAccent(const AppSettings& s) {
    return current(s).palette.agentNeutralAccent;
  }
  static DynamicColor agentSegmentFill(const AppSettings& s) {
    return current(s).palette.agentSegmentFill;
  }
  static DynamicColor agentSeam(const AppSettings& s) {
    return current(s).palette.agentSeam;
  }

  static FontWeight groupTitleWeight(const AppSettings& s) {
    return current(s).weights.groupTitle;
  }
  static FontWeight sectionTitleWeight(const AppSettings& s) {
    return current(s).weights.sectionTitle;
  }
  static ThemeMaterial material(const AppSettings& s) {
    return current(s).material;
  }

  // Fonts. The renderer falls back to the plain system face when the rounded
  // design or the monospaced-digit feature is not available.
  static FontDescriptor font(double size, FontWeight weight = FontWeight::Regular) {
    return FontDescriptor::system(size, weight);
  }
  static FontDescriptor rounded(double size, FontWeight weight = FontWeight::Semibold) {
    return {size, weight, FontDesign::Rounded, false};
  }
  static FontDescriptor roundedMono(double size, FontWeight weight = FontWeight::Semibold) {
    return {size, weight, FontDesign::Rounded, true};
  }

  // None for a hairline theme; otherwise the shadow for that appearance.
  static std::optional<ShadowSpec> shadow(Appearance appearance,
                                          const AppSettings& s);
  static ThemeBandWash::Alphas bandAlphas(bool dark, bool hovered,
                                          const AppSettings& s) {
    return current(s).band.alphas(dark, hovered);
  }
};

}  // namespace gp
