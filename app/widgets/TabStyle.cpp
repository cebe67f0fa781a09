/*
 * Maps a tab's state to colours in two steps: the role functions rank the flags, and colors()
 * turns each role into a dynamic colour. Text and background are ranked apart, so one flag can win
 * in one and not count in the other.
 */
#include "app/widgets/TabStyle.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp::TabStyle {

Text textRole(const State& s) {
  if (s.warn) return Text::warning;
  if (s.isOn) return Text::accent;
  if (s.hovering) return Text::label;
  return Text::secondary;
}

// The warning flag plays no part here: a tab that only warns has orange text on a clear
// background, and hovering adds the card fill.
Background backgroundRole(const State& s) {
  if (s.isOn) return Background::accentWash;
  if (s.hovering) return Background::cardFill;
  return Background::clear;
}

Colors colors(const State& s, const AppSettings& settings) {
  const DynamicColor accent = Status::accent(SessionStatus::working, settings);
  Colors c;
  switch (textRole(s)) {
    case Text::warning: c.text = colors::kOrange; break;
    case Text::accent: c.text = accent; break;
    case Text::label: c.text = colors::kLabel; break;
    case Text::secondary: c.text = colors::kSecondaryLabel; break;
  }
  switch (backgroundRole(s)) {
    case Background::accentWash: c.background = accent.withAlpha(kWashAlpha); break;
    case Background::cardFill: c.background = Theme::cardFill(settings); break;
    case Background::clear: c.background = DynamicColor::fixed(Color::clear()); break;
  }
  return c;
}

}  // namespace gp::TabStyle
