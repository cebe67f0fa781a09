/*
 * Resolves the colours and labels of session statuses, models and usage from the current theme,
 * with the user's own status colours taking precedence. Most status colours build on accent: tint,
 * pillBed and the highest usage level derive from it, while fill starts from the theme's separate
 * fill colour when the user has chosen none. The theme is looked up in the given settings at each
 * call, so a colour obtained earlier does not follow a later theme change.
 */
#include "app/settings/Status.h"

#include "app/settings/ColorFunctions.h"
#include "app/settings/Localization.h"
#include "platform/foundation/Text.h"

namespace gp {

DynamicColor Status::accent(SessionStatus status, const AppSettings& s) {
  if (auto user = s.userColor(status)) return DynamicColor::fixed(*user);
  return defaultAccent(status, s);
}

DynamicColor Status::defaultAccent(SessionStatus status, const AppSettings& s) {
  return s.currentTheme().status.accent(status);
}

DynamicColor Status::tint(SessionStatus status, const AppSettings& s) {
  const ThemeSpec& theme = s.currentTheme();
  const DynamicColor a = accent(status, s);
  // The style's value has two meanings: an alpha for this kind, and the mixing amount with the
  // card fill for the other.
  if (theme.tintStyle.kind == TintStyle::Kind::alpha) return a.withAlpha(theme.tintStyle.value);
  return themeBlended(a, theme.tintStyle.value, theme.palette.cardFill);
}

DynamicColor Status::pillBed(SessionStatus status, double mix, const AppSettings& s) {
  return themeBlended(accent(status, s), mix, s.currentTheme().palette.cardFill);
}

DynamicColor Status::fill(SessionStatus status, const AppSettings& s) {
  const ThemeSpec& theme = s.currentTheme();
  const bool solid = theme.pillStyle.kind == PillStyle::Kind::solidWhiteText;
  const auto user = s.userColor(status);
  if (!user) {
    const DynamicColor& own = theme.status.fill(status);
    // A solid pill carries white text, so even the theme's own fill is deepened for it; on a
    // tinted bed that fill is used as it stands.
    return solid ? deepenedForWhiteText(own) : own;
  }
  const DynamicColor chosen = DynamicColor::fixed(*user);
  if (solid) return deepenedForWhiteText(chosen);
  // The user's colour is adjusted against the bed it will sit on. That bed is itself mixed from
  // the same colour, since pillBed starts from accent, which also prefers the user's choice.
  return contrastedForTintedBed(chosen, pillBed(status, theme.pillStyle.bed, s));
}

PillStyle Status::pillStyle(const AppSettings& s) { return s.currentTheme().pillStyle; }

// Folds the two overlay statuses into real ones: checking counts as needs and seen as idle, so the
// result is one of five values.
SessionStatus Status::bucket(SessionStatus status) {
  switch (status) {
    case SessionStatus::needs:
    case SessionStatus::working:
    case SessionStatus::paused:
    case SessionStatus::done: return status;
    case SessionStatus::checking: return SessionStatus::needs;
    case SessionStatus::idle:
    case SessionStatus::seen: break;
  }
  return SessionStatus::idle;
}

DynamicColor Status::claudeOrange(const AppSettings& s) {
  return s.currentTheme().palette.claudeOrange;
}
DynamicColor Status::usageGreen(const AppSettings& s) {
  return s.currentTheme().palette.usageGreen;
}
DynamicColor Status::modelOpus(const AppSettings& s) { return s.currentTheme().palette.modelOpus; }
DynamicColor Status::modelSonnet(const AppSettings& s) {
  return s.currentTheme().palette.modelSonnet;
}
DynamicColor Status::modelHaiku(const AppSettings& s) {
  return s.currentTheme().palette.modelHaiku;
}

DynamicColor Status::modelTint(std::string_view model, const AppSettings& s) {
  // Kept in a named string because `m` only views it. Matching is by prefix: "Sonnet" with
  // anything after it is recognised, while "claude-sonnet" falls through to the secondary label
  // colour.
  const std::string lower = text::toLower(model);
  const std::string_view m = lower;
  if (m.starts_with("opus")) return modelOpus(s);
  if (m.starts_with("sonnet")) return modelSonnet(s);
  if (m.starts_with("haiku")) return modelHaiku(s);
  return secondaryLabel;
}

DynamicColor Status::usageTint(int percent, const AppSettings& s) {
  // The steps include their upper ends: 49 is still green, 50 to 79 are orange, and 80 and above
  // take the needs accent, including a colour the user chose for it. A negative percentage counts
  // as green.
  if (percent <= 49) return usageGreen(s);
  if (percent <= 79) return claudeOrange(s);
  return accent(SessionStatus::needs, s);
}

// Differs from bucket in one case: checking has a label of its own here, while seen still shares
// the idle one.
std::string Status::label(SessionStatus status, const AppSettings& s) {
  switch (status) {
    case SessionStatus::needs: return L(s, "确认", "Needs Attention");
    case SessionStatus::checking: return L(s, "查看", "Watching");
    case SessionStatus::working: return L(s, "运行", "Running");
    case SessionStatus::paused: return L(s, "暂停", "Paused");
    case SessionStatus::done: return L(s, "完成", "Done");
    case SessionStatus::idle:
    case SessionStatus::seen: break;
  }
  return L(s, "闲置", "Idle");
}

}  // namespace gp
