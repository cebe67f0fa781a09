#pragma once
// What the interface shows for a status word: its accent and derived colours,
// its counting bucket and its localised label. A colour the user chose for a
// status always wins over the theme's. Unknown words take the "idle" colours
// and label. Reads AppSettings::shared() unless a settings instance is passed.
#include <string>
#include <string_view>

#include "app/settings/AppSettings.h"
#include "app/settings/ThemeSpec.h"
#include "platform/graphics/Color.h"

namespace gp {

struct Status {
  // The user's colour for the status, else the theme's accent.
  static DynamicColor accent(std::string_view status, const AppSettings& s = AppSettings::shared());
  // The theme's accent, ignoring any user colour (what a reset restores).
  static DynamicColor defaultAccent(std::string_view status,
                                    const AppSettings& s = AppSettings::shared());
  // The accent shaped by the theme's tint style: at an alpha, or blended into
  // the card fill.
  static DynamicColor tint(std::string_view status, const AppSettings& s = AppSettings::shared());
  // The bed of a status capsule: `mix` of the accent blended into the card fill.
  static DynamicColor pillBed(std::string_view status, double mix,
                              const AppSettings& s = AppSettings::shared());
  // The colour of a status pill: deepened for white text in a solid theme,
  // contrasted against its bed for a user colour in a tinted theme.
  static DynamicColor fill(std::string_view status, const AppSettings& s = AppSettings::shared());
  static PillStyle pillStyle(const AppSettings& s = AppSettings::shared());

  // "needs", "working", "paused", "done" stay; "checking" counts as "needs";
  // every other word as "idle".
  static std::string bucket(std::string_view status);

  static DynamicColor claudeOrange(const AppSettings& s = AppSettings::shared());
  static DynamicColor usageGreen(const AppSettings& s = AppSettings::shared());
  static DynamicColor modelOpus(const AppSettings& s = AppSettings::shared());
  static DynamicColor modelSonnet(const AppSettings& s = AppSettings::shared());
  static DynamicColor modelHaiku(const AppSettings& s = AppSettings::shared());
  // By the leading family word of a short model name, in any case; the
  // secondary label colour for anything else.
  static DynamicColor modelTint(std::string_view model,
                                const AppSettings& s = AppSettings::shared());
  // Green up to 49 %, orange from 50 to 79 %, the "needs" accent from 80 %.
  static DynamicColor usageTint(int percent, const AppSettings& s = AppSettings::shared());

  static std::string label(std::string_view status, const AppSettings& s = AppSettings::shared());

  // The system's secondary label colour.
  static constexpr DynamicColor secondaryLabel{Color::white(0, 0.5), Color::white(1, 0.55)};
};

}  // namespace gp
