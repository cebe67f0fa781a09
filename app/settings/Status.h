#pragma once
// What the interface shows for a status: its accent and derived colours, its
// counting bucket and its localised label. A colour the user chose for a
// status always wins over the theme's. "seen" takes the "idle" colours (unless
// the user chose one for "seen" itself) and label, read from the settings instance passed.
#include <string>
#include <string_view>

#include "app/settings/AppSettings.h"
#include "app/settings/ThemeSpec.h"
#include "platform/graphics/Color.h"

namespace gp {

struct Status {
  // The user's colour for the status, else the theme's accent.
  static DynamicColor accent(SessionStatus status, const AppSettings& s);
  // The theme's accent, ignoring any user colour (what a reset restores).
  static DynamicColor defaultAccent(SessionStatus status,
                                    const AppSettings& s);
  // The accent shaped by the theme's tint style: at an alpha, or blended into
  // the card fill.
  static DynamicColor tint(SessionStatus status, const AppSettings& s);
  // The bed of a status capsule: `mix` of the accent blended into the card fill.
  static DynamicColor pillBed(SessionStatus status, double mix,
                              const AppSettings& s);
  // The colour of a status pill: deepened for white text in a solid theme,
  // contrasted against its bed for a user colour in a tinted theme.
  static DynamicColor fill(SessionStatus status, const AppSettings& s);
  static PillStyle pillStyle(const AppSettings& s);

  // "needs", "working", "paused", "done" stay; "checking" counts as "needs";
  // "idle" and "seen" as "idle".
  static SessionStatus bucket(SessionStatus status);

  static DynamicColor claudeOrange(const AppSettings& s);
  static DynamicColor usageGreen(const AppSettings& s);
  static DynamicColor modelOpus(const AppSettings& s);
  static DynamicColor modelSonnet(const AppSettings& s);
  static DynamicColor modelHaiku(const AppSettings& s);
  // By the leading family word of a short model name, in any case; the
  // secondary label colour for anything else.
  static DynamicColor modelTint(std::string_view model,
                                const AppSettings& s);
  // Green up to 49 %, orange from 50 to 79 %, the "needs" accent from 80 %.
  static DynamicColor usageTint(int percent, const AppSettings& s);

  // "seen" reads "Idle".
  static std::string label(SessionStatus status, const AppSettings& s);

  // The system's secondary label colour.
  static constexpr DynamicColor secondaryLabel{Color::white(0, 0.5), Color::white(1, 0.55)};
};

}  // namespace gp
